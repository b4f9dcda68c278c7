// Column numbers and column letters, both ways, and a script's column argument.
#include "FileObj.h"
#include "ZuvanTools.h"

namespace {

const wchar_t letterConvert[26] = {L'A', L'B', L'C', L'D', L'E', L'F', L'G', L'H', L'I',
                                   L'J', L'K', L'L', L'M', L'N', L'O', L'P', L'Q', L'R',
                                   L'S', L'T', L'U', L'V', L'W', L'X', L'Y', L'Z'};

// The last column of the widest format (xlsx, "XFD"); xls sheets end at 256.
const int kLastColumn = 16384;

// 0 for "A" to 25 for "Z"; -1 for anything else, lower case included.
int letterIndex(wchar_t c) {
    for (int i = 0; i < 26; ++i)
        if (letterConvert[i] == c) return i;
    return -1;
}

}  // namespace

std::wstring NVObjWorkbook::getColName(qlong colNumber) {
    std::wstring name;
    if (colNumber < 1 || colNumber > kLastColumn) return name;
    // Bijective base 26: 1 "A", 26 "Z", 27 "AA", 702 "ZZ", 703 "AAA".
    for (qlong n = colNumber; n > 0; n = (n - 1) / 26) name.insert(name.begin(), letterConvert[(n - 1) % 26]);
    return name;
}

void NVObjWorkbook::getColNameForColNumber(EXTfldval& value, qlong colNumber) {
    ZuvanTools::getEXTFldValFromWString(value, getColName(colNumber));
}

qlong NVObjWorkbook::getColNumberForColName(const EXTfldval& value) {
    const std::wstring name = ZuvanTools::getWStringFromEXTFldVal(value);
    if (name.size() == 1) return letterIndex(name[0]) + 1;
    if (name.size() == 2) {
        const int first = letterIndex(name[0]);
        const int second = letterIndex(name[1]);
        if (first < 0 || second < 0) return 0;
        return (first + 1) * 26 + second + 1;
    }
    return 0;
}

qlong NVObjWorkbook::getColNumber(const EXTfldval& value) {
    const ffttype type = ZuvanTools::getType(value).first;
    if (type == fftCharacter) return getColNumberForColName(value);
    if (type == fftInteger) return ZuvanTools::getIntFromEXTFldVal(value);
    return -1;
}
