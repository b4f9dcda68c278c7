// Small xls workbook streams whose cost to a reader or a writer follows
// their structure rather than their size: records repeated very many times,
// in the worst order, spanning a whole column, or many pointing at one thing.
// Each takes its count n, so that a benchmark can make it at n and 2n and
// tests can make it tiny. Wrap a stream in a compound file with
// xls_test::wrap. Header only.
#pragma once
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "kit/xls/record_ids.h"
#include "tests/kit/xls/record_fixture.h"

namespace hostile_xls {

using xls_test::Bytes;
using xls_test::put16;
using xls_test::put32;
using xls_test::record;

using kit::xls::kArray;
using kit::xls::kBof;
using kit::xls::kBoundSheet;
using kit::xls::kColInfo;
using kit::xls::kContinue;
using kit::xls::kEof;
using kit::xls::kExternSheet;
using kit::xls::kFont;
using kit::xls::kFormat;
using kit::xls::kFormula;
using kit::xls::kHorizontalPageBreaks;
using kit::xls::kLabelSst;
using kit::xls::kMergedCells;
using kit::xls::kMsoDrawing;
using kit::xls::kMulRk;
using kit::xls::kName;
using kit::xls::kNote;
using kit::xls::kNumber;
using kit::xls::kObj;
using kit::xls::kRow;
using kit::xls::kShrFmla;
using kit::xls::kSst;
using kit::xls::kSupBook;
using kit::xls::kTxo;
using kit::xls::kXf;

constexpr std::size_t kMaxRecordBody = 8224;

// A record whose body may be longer than one record holds: the rest in CONTINUE records.
inline void longRecord(Bytes& b, unsigned id, const Bytes& body) {
    std::size_t at = 0;
    do {
        const std::size_t n = std::min(kMaxRecordBody, body.size() - at);
        record(b, at == 0 ? id : unsigned(kContinue), Bytes(body.begin() + long(at), body.begin() + long(at + n)));
        at += n;
    } while (at < body.size());
}

// An 8-bit string with its 16-bit length and option byte.
inline void putString16(Bytes& b, const std::string& s) {
    put16(b, unsigned(s.size()));
    b.push_back(0);
    b.insert(b.end(), s.begin(), s.end());
}

inline Bytes cellHead(unsigned row, unsigned col, unsigned xf = 0) {
    Bytes b;
    put16(b, row);
    put16(b, col);
    put16(b, xf);
    return b;
}

inline void number(Bytes& b, unsigned row, unsigned col, unsigned xf = 0) {
    Bytes body = cellHead(row, col, xf);
    xls_test::putDouble(body, 1);
    record(b, kNumber, body);
}

// The parts of a book: globals before the sheets' BOUNDSHEET records
// (fonts, formats, cell formats) and after them (SST, links, names); each
// sheet's records; and aliases more sheets whose BOUNDSHEET gives the first
// sheet's offset.
struct Book {
    Bytes styles, links;
    std::vector<Bytes> sheets{Bytes()};
    long aliases = 0;
};

inline Bytes stream(const Book& book) {
    Bytes s;
    record(s, kBof, xls_test::bof(0x0005));
    s.insert(s.end(), book.styles.begin(), book.styles.end());
    std::vector<std::size_t> offsetAt;
    const long sheets = long(book.sheets.size()) + book.aliases;
    for (long i = 0; i < sheets; ++i) {
        offsetAt.push_back(s.size() + 4);
        record(s, kBoundSheet, xls_test::boundSheet(0, ("S" + std::to_string(i + 1)).c_str()));
    }
    s.insert(s.end(), book.links.begin(), book.links.end());
    record(s, kEof, {});
    std::vector<uint32_t> offsets;
    for (const Bytes& sheet : book.sheets) {
        offsets.push_back(uint32_t(s.size()));
        record(s, kBof, xls_test::bof(0x0010));
        s.insert(s.end(), sheet.begin(), sheet.end());
        record(s, kEof, {});
    }
    for (long i = 0; i < sheets; ++i) {
        const uint32_t offset = offsets[i < long(offsets.size()) ? std::size_t(i) : 0];
        for (int k = 0; k < 4; ++k) s[offsetAt[std::size_t(i)] + std::size_t(k)] = uint8_t(offset >> (8 * k));
    }
    return s;
}

inline Bytes oneSheet(const Bytes& records) {
    Book book;
    book.sheets = {records};
    return stream(book);
}

// MERGEDCELLS records (at most 1,026 ranges each) of the ranges given as
// rowFirst, rowLast, colFirst, colLast.
inline void mergedCells(Bytes& b, const std::vector<std::array<unsigned, 4>>& ranges) {
    for (std::size_t at = 0; at < ranges.size(); at += 1026) {
        const std::size_t n = std::min<std::size_t>(1026, ranges.size() - at);
        Bytes body;
        put16(body, unsigned(n));
        for (std::size_t i = at; i < at + n; ++i)
            for (unsigned v : ranges[i]) put16(body, v);
        record(b, kMergedCells, body);
    }
}

// sheets sheets of n merges each: column A whole, then n - 1 one-row merges B:C.
inline Bytes mergesAfterWholeColumn(long n, int sheets = 3) {
    std::vector<std::array<unsigned, 4>> ranges{{0, 65535, 0, 0}};
    for (long k = 0; k + 1 < n; ++k) ranges.push_back({unsigned(k), unsigned(k), 1, 2});
    Bytes merges;
    mergedCells(merges, ranges);
    Book book;
    book.sheets.assign(std::size_t(sheets), merges);
    return stream(book);
}

// n one-row merges B:C, the last row first.
inline Bytes mergesDescending(long n) {
    std::vector<std::array<unsigned, 4>> ranges;
    for (long k = n - 1; k >= 0; --k) ranges.push_back({unsigned(k), unsigned(k), 1, 2});
    Bytes merges;
    mergedCells(merges, ranges);
    return oneSheet(merges);
}

inline void note(Bytes& b, unsigned row, unsigned col, unsigned objectId) {
    Bytes body;
    put16(body, row);
    put16(body, col);
    put16(body, 0);
    put16(body, objectId);
    putString16(body, "A");
    body.push_back(0);
    record(b, kNote, body);
}

// n notes without objects, down one column after another.
inline Bytes notesColumnAfterColumn(long n) {
    Bytes notes;
    for (long k = 0; k < n; ++k)
        note(notes, unsigned(k % 65536), unsigned(k / 65536), unsigned(k % 65535 + 1));
    return oneSheet(notes);
}

// An escher record header.
inline void escher(Bytes& b, unsigned versionInstance, unsigned type, uint32_t length) {
    put16(b, versionInstance);
    put16(b, type);
    put32(b, length);
}

// A note's drawing shape anchored from row (client data, and a text box when
// textBox) and its note object objectId.
inline void noteShape(Bytes& b, unsigned row, unsigned objectId, bool textBox) {
    Bytes shape;
    escher(shape, 0x000F, 0xF004, 8 + 18 + 8 + (textBox ? 8 : 0));
    escher(shape, 0x0000, 0xF010, 18);
    put16(shape, 0);
    for (unsigned v : {1u, 0u, row, 0u, 3u, 0u, row + 4, 0u}) put16(shape, v);
    escher(shape, 0x0000, 0xF011, 0);
    if (textBox) escher(shape, 0x0000, 0xF00D, 0);
    record(b, kMsoDrawing, shape);
    Bytes obj;
    put16(obj, 0x15);
    put16(obj, 18);
    put16(obj, 0x19);
    put16(obj, objectId);
    put16(obj, 0x4011);
    obj.resize(obj.size() + 12);
    put32(obj, 0);
    record(b, kObj, obj);
}

// n notes, each with its shape (anchor, client data) and its object, down column A.
inline Bytes notesWithShapes(long n) {
    Bytes records;
    for (long k = 0; k < n; ++k) noteShape(records, unsigned(k % 65000), unsigned(k + 1), false);
    for (long k = 0; k < n; ++k) note(records, unsigned(k % 65536), 0, unsigned(k + 1));
    return oneSheet(records);
}

// aliases + 1 sheets, all giving the offset of one sheet of rows x 256 numbers (MULRK rows).
inline Bytes sheetsOnOneSubstream(long sheets, unsigned rows = 650) {
    Bytes cells;
    for (unsigned r = 0; r < rows; ++r) {
        Bytes body;
        put16(body, r);
        put16(body, 0);
        for (unsigned c = 0; c < 256; ++c) {
            put16(body, 0);
            put32(body, 0x3FF00000u);  // 1.0
        }
        put16(body, 255);
        record(cells, kMulRk, body);
    }
    Book book;
    book.sheets = {cells};
    book.aliases = sheets - 1;
    return stream(book);
}

// A FORMULA cell at (row, col) that is part of the shared or array formula whose first cell is (firstRow,
// firstCol).
inline void formulaPart(Bytes& b, unsigned row, unsigned col, unsigned firstRow, unsigned firstCol,
                        unsigned flags) {
    Bytes body = cellHead(row, col);
    xls_test::putDouble(body, 0);
    put16(body, flags);
    put32(body, 0);
    put16(body, 5);
    body.push_back(0x01);
    put16(body, firstRow);
    put16(body, firstCol);
    record(b, kFormula, body);
}

// A shared formula of tokens tokens ("B=A+A+...+A", references relative to
// each cell) over n FORMULA cells down column B.
inline Bytes sharedFormulaOverCells(long n, unsigned tokens = 1330) {
    Bytes rgce;
    auto reference = [&rgce] {
        rgce.push_back(0x2C);  // a reference relative to the cell: same row, one column left
        put16(rgce, 0);
        put16(rgce, 0xC000 | 0xFF);
    };
    reference();
    unsigned count = 1;
    for (; count + 2 <= tokens; count += 2) {
        reference();
        rgce.push_back(0x03);  // +
    }
    if (count < tokens) rgce.push_back(0x12);  // unary +
    Bytes cells;
    for (long k = 0; k < n; ++k) {
        formulaPart(cells, unsigned(k), 1, 0, 1, 0x0008);  // part of the shared formula of B1
        if (k == 0) {
            Bytes shared;
            put16(shared, 0);
            put16(shared, unsigned(n - 1));
            shared.push_back(1);
            shared.push_back(1);
            shared.push_back(0);
            shared.push_back(uint8_t(std::min<long>(n, 255)));
            put16(shared, unsigned(rgce.size()));
            shared.insert(shared.end(), rgce.begin(), rgce.end());
            record(cells, kShrFmla, shared);
        }
    }
    return oneSheet(cells);
}

// An SST of items split between items into CONTINUE records, and n LABELSST
// cells, the k-th using item index(k).
template <typename Index>
Bytes sharedStrings(const std::vector<std::string>& items, long n, Index index) {
    Book book;
    Bytes body;
    put32(body, uint32_t(n));
    put32(body, uint32_t(items.size()));
    std::size_t recordStart = 0;
    for (const std::string& s : items) {
        if (body.size() - recordStart + 3 + s.size() > kMaxRecordBody) {
            record(book.links, recordStart == 0 ? kSst : kContinue,
                   Bytes(body.begin() + long(recordStart), body.end()));
            recordStart = body.size();
        }
        putString16(body, s);
    }
    record(book.links, recordStart == 0 ? kSst : kContinue,
           Bytes(body.begin() + long(recordStart), body.end()));
    Bytes cells;
    for (long k = 0; k < n; ++k) {
        Bytes cell = cellHead(unsigned(k % 65536), unsigned(k / 65536));
        put32(cell, uint32_t(index(k)));
        record(cells, kLabelSst, cell);
    }
    book.sheets = {cells};
    return stream(book);
}

// n distinct short shared strings, each used by a cell.
inline Bytes sharedStringFlood(long n) {
    std::vector<std::string> items;
    for (long k = 0; k < n; ++k) items.push_back("s" + std::to_string(k));
    return sharedStrings(items, n, [](long k) { return k; });
}

// n cells all using shared string 0.
inline Bytes cellsOnOneString(long n) {
    return sharedStrings({"one"}, n, [](long) { return 0; });
}

// n numbers down column after column, each column from its last row to its first.
inline Bytes cellsDescending(long n) {
    Bytes cells;
    for (long k = 0; k < n; ++k) number(cells, unsigned(65535 - k % 65536), unsigned(k / 65536));
    return oneSheet(cells);
}

// n ROW records, the last row first, each with one number.
inline Bytes rowsDescending(long n) {
    Bytes records;
    for (long k = n - 1; k >= 0; --k) {
        Bytes row;
        put16(row, unsigned(k));
        put16(row, 0);
        put16(row, 1);
        put16(row, 0x0140 | 0x8000);  // custom height 16pt
        put16(row, 0);
        put16(row, 0);
        put32(row, 0x0F | 0x20 | 0x0100);  // outline level 7, hidden
        record(records, kRow, row);
        number(records, unsigned(k), 0);
    }
    return oneSheet(records);
}

// n COLINFO records, each over every column.
inline Bytes columnsOverEverything(long n) {
    Bytes records;
    for (long k = 0; k < n; ++k) {
        Bytes col;
        put16(col, 0);
        put16(col, 255);
        put16(col, unsigned(2560 + k % 100));
        put16(col, 0);
        put16(col, 0);
        put16(col, 0);
        record(records, kColInfo, col);
    }
    return oneSheet(records);
}

// One HORIZONTALPAGEBREAKS of n breaks, the last first, in CONTINUE records.
inline Bytes pageBreaks(long n) {
    Bytes body;
    put16(body, unsigned(n));
    for (long k = n; k >= 1; --k) {
        put16(body, unsigned(k));
        put16(body, 0);
        put16(body, 255);
    }
    Bytes records;
    longRecord(records, kHorizontalPageBreaks, body);
    return oneSheet(records);
}

inline void font(Bytes& b, long k) {
    Bytes body;
    put16(body, unsigned(120 + k % 200));
    put16(body, 0);
    put16(body, 0x7FFF);
    put16(body, 400);
    put16(body, 0);
    body.push_back(0);
    body.push_back(0);
    body.push_back(0);
    body.push_back(0);
    const std::string name = "F" + std::to_string(k);
    body.push_back(uint8_t(name.size()));
    body.push_back(0);
    body.insert(body.end(), name.begin(), name.end());
    record(b, kFont, body);
}

inline void cellFormat(Bytes& b, unsigned fontIndex, unsigned formatIndex) {
    Bytes body;
    put16(body, fontIndex);
    put16(body, formatIndex);
    put16(body, 0x0001);
    body.resize(20);
    record(b, kXf, body);
}

// n fonts, n number formats and n cell formats (the k-th of font k and
// format k), and n numbers each of its own format.
inline Bytes styleFlood(long n) {
    Book book;
    for (long k = 0; k < n; ++k) font(book.styles, k);
    for (long k = 0; k < n; ++k) {
        Bytes format;
        put16(format, unsigned(164 + k));
        putString16(format, "0.00\"" + std::to_string(k) + "\"");
        record(book.styles, kFormat, format);
    }
    for (long k = 0; k < n; ++k) cellFormat(book.styles, unsigned(k >= 4 ? k + 1 : k), unsigned(164 + k));
    Bytes cells;
    for (long k = 0; k < n; ++k) number(cells, unsigned(k % 65536), unsigned(k / 65536), unsigned(k));
    book.sheets = {cells};
    return stream(book);
}

// A self-reference SUPBOOK and an EXTERNSHEET of n entries, each the first sheet.
inline Bytes selfLinks(long n) {
    Bytes b, supbook, list;
    put16(supbook, 1);
    put16(supbook, 0x0401);
    record(b, kSupBook, supbook);
    put16(list, unsigned(n));
    for (long k = 0; k < n; ++k) {
        put16(list, 0);
        put16(list, 0);
        put16(list, 0);
    }
    longRecord(b, kExternSheet, list);
    return b;
}

// An EXTERNSHEET of n entries, all the same sheet.
inline Bytes externSheetFlood(long n) {
    Book book;
    book.links = selfLinks(n);
    return stream(book);
}

// n SUPBOOK records, each an external book of one sheet.
inline Bytes externalBookFlood(long n) {
    Book book;
    for (long k = 0; k < n; ++k) {
        Bytes supbook;
        put16(supbook, 1);
        putString16(supbook,
                    "\x01"
                    "b" +
                        std::to_string(k) + ".xls");
        putString16(supbook, "S");
        record(book.links, kSupBook, supbook);
    }
    return stream(book);
}

// n NAME records, all the area A1:B2 of the first sheet.
inline Bytes namesOnOneArea(long n) {
    Book book;
    book.links = selfLinks(1);
    for (long k = 0; k < n; ++k) {
        const std::string name = "n" + std::to_string(k);
        Bytes body;
        put16(body, 0);
        body.push_back(0);
        body.push_back(uint8_t(name.size()));
        put16(body, 11);
        put16(body, 0);
        put16(body, 0);
        put32(body, 0);
        body.push_back(0);
        body.insert(body.end(), name.begin(), name.end());
        body.push_back(0x3B);  // an area on a sheet of the EXTERNSHEET
        for (unsigned v : {0u, 0u, 1u, 0u, 1u}) put16(body, v);
        record(book.links, kName, body);
    }
    return stream(book);
}

// An ARRAY record over rows first..last of column col, its formula the number 1.
inline void arrayOver(Bytes& b, unsigned first, unsigned last, unsigned col) {
    Bytes body;
    put16(body, first);
    put16(body, last);
    body.push_back(uint8_t(col));
    body.push_back(uint8_t(col));
    put16(body, 0);
    put32(body, 0);
    put16(body, 3);
    body.push_back(0x1E);
    put16(body, 1);
    record(b, kArray, body);
}

// An array formula over B1:B65536, then n one-cell array formulas down column C.
inline Bytes arrayFormulasBesideWholeColumn(long n) {
    Bytes cells;
    formulaPart(cells, 0, 1, 0, 1, 0);
    arrayOver(cells, 0, 65535, 1);
    for (long k = 0; k < n; ++k) {
        formulaPart(cells, unsigned(k), 2, unsigned(k), 2, 0);
        arrayOver(cells, unsigned(k), unsigned(k), 2);
    }
    return oneSheet(cells);
}

// A record of head, then a text of n characters one to a CONTINUE record (each
// an option byte and a character), the first inside the record itself when
// inline.
inline void textOverContinues(Bytes& b, unsigned id, Bytes head, long n, bool inline_) {
    if (inline_) {
        head.push_back(0);
        head.push_back('a');
    }
    record(b, id, head);
    for (long k = inline_ ? 1 : 0; k < n; ++k) record(b, kContinue, {0, uint8_t('a' + k % 26)});
}

// An SST of one string of n characters, each after the first in a CONTINUE of its own, in a cell.
inline Bytes stringOverContinues(long n) {
    Book book;
    Bytes head;
    put32(head, 1);
    put32(head, 1);
    put16(head, unsigned(n));
    textOverContinues(book.links, kSst, head, n, true);
    Bytes cell = cellHead(0, 0);
    put32(cell, 0);
    record(book.sheets[0], kLabelSst, cell);
    return stream(book);
}

// A note on A1 whose text box text of n characters comes a character to a CONTINUE.
inline Bytes noteTextOverContinues(long n) {
    Bytes records;
    noteShape(records, 0, 1, true);
    Bytes txo;
    put16(txo, 0x0212);
    txo.resize(10);
    put16(txo, unsigned(n));
    put16(txo, 16);
    put32(txo, 0);
    textOverContinues(records, kTxo, txo, n, false);
    Bytes runs(16, 0);
    runs[8] = uint8_t(n);
    runs[9] = uint8_t(n >> 8);
    record(records, kContinue, runs);
    note(records, 0, 0, 1);
    return oneSheet(records);
}

}  // namespace hostile_xls
