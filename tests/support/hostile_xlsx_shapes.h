// Small xlsx packages whose cost to a reader or a writer follows their
// structure rather than their size: an element repeated very many times, in
// the worst order, spanning a whole row, column or sheet, or many of them
// pointing at one thing. Each takes its count n, so that a benchmark can make
// it at n and 2n and tests can make it tiny. Header only.
#pragma once
#include <string>

#include "tests/support/hostile_packages.h"

namespace hostile {

inline std::string num(long n) {
    return std::to_string(n);
}

// "A1+A1+...": every term a reference that a shared formula's dependent shifts.
inline std::string referenceChain(std::size_t chars) {
    std::string text = "A1";
    while (text.size() + 3 <= chars) text += "+A1";
    while (text.size() < chars) text += '1';  // A11, A111: still a reference
    return text;
}

// "A1+1+1+...": one reference among constants, so every dependent's shifted
// text stays within a formula's length and is a text of its own.
inline std::string oneReferenceChain(std::size_t chars) {
    std::string text = "A1";
    while (text.size() + 2 <= chars) text += "+1";
    while (text.size() < chars) text += '1';
    return text;
}

// A run of "1+1+...+" of about chars characters, then tail.
inline std::string onesThen(std::size_t chars, const std::string& tail) {
    std::string text;
    while (text.size() + 2 + tail.size() <= chars) text += "1+";
    return text + tail;
}

// Rows first..last (or last..first when descending), each written by cells(row).
template <typename Cells>
Writer rowsOf(long first, long last, bool descending, Cells cells) {
    return [=](const Put& put) {
        for (long i = first; i <= last; ++i) {
            const long r = descending ? last - (i - first) : i;
            put("<row r=\"" + num(r) + "\">" + cells(r) + "</row>");
        }
    };
}

inline std::string numberCell(const std::string& ref, long style = -1) {
    return "<c r=\"" + ref + "\"" + (style >= 0 ? " s=\"" + num(style) + "\"" : "") + "><v>1</v></c>";
}

inline std::string formulaCell(const std::string& ref, const std::string& f) {
    return "<c r=\"" + ref + "\">" + f + "<v>1</v></c>";
}

// The letters of a 0-based column.
inline std::string columnName(long col) {
    std::string name;
    for (++col; col > 0; col = (col - 1) / 26) name.insert(name.begin(), char('A' + (col - 1) % 26));
    return name;
}

// <cols> of n ranges each over every column.
inline Package wholeWidthColumns(long n) {
    Book book;
    book.head = [n](const Put& put) {
        put("<cols>");
        for (long i = 0; i < n; ++i)
            put("<col min=\"1\" max=\"16384\" width=\"" + num(10 + i % 7) + "\" customWidth=\"1\"/>");
        put("</cols>");
    };
    book.data = oneNumber;
    return bookPackage(book);
}

// n one-column ranges from the last column to the first.
inline Package columnsReversed(long n) {
    Book book;
    book.head = [n](const Put& put) {
        put("<cols>");
        for (long c = n; c >= 1; --c)
            put("<col min=\"" + num(c) + "\" max=\"" + num(c) + "\" width=\"12\" customWidth=\"1\"/>");
        put("</cols>");
    };
    book.data = oneNumber;
    return bookPackage(book);
}

// The merges listed by refs(put) in <mergeCells>.
inline Package mergesOf(Writer refs) {
    Book book;
    book.data = oneNumber;
    book.tail = [refs](const Put& put) {
        put("<mergeCells>");
        refs(put);
        put("</mergeCells>");
    };
    return bookPackage(book);
}

inline std::string mergeCell(const std::string& ref) {
    return "<mergeCell ref=\"" + ref + "\"/>";
}

// A1:A1048576, then n one-row merges B{k}:C{k}.
inline Package mergesAfterWholeColumn(long n) {
    return mergesOf([n](const Put& put) {
        put(mergeCell("A1:A1048576"));
        for (long k = 1; k <= n; ++k) put(mergeCell("B" + num(k) + ":C" + num(k)));
    });
}

// n one-row merges, the last row first.
inline Package mergesDescending(long n) {
    return mergesOf([n](const Put& put) {
        for (long k = n; k >= 1; --k) put(mergeCell("B" + num(k) + ":C" + num(k)));
    });
}

// The same merge A1:B2 n times.
inline Package mergesRepeated(long n) {
    return mergesOf([n](const Put& put) {
        for (long k = 0; k < n; ++k) put(mergeCell("A1:B2"));
    });
}

// The comments refs(put) writes, each <comment>, on the first sheet.
inline Package commentsOf(Writer list) {
    Book book;
    book.data = oneNumber;
    book.sheetRels = relationship("rId1", "comments", "../comments1.xml");
    book.extra = {{"xl/comments1.xml", [list](const Put& put) {
                       put("<comments xmlns=\"" + kMain +
                           "\"><authors><author>A</author></authors><commentList>");
                       list(put);
                       put("</commentList></comments>");
                   }}};
    return bookPackage(book);
}

inline std::string comment(const std::string& ref, const std::string& text = "x") {
    return "<comment ref=\"" + ref + "\" authorId=\"0\"><text><t>" + text + "</t></text></comment>";
}

// n one-character comments down column A, the last row first.
inline Package commentsBottomUp(long n) {
    return commentsOf([n](const Put& put) {
        for (long k = n; k >= 1; --k) put(comment("A" + num(k)));
    });
}

// n short comments, all on A1, each text its own (the same would deflate past the zip-bomb ratio).
inline Package commentsOnOneCell(long n) {
    return commentsOf([n](const Put& put) {
        for (long k = 0; k < n; ++k) put(comment("A1", num(k)));
    });
}

// One comment, and a legacy drawing of vml: its markup inside <xml>.
inline Package noteDrawing(Writer vml) {
    Book book;
    book.data = oneNumber;
    book.tail = [](const Put& put) { put("<legacyDrawing r:id=\"rId2\"/>"); };
    book.sheetRels = relationship("rId1", "comments", "../comments1.xml") +
                     relationship("rId2", "vmlDrawing", "../drawings/vmlDrawing1.vml");
    book.extra = {fixed("xl/comments1.xml", "<comments xmlns=\"" + kMain +
                                                "\"><authors><author>A</author></authors><commentList>" +
                                                comment("A1") + "</commentList></comments>"),
                  {"xl/drawings/vmlDrawing1.vml", [vml](const Put& put) {
                       put("<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" "
                           "xmlns:x=\"urn:schemas-microsoft-com:office:excel\">");
                       vml(put);
                       put("</xml>");
                   }}};
    return bookPackage(book);
}

// A legacy drawing of about bytes of "<v:shape " openings that never close.
inline Package unclosedNoteShapes(long bytes) {
    return noteDrawing([bytes](const Put& put) {
        std::string block;
        for (int i = 0; i < 1000; ++i) block += "<v:shape ";
        for (long written = 0; written < bytes; written += long(block.size())) put(block);
    });
}

// n whole note shapes, all on A1's note, each of its own id (the same would
// deflate past the zip-bomb ratio).
inline Package noteShapesOnOneCell(long n) {
    return noteDrawing([n](const Put& put) {
        for (long k = 0; k < n; ++k) put("<v:shape id=\"_x0000_s" + num(k) + noteShape(0, 0).substr(8));
    });
}

// An array formula over B1:B1048576, then n one-cell array formulas down column C.
inline Package arrayFormulasBesideWholeColumn(long n) {
    Book book;
    book.data = rowsOf(1, n, false, [](long r) {
        const std::string c = "C" + num(r);
        return (r == 1 ? formulaCell("B1", "<f t=\"array\" ref=\"B1:B1048576\">1</f>") : "") +
               formulaCell(c, "<f t=\"array\" ref=\"" + c + "\">1</f>");
    });
    return bookPackage(book);
}

// B1 a shared formula's master whose text is master, then dependents cells down column B.
inline Package sharedMaster(const std::string& master, long dependents) {
    Book book;
    book.data = rowsOf(1, dependents + 1, false, [master, dependents](long r) {
        if (r > 1) return formulaCell("B" + num(r), "<f t=\"shared\" si=\"0\"/>");
        return formulaCell(
            "B1", "<f t=\"shared\" si=\"0\" ref=\"B1:B" + num(dependents + 1) + "\">" + master + "</f>");
    });
    return bookPackage(book);
}

// n shared formulas of one master and one dependent each, each group its own index.
inline Package sharedFormulaGroups(long n) {
    Book book;
    book.data = rowsOf(1, n, false, [](long r) {
        const std::string si = num(r - 1);
        return formulaCell("B" + num(r), "<f t=\"shared\" si=\"" + si + "\" ref=\"B" + num(r) + ":C" +
                                             num(r) + "\">A" + num(r) + "*2</f>") +
               formulaCell("C" + num(r), "<f t=\"shared\" si=\"" + si + "\"/>");
    });
    return bookPackage(book);
}

// n cells naming shared formulas that no master defines, each another index.
inline Package sharedFormulasWithoutMaster(long n) {
    Book book;
    book.data = rowsOf(1, n, false, [](long r) {
        return formulaCell("B" + num(r), "<f t=\"shared\" si=\"" + num(r) + "\"/>");
    });
    return bookPackage(book);
}

// n formulas down column B, each text of about chars given by text(row).
template <typename Text>
Package formulasDown(long n, Text text) {
    Book book;
    book.data =
        rowsOf(1, n, false, [text](long r) { return formulaCell("B" + num(r), "<f>" + text(r) + "</f>"); });
    return bookPackage(book);
}

// n distinct formulas of 8,000 characters, "1+1+...+1+{row}".
inline Package distinctLongFormulas(long n) {
    return formulasDown(n, [](long r) { return onesThen(8000, num(r)); });
}

// n formulas of 8,000 characters cycling through 200 shapes: the reference
// A1 at another term in each.
inline Package cyclingLongFormulas(long n) {
    return formulasDown(n, [](long r) {
        const std::size_t at = std::size_t((r - 1) % 200) * 2;
        std::string text = onesThen(8000, "1");
        text.replace(text.size() - 1 - at, 1, "A1");
        return text;
    });
}

// n sheets, all but the first empty.
inline Package emptySheets(long n) {
    Book book;
    book.emptySheets = n - 1;
    return bookPackage(book);
}

// n sheets whose relationships all name the first sheet's part of 1,000 cells.
inline Package sheetsOnOnePart(long n) {
    Book book;
    book.data = rowsOf(1, 100, false, [](long r) {
        std::string cells;
        for (long c = 0; c < 10; ++c) cells += numberCell(columnName(c) + num(r));
        return cells;
    });
    book.aliasSheets = n - 1;
    return bookPackage(book);
}

// n defined names, each on a sheet that does not exist, in a book of sheets sheets.
inline Package namesOnMissingSheet(long n, long sheets = 2000) {
    Book book;
    book.emptySheets = sheets - 1;
    book.definedNames = [n](const Put& put) {
        for (long k = 0; k < n; ++k)
            put("<definedName name=\"n" + num(k) + "\">Missing!$A$1:$B$2</definedName>");
    };
    return bookPackage(book);
}

// n defined names, all on the same cells of the first sheet.
inline Package namesOnOneArea(long n) {
    Book book;
    book.data = oneNumber;
    book.definedNames = [n](const Put& put) {
        for (long k = 0; k < n; ++k) put("<definedName name=\"n" + num(k) + "\">S!$A$1:$B$2</definedName>");
    };
    return bookPackage(book);
}

// n cells of one number each, one a row, the last row first.
inline Package rowsDescending(long n) {
    Book book;
    book.data = rowsOf(1, n, true, [](long r) { return numberCell("A" + num(r)); });
    return bookPackage(book);
}

// n cells in rows of 1,000, each row's cells from the last column to the first.
inline Package cellsReversedInRows(long n) {
    Book book;
    book.data = rowsOf(1, (n + 999) / 1000, false, [](long r) {
        std::string cells;
        for (long c = 999; c >= 0; --c) cells += numberCell(columnName(c) + num(r));
        return cells;
    });
    return bookPackage(book);
}

// n rows, each at an outline level of 1 to 7 and hidden.
inline Package outlinedRows(long n) {
    Book book;
    book.data = [n](const Put& put) {
        for (long r = 1; r <= n; ++r)
            put("<row r=\"" + num(r) + "\" outlineLevel=\"" + num(1 + r % 7) + "\" hidden=\"1\"><c r=\"A" +
                num(r) + "\"><v>1</v></c></row>");
    };
    return bookPackage(book);
}

// n manual page breaks (of rows, or of columns), the last first.
inline Package pageBreaks(long n, bool rows) {
    Book book;
    book.data = oneNumber;
    book.tail = [n, rows](const Put& put) {
        const std::string list = rows ? "rowBreaks" : "colBreaks";
        put("<" + list + " count=\"" + num(n) + "\" manualBreakCount=\"" + num(n) + "\">");
        for (long k = n; k >= 1; --k)
            put("<brk id=\"" + num(k) + "\" max=\"" + (rows ? "16383" : "1048575") + "\" man=\"1\"/>");
        put("</" + list + ">");
    };
    return bookPackage(book);
}

// n hyperlinks all on A1, an element the reader passes over.
inline Package hyperlinks(long n) {
    Book book;
    book.data = oneNumber;
    book.tail = [n](const Put& put) {
        put("<hyperlinks>");
        for (long k = 1; k <= n; ++k) put("<hyperlink ref=\"A1\" location=\"S!A" + num(k) + "\"/>");
        put("</hyperlinks>");
    };
    return bookPackage(book);
}

// A styles part of n fonts, n number formats and n cell formats (the k-th
// using font k and format k), and n cells each of its own format.
inline Package styleFlood(long n) {
    Book book;
    book.styles = [n](const Put& put) {
        put("<styleSheet xmlns=\"" + kMain + "\"><numFmts count=\"" + num(n) + "\">");
        for (long k = 0; k < n; ++k)
            put("<numFmt numFmtId=\"" + num(164 + k) + "\" formatCode=\"0.00&quot;" + num(k) + "&quot;\"/>");
        put("</numFmts><fonts count=\"" + num(n) + "\">");
        for (long k = 0; k < n; ++k)
            put("<font><sz val=\"" + num(6 + k % 50) + "\"/><name val=\"F" + num(k) + "\"/></font>");
        put("</fonts><fills count=\"1\"><fill><patternFill patternType=\"none\"/></fill></fills>"
            "<borders count=\"1\"><border/></borders><cellXfs count=\"" +
            num(n) + "\">");
        for (long k = 0; k < n; ++k)
            put("<xf numFmtId=\"" + num(164 + k) + "\" fontId=\"" + num(k) +
                "\" fillId=\"0\" borderId=\"0\" applyNumberFormat=\"1\" applyFont=\"1\"/>");
        put("</cellXfs></styleSheet>");
    };
    book.data = rowsOf(1, n, false, [](long r) { return numberCell("A" + num(r), r - 1); });
    return bookPackage(book);
}

// n fills and n borders that no format uses.
inline Package unusedFillsAndBorders(long n) {
    Book book;
    book.styles = [n](const Put& put) {
        put("<styleSheet xmlns=\"" + kMain + "\"><fonts count=\"1\"><font/></fonts><fills count=\"" + num(n) +
            "\">");
        for (long k = 0; k < n; ++k)
            put("<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FF" +
                std::string(6 - num(k % 999999).size(), '0') + num(k % 999999) + "\"/></patternFill></fill>");
        put("</fills><borders count=\"" + num(n) + "\">");
        for (long k = 0; k < n; ++k) put("<border><left style=\"thin\"/></border>");
        put("</borders><cellXfs count=\"1\"><xf/></cellXfs></styleSheet>");
    };
    book.data = oneNumber;
    return bookPackage(book);
}

// Shared strings: items(put) writes the <si> of the table; n cells use entries 0..n-1.
inline Package sharedStringsOf(long cells, Writer items) {
    Book book;
    book.sharedStrings = [items](const Put& put) {
        put("<sst xmlns=\"" + kMain + "\">");
        items(put);
        put("</sst>");
    };
    book.data = rowsOf(1, cells, false, [](long r) {
        return "<c r=\"A" + num(r) + "\" t=\"s\"><v>" + num(r - 1) + "</v></c>";
    });
    return bookPackage(book);
}

// n distinct short shared strings, each used by a cell.
inline Package sharedStringFlood(long n) {
    return sharedStringsOf(n, [n](const Put& put) {
        for (long k = 0; k < n; ++k) put("<si><t>s" + num(k) + "</t></si>");
    });
}

// One shared string of n rich runs (or of n phonetic runs), used by one cell.
inline Package runsInOneString(long n, bool phonetic) {
    return sharedStringsOf(1, [n, phonetic](const Put& put) {
        put("<si>");
        if (phonetic) put("<t>x</t>");
        for (long k = 0; k < n; ++k)
            put(phonetic ? "<rPh sb=\"0\" eb=\"1\"><t>y</t></rPh>" : "<r><rPr><b/></rPr><t>x</t></r>");
        put("</si>");
    });
}

// n cells all using shared string 0.
inline Package cellsOnOneString(long n) {
    Book book;
    book.sharedStrings = [](const Put& put) {
        put("<sst xmlns=\"" + kMain + "\"><si><t>one</t></si></sst>");
    };
    book.data = rowsOf(1, n, false, [](long r) { return "<c r=\"A" + num(r) + "\" t=\"s\"><v>0</v></c>"; });
    return bookPackage(book);
}

// n relationships of the first sheet, all naming one comments part.
inline Package relationshipsOnOnePart(long n) {
    Book book;
    book.data = oneNumber;
    for (long k = 1; k <= n; ++k)
        book.sheetRels += relationship("rId" + num(k), "comments", "../comments1.xml");
    book.extra = {fixed("xl/comments1.xml", "<comments xmlns=\"" + kMain +
                                                "\"><authors><author>A</author></authors><commentList>" +
                                                comment("A1") + "</commentList></comments>")};
    return bookPackage(book);
}

// A 1x1 grey PNG.
inline std::string tinyPng() {
    static const unsigned char bytes[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x00, 0x00, 0x00, 0x00, 0x3a, 0x7e, 0x9b, 0x55, 0x00,
        0x00, 0x00, 0x0a, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01,
        0x48, 0xaf, 0xa4, 0x71, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// A drawing of n pictures down column A, all of one image, each heightEmu tall.
inline Package picturesOfOneImage(long n, long long heightEmu = 9525) {
    const std::string xdr = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
    const std::string a = "http://schemas.openxmlformats.org/drawingml/2006/main";
    Book book;
    book.data = oneNumber;
    book.tail = [](const Put& put) { put("<drawing r:id=\"rId1\"/>"); };
    book.sheetRels = relationship("rId1", "drawing", "../drawings/drawing1.xml");
    book.extra = {
        {"xl/drawings/drawing1.xml",
         [=](const Put& put) {
             put("<xdr:wsDr xmlns:xdr=\"" + xdr + "\" xmlns:a=\"" + a + "\" xmlns:r=\"" + kRels + "\">");
             for (long k = 0; k < n; ++k) {
                 const std::string row = num(k % 1000000);
                 put("<xdr:oneCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>" +
                     row + "</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:ext cx=\"9525\" cy=\"" +
                     std::to_string(heightEmu) +
                     "\"/><xdr:pic>"
                     "<xdr:nvPicPr><xdr:cNvPr id=\"" +
                     num(k + 2) +
                     "\" name=\"P\"/><xdr:cNvPicPr/></xdr:nvPicPr><xdr:blipFill><a:blip r:embed=\"rId1\"/>"
                     "</xdr:blipFill><xdr:spPr/></xdr:pic><xdr:clientData/></xdr:oneCellAnchor>");
             }
             put("</xdr:wsDr>");
         }},
        fixed("xl/drawings/_rels/drawing1.xml.rels",
              relationships(relationship("rId1", "image", "../media/image1.png"))),
        fixed("xl/media/image1.png", tinyPng())};
    return bookPackage(book);
}

// n pictures of one image, each as tall as 100,000 rows of the default height.
inline Package tallPictureAnchors(long n) {
    return picturesOfOneImage(n, 100000LL * 20 * 9525);
}

// n overrides in [Content_Types].xml, each naming a part that is not there.
inline Package contentTypeOverrides(long n) {
    Package parts = bookPackage(Book{});
    parts[0] = {
        "[Content_Types].xml", [n, types = whole(parts[0])](const Put& put) {
            put(types.substr(0, types.size() - 8));
            for (long k = 0; k < n; ++k)
                put("<Override PartName=\"/xl/p" + num(k) + ".xml\" ContentType=\"application/xml\"/>");
            put("</Types>");
        }};
    return parts;
}

}  // namespace hostile
