// Small xlsx packages that inflate into what no real file of their size
// holds: a shared-string table of one long text over and over that no cell
// uses, long distinct inline texts, long comments piled on a few cells, and a
// legacy drawing padded far past the notes it sizes. The tests make them
// small; bench_kit_hostile_files makes them at the sizes that once cost
// gigabytes. Parts are written piece by piece, so that one of gigabytes is
// never held whole. Header only.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace hostile {

using Put = std::function<void(const std::string&)>;

struct Part {
    std::string name;
    std::function<void(const Put&)> write;
};
using Package = std::vector<Part>;

inline std::string whole(const Part& part) {
    std::string out;
    part.write([&](const std::string& piece) { out += piece; });
    return out;
}

const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kRels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const std::string kPackageRels = "http://schemas.openxmlformats.org/package/2006/relationships";

inline Part fixed(const std::string& name, const std::string& content) {
    return {name, [content](const Put& put) { put(content); }};
}

inline std::string relationship(const std::string& id, const std::string& type, const std::string& target) {
    return "<Relationship Id=\"" + id + "\" Type=\"" + kRels + "/" + type + "\" Target=\"" + target + "\"/>";
}

inline std::string relationships(const std::string& list) {
    return "<Relationships xmlns=\"" + kPackageRels + "\">" + list + "</Relationships>";
}

// A long text: chars of one letter, or (distinct) ending in n so that it
// differs from every other yet deflates as far.
inline std::string longText(std::size_t chars, long n, bool distinct) {
    if (!distinct) return std::string(chars, 'a');
    const std::string tail = std::to_string(n);
    return std::string(chars > tail.size() ? chars - tail.size() : 0, 'a') + tail;
}

using Writer = std::function<void(const Put&)>;

// What a generated book holds beyond its skeleton. The first sheet "S" is
// written from head (between <worksheet> and <sheetData>), data (inside
// <sheetData>) and tail (after it), with relationships sheetRels (a list of
// <Relationship>); emptySheets more sheets follow, each an empty part of its
// own, then aliasSheets more whose relationships all name the first sheet's
// part. The styles and shared strings parts are written when given.
struct Book {
    Writer head, data, tail;
    std::string sheetRels;
    long emptySheets = 0, aliasSheets = 0;
    Writer definedNames;  // inside <definedNames>
    Writer styles, sharedStrings;
    Package extra;
};

inline const char* const kSheetPart = "xl/worksheets/sheet1.xml";

inline Package bookPackage(Book book) {
    const long sheets = 1 + book.emptySheets + book.aliasSheets;
    const long empties = book.emptySheets;
    auto sheetPart = [empties](long i) {
        return i == 1 || i > 1 + empties ? std::string("worksheets/sheet1.xml")
                                         : "worksheets/sheet" + std::to_string(i) + ".xml";
    };
    Package parts = {
        fixed(
            "[Content_Types].xml",
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">" +
                std::string(book.styles ? "<Override PartName=\"/xl/styles.xml\" "
                                          "ContentType=\"application/"
                                          "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
                                        : "") +
                (book.sharedStrings ? "<Override PartName=\"/xl/sharedStrings.xml\" "
                                      "ContentType=\"application/"
                                      "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
                                    : "") +
                "<Default Extension=\"rels\" "
                "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                "<Default Extension=\"vml\" "
                "ContentType=\"application/vnd.openxmlformats-officedocument.vmlDrawing\"/>"
                "<Default Extension=\"png\" ContentType=\"image/png\"/>"
                "<Override PartName=\"/xl/workbook.xml\" "
                "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                "</Types>"),
        fixed("_rels/.rels", relationships(relationship("rId1", "officeDocument", "xl/workbook.xml"))),
        {"xl/workbook.xml",
         [sheets, names = book.definedNames](const Put& put) {
             put("<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRels + "\"><sheets>");
             for (long i = 1; i <= sheets; ++i) {
                 const std::string n = std::to_string(i);
                 put("<sheet name=\"S" + (i == 1 ? "" : n) + "\" sheetId=\"" + n + "\" r:id=\"rId" + n +
                     "\"/>");
             }
             put("</sheets>");
             if (names) {
                 put("<definedNames>");
                 names(put);
                 put("</definedNames>");
             }
             put("</workbook>");
         }},
        {"xl/_rels/workbook.xml.rels",
         [sheets, sheetPart, styles = bool(book.styles), strings = bool(book.sharedStrings)](const Put& put) {
             put("<Relationships xmlns=\"" + kPackageRels + "\">");
             for (long i = 1; i <= sheets; ++i)
                 put(relationship("rId" + std::to_string(i), "worksheet", sheetPart(i)));
             if (styles) put(relationship("rIdStyles", "styles", "styles.xml"));
             if (strings) put(relationship("rIdStrings", "sharedStrings", "sharedStrings.xml"));
             put("</Relationships>");
         }},
        {kSheetPart,
         [head = book.head, data = book.data, tail = book.tail](const Put& put) {
             put("<worksheet xmlns=\"" + kMain + "\" xmlns:r=\"" + kRels + "\">");
             if (head) head(put);
             put("<sheetData>");
             if (data) data(put);
             put("</sheetData>");
             if (tail) tail(put);
             put("</worksheet>");
         }},
    };
    for (long i = 2; i <= 1 + empties; ++i)
        parts.push_back(
            fixed("xl/" + sheetPart(i), "<worksheet xmlns=\"" + kMain + "\"><sheetData/></worksheet>"));
    if (!book.sheetRels.empty())
        parts.push_back(fixed("xl/worksheets/_rels/sheet1.xml.rels", relationships(book.sheetRels)));
    if (book.styles) parts.push_back({"xl/styles.xml", book.styles});
    if (book.sharedStrings) parts.push_back({"xl/sharedStrings.xml", book.sharedStrings});
    for (Part& part : book.extra) parts.push_back(std::move(part));
    return parts;
}

inline void oneNumber(const Put& put) {
    put("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
}

// entries shared strings, each the same text of chars characters, which no cell uses.
inline Package unusedSharedStrings(long entries, std::size_t chars) {
    Book book;
    book.data = oneNumber;
    book.sharedStrings = [entries, chars](const Put& put) {
        put("<sst xmlns=\"" + kMain + "\" count=\"" + std::to_string(entries) + "\" uniqueCount=\"" +
            std::to_string(entries) + "\">");
        const std::string item = "<si><t>" + longText(chars, 0, false) + "</t></si>";
        for (long i = 0; i < entries; ++i) put(item);
        put("</sst>");
    };
    return bookPackage(book);
}

// cells inline texts of chars characters, one a row: each different, or (not distinct) all the same.
inline Package inlineTexts(long cells, std::size_t chars, bool distinct = true) {
    Book book;
    book.data = [cells, chars, distinct](const Put& put) {
        for (long r = 1; r <= cells; ++r) {
            const std::string n = std::to_string(r);
            put("<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"inlineStr\"><is><t>" +
                longText(chars, r, distinct) + "</t></is></c></row>");
        }
    };
    return bookPackage(book);
}

inline std::string noteShape(long row, long col) {
    return "<v:shape type=\"#_x0000_t202\" style='position:absolute;width:150pt;height:75pt'>"
           "<x:ClientData ObjectType=\"Note\"><x:Row>" +
           std::to_string(row) + "</x:Row><x:Column>" + std::to_string(col) +
           "</x:Column></x:ClientData></v:shape>";
}

// comments notes of chars characters: the first onFirstCell of them on A1,
// the rest each on a cell of its own down column A. Their texts are all the
// same, or (distinct) each its own. With paddingBytes, the sheet's legacy
// drawing holds a note shape for each noted cell, then that many bytes of
// markup the reader never needs, which deflate some 150 times: below the
// archive's ratio, so only what the drawing is read for can bound it.
inline Package pilesOfComments(long comments, long onFirstCell, std::size_t chars, bool distinct,
                               std::uint64_t paddingBytes = 0) {
    Part list{"xl/comments1.xml", [=](const Put& put) {
                  put("<comments xmlns=\"" + kMain + "\"><authors><author>A</author></authors><commentList>");
                  for (long i = 0; i < comments; ++i) {
                      const std::string ref =
                          i < onFirstCell ? "A1" : "A" + std::to_string(i - onFirstCell + 2);
                      put("<comment ref=\"" + ref + "\" authorId=\"0\"><text><t>" +
                          longText(chars, i, distinct) + "</t></text></comment>");
                  }
                  put("</commentList></comments>");
              }};
    Part drawing{"xl/drawings/vmlDrawing1.vml", [=](const Put& put) {
                     put("<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" "
                         "xmlns:x=\"urn:schemas-microsoft-com:office:excel\">");
                     const long cells = comments > onFirstCell ? comments - onFirstCell + 1 : 1;
                     for (long r = 0; r < cells; ++r) put(noteShape(r, 0));
                     // A run of one letter broken by another now and then, unpredictably.
                     std::uint32_t state = 12345;
                     std::string block;
                     for (std::uint64_t written = 0; written < paddingBytes; written += block.size()) {
                         block = "<v:textbox>";
                         for (int i = 0; i < 64; ++i) {
                             state = state * 1103515245u + 12345u;
                             block += std::string(500, 'a') + static_cast<char>('b' + (state >> 16) % 24);
                         }
                         block += "</v:textbox>";
                         put(block);
                     }
                     put("</xml>");
                 }};
    Book book;
    book.data = oneNumber;
    book.tail = [](const Put& put) { put("<legacyDrawing r:id=\"rId2\"/>"); };
    book.sheetRels = relationship("rId1", "comments", "../comments1.xml") +
                     relationship("rId2", "vmlDrawing", "../drawings/vmlDrawing1.vml");
    book.extra = {list, drawing};
    return bookPackage(book);
}

}  // namespace hostile
