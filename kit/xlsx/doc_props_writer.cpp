// docProps/core.xml and docProps/app.xml.
#include <ctime>

#include "package_parts_writer.h"
#include "xml_writer.h"

namespace kit::xlsx {

// Both the created and the modified element get the same stamp, the current UTC time; if gmtime_r
// fails, the preset text stays. The format always yields 20 characters, which fits the 32-byte
// buffer.
void writeCoreProperties(std::string& out) {
    char stamp[32] = "1980-01-01T00:00:00Z";
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (gmtime_r(&now, &utc)) std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    XmlWriter w(out);
    w.declaration();
    w.raw(
        "<cp:coreProperties "
        "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">");
    w.raw("<dcterms:created xsi:type=\"dcterms:W3CDTF\">");
    w.raw(stamp);
    w.raw("</dcterms:created><dcterms:modified xsi:type=\"dcterms:W3CDTF\">");
    w.raw(stamp);
    w.raw("</dcterms:modified></cp:coreProperties>");
}

// The sheet count appears twice, as the Worksheets count in HeadingPairs and as the size of the
// TitlesOfParts vector. Both come from sheetNames.size(), so they agree with the names listed; for
// example, three sheets give 3, size="3" and three lpstr entries.
void writeAppProperties(const std::vector<std::string>& sheetNames, std::string& out) {
    XmlWriter w(out);
    w.declaration();
    w.raw(
        "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
        "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
        "<Application>Zuvan spreadsheet kit</Application><DocSecurity>0</DocSecurity>"
        "<ScaleCrop>false</ScaleCrop>");
    w.raw(
        "<HeadingPairs><vt:vector size=\"2\" baseType=\"variant\"><vt:variant><vt:lpstr>Worksheets</vt:lpstr>"
        "</vt:variant><vt:variant><vt:i4>");
    // appendInt writes into the same buffer that raw() fills, so the number lands between the
    // surrounding raw markup in order.
    appendInt(w.buffer(), static_cast<long long>(sheetNames.size()));
    w.raw("</vt:i4></vt:variant></vt:vector></HeadingPairs><TitlesOfParts>");
    w.open("vt:vector");
    w.attr("size", static_cast<long long>(sheetNames.size()));
    w.attr("baseType", "lpstr");
    w.close();
    for (const auto& name : sheetNames) {
        w.raw("<vt:lpstr>");
        // Sheet names go through text() rather than raw(), unlike the fixed markup around them.
        w.text(name);
        w.raw("</vt:lpstr>");
    }
    w.raw(
        "</vt:vector></TitlesOfParts><LinksUpToDate>false</LinksUpToDate><SharedDoc>false</SharedDoc>"
        "<HyperlinksChanged>false</HyperlinksChanged></Properties>");
}

}  // namespace kit::xlsx
