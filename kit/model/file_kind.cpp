#include "model/file_kind.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

namespace kit::model {
namespace {

const unsigned char kCompoundSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::size_t kTextProbeBytes = 4096;

bool startsWith(const unsigned char* data, std::size_t size, const void* prefix, std::size_t length) {
    return size >= length && std::memcmp(data, prefix, length) == 0;
}

// An encrypted xlsx file is a compound file holding a stream of this name.
bool holdsEncryptedPackage(const unsigned char* data, std::size_t size) {
    static const std::string name = [] {
        std::string utf16;
        for (char c : std::string("EncryptedPackage")) utf16 += {c, '\0'};
        return utf16;
    }();
    std::string_view image(reinterpret_cast<const char*>(data), size);
    return std::search(image.begin(), image.end(),
                       std::boyer_moore_horspool_searcher(name.begin(), name.end())) != image.end();
}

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
    std::size_t end = head.find('\n');
    if (end == std::string_view::npos) return false;
    std::string_view first = head.substr(0, end), rest = head.substr(end + 1);
    std::string_view second = rest.substr(0, rest.find('\n'));
    for (char separator : {',', ';', '\t'}) {
        auto count = std::count(first.begin(), first.end(), separator);
        if (count > 0 && count == std::count(second.begin(), second.end(), separator)) return true;
    }
    return false;
}

FileKind textKind(std::string_view head) {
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
        case FileKind::Html:
            return "an HTML file";
        case FileKind::Xml:
            return "an XML file";
        case FileKind::DelimitedText:
            return "a delimited text (CSV) file";
        case FileKind::Text:
            return "a plain text file";
        default:
            return "";
    }
}

}  // namespace

FileKind sniffFileKind(const unsigned char* data, std::size_t size) {
    if (!data || size == 0) return FileKind::Empty;
    if (startsWith(data, size, kCompoundSignature, sizeof kCompoundSignature))
        return holdsEncryptedPackage(data, size) ? FileKind::EncryptedPackage : FileKind::Compound;
    if (startsWith(data, size, "PK\x03\x04", 4) || startsWith(data, size, "PK\x05\x06", 4))
        return FileKind::Zip;
    std::string_view head(reinterpret_cast<const char*>(data), std::min(size, kTextProbeBytes));
    if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
    return looksLikeText(head) ? textKind(head) : FileKind::Unknown;
}

std::string foreignFileReason(const unsigned char* data, std::size_t size, bool xlsxBook) {
    FileKind kind = sniffFileKind(data, size);
    FileKind own = xlsxBook ? FileKind::Zip : FileKind::Compound;
    const char* ownName = xlsxBook ? "xlsx" : "xls";
    switch (kind) {
        case FileKind::Empty:
            return "the file is empty";
        case FileKind::EncryptedPackage:
            return "the workbook is encrypted (an encrypted xlsx file); encrypted workbooks are not supported";
        case FileKind::Unknown:
            return "";
        case FileKind::Compound:
        case FileKind::Zip:
            if (kind == own) return "";
            return std::string("not an ") + ownName + " file: it is " + describe(kind) + "; an " +
                   (xlsxBook ? "xls" : "xlsx") + " book reads it";
        default:
            return std::string("not an ") + ownName + " file: it is " + describe(kind) +
                   "; books read xls and xlsx workbooks only";
    }
}

}  // namespace kit::model
