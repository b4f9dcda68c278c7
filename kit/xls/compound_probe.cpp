// What a compound file holds, for the reason a refused load gives: an
// encrypted xlsx package or xls workbook is named as such wherever it is
// loaded, and a file the container reader refuses is told from one it reads.
#include "codec.h"
#include "compound_file.h"
#include "record_ids.h"
#include "record_stream.h"

namespace kit::xls {
namespace {

// An encrypted xls workbook has a FILEPASS record among its globals.
bool globalsEncrypted(const std::vector<uint8_t>& stream) {
    RecordStream rs(stream.data(), stream.size());
    Record r;
    if (!rs.next(r) || r.id != kBof) return false;
    while (rs.next(r) && r.id != kEof)
        if (r.id == kFilePass) return true;
    return false;
}

}  // namespace

model::CompoundContent probeCompound(const unsigned char* data, std::size_t size) {
    using model::CompoundContent;
    // An encrypted xlsx file is a compound file holding a stream of this name.
    static const std::vector<const char*> kEncryptedPackage = {"EncryptedPackage"};
    bool holds = false;
    std::string error;
    if (!holdsCompoundStream(data, size, kEncryptedPackage, holds, error)) return CompoundContent::Damaged;
    if (holds) return CompoundContent::EncryptedPackage;
    if (!holdsCompoundStream(data, size, kWorkbookStreamNames, holds, error)) return CompoundContent::Damaged;
    if (!holds) return CompoundContent::NoWorkbook;
    std::vector<uint8_t> stream;
    if (!readCompoundStream(data, size, kWorkbookStreamNames, stream, error)) return CompoundContent::Damaged;
    return globalsEncrypted(stream) ? CompoundContent::EncryptedWorkbook : CompoundContent::Workbook;
}

}  // namespace kit::xls
