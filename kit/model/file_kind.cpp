/*
 * Classifies a file's bytes by their head and tail and, for text, by a probe of the head, and
 * turns the result into a reason a book can report for a file it cannot read. sniffFileKind checks
 * in a fixed order: empty input, the compound signature, a zip header at the start (then the end
 * record near the tail), a UTF-16 byte order mark, and finally 8-bit text with an optional UTF-8
 * mark. Text heads are sorted into HTML, XML, delimited text and plain text. foreignFileReason
 * weighs the kind against whether the book is xls or xlsx, asks the caller's probe what a compound
 * file holds, and returns an empty string when it has nothing to say.
 */
#include "model/file_kind.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace kit::model {
namespace {

const unsigned char kCompoundSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
// The text checks look at no more than this many bytes, or about this many UTF-16 units, so a
// large file costs no more than a short one.
constexpr std::size_t kTextProbeBytes = 4096;

bool startsWith(const unsigned char* data, std::size_t size, const void* prefix, std::size_t length) {
    return size >= length && std::memcmp(data, prefix, length) == 0;
}

// A zip archive ends with the end record of its directory, followed by a
// comment of at most 65535 bytes.
bool endsLikeZip(const unsigned char* data, std::size_t size) {
    // The 22-byte end record plus its longest comment. For a 100000-byte file the search starts at
    // offset 100000 - 65557 = 34443; a shorter file is searched whole.
    constexpr std::size_t kEndRecordReach = 22 + 65535;
    std::string_view image(reinterpret_cast<const char*>(data), size);
    return image.substr(size > kEndRecordReach ? size - kEndRecordReach : 0).find("PK\x05\x06") !=
           std::string_view::npos;
}

bool startsUtf16(const unsigned char* data, std::size_t size) {
    return size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF));
}

// The head of a UTF-16 text as the text checks need it: each unit below 0x80
// as itself, any other as a letter.
std::string narrowedUtf16Head(const unsigned char* data, std::size_t size) {
    // Reached only after startsUtf16 has seen a mark, so data holds at least two bytes and the
    // first one picks the byte order.
    const bool little = data[0] == 0xFF;
    std::string head;
    // Starts past the two-byte mark and takes whole units only, up to 2*kTextProbeBytes bytes,
    // which gives at most 4095 units. A trailing odd byte is dropped.
    for (std::size_t i = 2; i + 1 < std::min(size, 2 * kTextProbeBytes); i += 2) {
        unsigned unit = little ? data[i] | data[i + 1] << 8 : data[i] << 8 | data[i + 1];
        head.push_back(unit < 0x80 ? char(unit) : 'x');
    }
    return head;
}

// Control bytes other than tab, newline, carriage return and form feed mark the data as binary.
// Bytes of 0x80 and up pass, so UTF-8 and other 8-bit text count as text, and so does an empty
// head.
bool looksLikeText(std::string_view head) {
    for (unsigned char c : head)
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') return false;
    return true;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

// Two first lines that hold the same number of one separator, as the rows of
// a table do; a comma or two in prose does not make it a table.
bool looksDelimited(std::string_view head) {
    // A head without a newline has no second line to compare. For example, "a,b,c\n1,2,3" has two
    // commas on each line and counts as delimited, while "Hello, world\nBye" has one comma and
    // then none, so it does not.
    std::size_t end = head.find('\n');
    if (end == std::string_view::npos) return false;
    std::string_view first = head.substr(0, end), rest = head.substr(end + 1);
    std::string_view second = rest.substr(0, rest.find('\n'));
    // Only comma, semicolon and tab are tried, and the first with a matching nonzero count
    // decides.
    for (char separator : {',', ';', '\t'}) {
        auto count = std::count(first.begin(), first.end(), separator);
        if (count > 0 && count == std::count(second.begin(), second.end(), separator)) return true;
    }
    return false;
}

FileKind textKind(std::string_view head) {
    // Leading whitespace is skipped, so a blank line before '<' still counts as markup. "<html"
    // anywhere in the head, in any case, makes it HTML, so a head of <!DOCTYPE html> followed by
    // <html> is HTML; any other markup is XML.
    std::size_t first = head.find_first_not_of(" \t\r\n\f");
    if (first != std::string_view::npos && head[first] == '<')
        return lowered(head).find("<html") != std::string::npos ? FileKind::Html : FileKind::Xml;
    return looksDelimited(head) ? FileKind::DelimitedText : FileKind::Text;
}

const char* describe(FileKind kind) {
    switch (kind) {
        case FileKind::Compound:
            return "an xls (compound) file";
        case FileKind::Zip:
            return "an xlsx (zip) file";
        case FileKind::DamagedZip:
            return "a damaged or truncated xlsx (zip) file";
        case FileKind::Html:
            return "an HTML file";
        case FileKind::Xml:
            return "an XML file";
        case FileKind::DelimitedText:
            return "a delimited text (CSV) file";
        case FileKind::Text:
            return "a plain text file";
        // Empty and Unknown have no description.
        default:
            return "";
    }
}

// A compound file's reason: encrypted files of either kind in both book
// types, the rest where the codec's own reason would not say what it is.
std::string compoundReason(CompoundContent content, bool xlsxBook) {
    // Encrypted content is reported for both book types. For an xls book the other cases return an
    // empty string.
    switch (content) {
        case CompoundContent::EncryptedPackage:
            return "the workbook is encrypted (an encrypted xlsx file); encrypted workbooks are not "
                   "supported";
        case CompoundContent::EncryptedWorkbook:
            return "the workbook is encrypted (a password-protected xls file); encrypted workbooks are not "
                   "supported";
        case CompoundContent::Workbook:
            return xlsxBook ? "not an xlsx file: it is an xls (compound) file; an xls book reads it" : "";
        case CompoundContent::NoWorkbook:
            return xlsxBook ? "not an xlsx file: it is a compound file that holds no workbook, so not an xls "
                              "file either"
                            : "";
        case CompoundContent::Damaged:
            return xlsxBook ? "not an xlsx file: it is a damaged xls (compound) file" : "";
    }
    return "";
}

}  // namespace

FileKind sniffFileKind(const unsigned char* data, std::size_t size) {
    // A null pointer counts as empty, just as a zero size does.
    if (!data || size == 0) return FileKind::Empty;
    if (startsWith(data, size, kCompoundSignature, sizeof kCompoundSignature)) return FileKind::Compound;
    // A zip starts either with a local file header or, when it has no entries, directly with the
    // end record. Either way, an end record must be found near the tail, or the file is reported
    // as damaged.
    if (startsWith(data, size, "PK\x03\x04", 4) || startsWith(data, size, "PK\x05\x06", 4))
        return endsLikeZip(data, size) ? FileKind::Zip : FileKind::DamagedZip;
    if (startsUtf16(data, size)) {
        std::string head = narrowedUtf16Head(data, size);
        return looksLikeText(head) ? textKind(head) : FileKind::Unknown;
    }
    std::string_view head(reinterpret_cast<const char*>(data), std::min(size, kTextProbeBytes));
    // The UTF-8 mark is stripped so that textKind sees the first real character, such as a leading
    // '<'.
    if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
    return looksLikeText(head) ? textKind(head) : FileKind::Unknown;
}

std::string foreignFileReason(const unsigned char* data, std::size_t size, bool xlsxBook,
                              CompoundProbe probeCompound) {
    const FileKind kind = sniffFileKind(data, size);
    // The prefix shared by the reasons that name a foreign kind, e.g. "not an xls file: it is "
    // for an xls book.
    const std::string notOwn = std::string("not an ") + (xlsxBook ? "xlsx" : "xls") + " file: it is ";
    switch (kind) {
        case FileKind::Empty:
            return "the file is empty";
        case FileKind::Unknown:
            // An empty string means no reason; bytes that match no known kind get none.
            return "";
        case FileKind::Compound:
            // probeCompound is called only for a compound file, with the same bytes.
            return compoundReason(probeCompound(data, size), xlsxBook);
        case FileKind::Zip:
            // A sound zip is the xlsx book's own kind, so it gets no reason there.
            return xlsxBook ? "" : notOwn + describe(kind) + "; an xlsx book reads it";
        case FileKind::DamagedZip:
            return xlsxBook ? std::string("the file is ") + describe(kind) +
                                  ": the directory that ends a zip archive is missing"
                            : notOwn + describe(kind) + " (xlsx files are read by an xlsx book)";
        default:
            // The remaining kinds are the text ones. A UTF-16 delimited file, for example, reads
            // "not an xls file: it is a delimited text (CSV) file (UTF-16); books read xls and
            // xlsx workbooks only".
            return notOwn + describe(kind) + (startsUtf16(data, size) ? " (UTF-16)" : "") +
                   "; books read xls and xlsx workbooks only";
    }
}

}  // namespace kit::model
