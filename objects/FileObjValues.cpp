// One sheet cell read into a host value, as list extraction reads them; and
// list columns typed after a sample value.
#include "FileObj.h"
#include "KitCellRead.h"
#include "ZuvanTools.h"

namespace {

// The host's largest Character length, for columns typed by a text sample.
const qlong kMaxCharLength = 10000000;

}  // namespace

qlong addColForValue(EXTqlist& list, const EXTfldval& sample, const std::u32string& name) {
    const std::pair<ffttype, qshort> type = ZuvanTools::getType(sample);
    return list.addCol(type.first, type.second, type.first == fftCharacter ? kMaxCharLength : 0, name);
}

bool NVObjWorkbook::readValueFromSheet(EXTfldval& value, libxl::ISheetT<wchar_t>* sheet, qlong row,
                                       qshort col) {
    readKitCell(value, book, sheet, row - 1, col - 1);
    return true;
}
