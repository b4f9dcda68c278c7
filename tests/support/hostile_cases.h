// The hostile files bench_kit_hostile_files measures and the tests check at
// a tiny count: each a shape of tests/support/hostile_*.h made at a count n
// (and again at 2n), as the bytes of an xlsx archive or of an xls compound file.
#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "kit/xls/compound_file.h"
#include "tests/support/hostile_archive.h"
#include "tests/support/hostile_xls_shapes.h"
#include "tests/support/hostile_xlsx_shapes.h"

namespace bench {

using FileBytes = std::vector<unsigned char>;

// One measurable case: a name, a description, which container format make writes, the count it
// runs at, and the generator. make fills the given buffer with the whole file's bytes and returns
// true, or returns false with error set.
struct HostileCase {
    // Identifier of the case, unique within the list hostileCases returns.
    const char* name;
    const char* shape;  // what the file holds, n standing for the count
    // True exactly when make was built by xls() and writes a compound file; false when it was
    // built by xlsx() and writes a zip archive. Each entry in the list keeps the flag and the
    // wrapping helper in step.
    bool xls;
    // Count handed to make. For unused_shared_strings, n = 20000 gives 20000 entries of 32,767
    // characters each, about 655 million characters of text before deflation.
    long n;
    // Takes the count itself, so the same case can be made at n, at 2n or at a tiny count without
    // rebuilding the entry.
    std::function<bool(long n, FileBytes& out, std::string& error)> make;
    bool once = false;  // measured at n alone (its 2n would be far past the sizes judged)
};

// Adapts a shape that returns an xlsx Package into a make. The shape is captured by value, so the
// returned function stays usable after the argument is gone. Nothing is generated until the result
// is called.
inline std::function<bool(long, FileBytes&, std::string&)> xlsx(std::function<hostile::Package(long)> shape) {
    return [shape](long n, FileBytes& out, std::string& error) {
        // The package's parts are only generator functions here. zipPackage runs each one and
        // deflates what it produces, a piece at a time, at the default level 9. Zip failures reach
        // the caller through the same error string.
        return hostile::zipPackage(shape(n), out, error);
    };
}

// Adapts a shape that returns a raw xls workbook stream into a make, capturing the shape by value.
inline std::function<bool(long, FileBytes&, std::string&)> xls(
    std::function<hostile_xls::Bytes(long)> shape) {
    return [shape](long n, FileBytes& out, std::string& error) {
        // The whole stream is built in memory first and then stored in a compound file under the
        // stream name "Workbook".
        return kit::xls::writeCompoundFile("Workbook", shape(n), out, error);
    };
}

// A fresh vector on every call. The entries hold only generators, so building the list costs
// little; each file is made only when its make is called with a count.
inline std::vector<HostileCase> hostileCases() {
    using namespace hostile;
    namespace b = hostile_xls;
    // Worked case: padded_note_drawing ignores its count and pads the drawing with 2,600,000,000
    // bytes. Each padding block is 11 + 64 × 501 + 12 = 32,087 bytes, so about 81,030 blocks are
    // passed one by one to zipPackage, which deflates whenever its buffer reaches kPieceSize. In
    // comments_piled_on_a1 at n = 6000, the first 3000 comments land on A1 and the rest on
    // A2..A3001, so the drawing holds 3001 note shapes.
    return {
        // Texts a load keeps, bounded by the archive's size.
        {"unused_shared_strings", "n identical unused shared strings of 32,767 characters", false, 20000,
         xlsx([](long n) { return unusedSharedStrings(n, 32767); })},
        {"distinct_inline_texts", "n distinct inline texts of 16,000 characters", false, 40000,
         xlsx([](long n) { return inlineTexts(n, 16000); })},
        {"comments_piled_on_a1", "n comments of 32,767 characters, half of them on A1", false, 6000,
         xlsx([](long n) { return pilesOfComments(n, n / 2, 32767, false); })},
        {"padded_note_drawing", "a legacy drawing padded to 2.6 GB", false, 1,
         xlsx([](long) { return pilesOfComments(4, 2, 100, false, 2600000000ull); }), true},
        {"one_comment_on_n_cells", "one comment of 32,767 characters on n cells", false, 6000,
         xlsx([](long n) { return pilesOfComments(n, 0, 32767, false); })},
        {"one_inline_text_in_n_cells", "one inline text of 16,000 characters in n cells", false, 40000,
         xlsx([](long n) { return inlineTexts(n, 16000, false); })},
        // Structures whose cost once grew faster than the file.
        {"cols_whole_width", "n `<col>` ranges each over all 16,384 columns", false, 100000,
         xlsx(wholeWidthColumns)},
        {"merges_after_whole_column", "merge A1:A1048576, then n one-row merges B:C", false, 100000,
         xlsx(mergesAfterWholeColumn)},
        {"merges_descending", "n one-row merges, last row first", false, 100000,
         xlsx(hostile::mergesDescending)},
        {"xls_merges_after_whole_column", "3 sheets of n merges: column A whole, then one-row merges B:C",
         true, 32768, xls([](long n) { return b::mergesAfterWholeColumn(n); })},
        {"comments_bottom_up", "n one-character comments, A{n} first, A1 last", false, 500000,
         xlsx(commentsBottomUp)},
        {"xls_notes_column_after_column", "n NOTE records down column A, then B, ...", true, 120000,
         xls(b::notesColumnAfterColumn)},
        {"array_formulas_beside_whole_column",
         "array formula over B1:B1048576, n one-cell array formulas in C", false, 100000,
         xlsx(arrayFormulasBesideWholeColumn)},
        {"xls_sheets_on_one_substream", "n BOUNDSHEETs at one substream of 650 x 256 numbers", true, 512,
         xls([](long n) { return b::sheetsOnOneSubstream(n); })},
        {"shared_master_over_limit_long", "shared master A1+A1+... of n terms, 3 dependents", false, 1500000,
         xlsx([](long n) { return sharedMaster(referenceChain(std::size_t(3 * n - 1)), 3); })},
        {"shared_master_over_limit_many", "shared master A1+A1+... of 300,000 terms, n dependents", false,
         100, xlsx([](long n) { return sharedMaster(referenceChain(899999), n); })},
        {"shared_long_master", "shared master A1+1+1... of 8,001 characters, n dependents", false, 100000,
         xlsx([](long n) { return sharedMaster(oneReferenceChain(8001), n); })},
        {"distinct_long_formulas", "n distinct formulas 1+1+...+{row} of 8,000 characters", false, 30000,
         xlsx(distinctLongFormulas)},
        {"cycling_long_formulas", "n formulas of 8,000 characters cycling through 200 shapes", false, 10000,
         xlsx(cyclingLongFormulas)},
        {"xls_shared_formula_over_cells", "SHRFMLA of 1,330 tokens over n FORMULA cells", true, 32768,
         xls([](long n) { return b::sharedFormulaOverCells(n); })},
        {"unclosed_note_shapes", "legacy drawing of n bytes of `<v:shape `, one comment", false, 1250000,
         xlsx(unclosedNoteShapes)},
        {"empty_sheets", "n empty sheets", false, 8500, xlsx(emptySheets)},
        {"names_on_missing_sheet", "n names on a missing sheet, book of 2,000 sheets", false, 150000,
         // As many sheets as names when the tests make it tiny.
         xlsx([](long n) { return namesOnMissingSheet(n, std::min(n, 2000L)); })},
        // The audit: every element asked for a flood, the worst order, a span and aliases.
        {"cols_reversed", "n one-column `<col>` ranges, last column first", false, 8192,
         xlsx(columnsReversed)},
        {"merges_repeated", "the merge A1:B2 n times", false, 100000, xlsx(mergesRepeated)},
        {"comments_on_one_cell", "n short comments, all on A1", false, 200000, xlsx(commentsOnOneCell)},
        {"note_shapes_on_one_cell", "n whole VML note shapes, all for A1's note", false, 50000,
         xlsx(noteShapesOnOneCell)},
        {"shared_formula_groups", "n shared formulas of one dependent each", false, 100000,
         xlsx(sharedFormulaGroups)},
        {"shared_formulas_without_master", "n cells naming shared formulas no master defines", false, 100000,
         xlsx(sharedFormulasWithoutMaster)},
        {"sheets_on_one_part", "n sheets whose relationships name one part of 1,000 cells", false, 2000,
         xlsx(sheetsOnOnePart)},
        {"names_on_one_area", "n defined names on S!$A$1:$B$2", false, 100000, xlsx(namesOnOneArea)},
        {"rows_descending", "n rows of one cell, last row first", false, 200000,
         xlsx(hostile::rowsDescending)},
        {"cells_reversed_in_rows", "n cells in rows of 1,000, each row last column first", false, 500000,
         xlsx(cellsReversedInRows)},
        {"outlined_rows", "n hidden rows at outline levels 1-7", false, 200000, xlsx(outlinedRows)},
        {"row_breaks", "n manual row breaks, last first", false, 100000,
         xlsx([](long n) { return hostile::pageBreaks(n, true); })},
        {"col_breaks", "n manual column breaks, last first", false, 100000,
         xlsx([](long n) { return hostile::pageBreaks(n, false); })},
        {"hyperlinks", "n hyperlinks on A1 (passed over)", false, 200000, xlsx(hyperlinks)},
        {"style_flood", "n fonts, n number formats, n cell formats, n cells each its own", false, 30000,
         xlsx(hostile::styleFlood)},
        {"unused_fills_borders", "n fills and n borders no format uses", false, 100000,
         xlsx(unusedFillsAndBorders)},
        {"shared_string_flood", "n distinct short shared strings, each used once", false, 200000,
         xlsx(hostile::sharedStringFlood)},
        {"rich_runs_in_one_string", "one shared string of n rich runs", false, 200000,
         xlsx([](long n) { return runsInOneString(n, false); })},
        {"phonetic_runs_in_one_string", "one shared string of n phonetic runs", false, 200000,
         xlsx([](long n) { return runsInOneString(n, true); })},
        {"cells_on_one_string", "n cells all of shared string 0", false, 350000,
         xlsx(hostile::cellsOnOneString)},
        {"relationships_on_one_part", "n sheet relationships all naming one comments part", false, 50000,
         xlsx(relationshipsOnOnePart)},
        {"pictures_of_one_image", "n pictures all of one image", false, 20000,
         xlsx([](long n) { return picturesOfOneImage(n); })},
        {"tall_picture_anchors", "n pictures of one image, each 100,000 rows tall", false, 20000,
         xlsx(tallPictureAnchors)},
        {"content_type_overrides", "n content-type overrides of missing parts", false, 100000,
         xlsx(contentTypeOverrides)},
        {"xls_array_formulas_beside_whole_column", "ARRAY over B1:B65536, n one-cell ARRAYs in C", true,
         30000, xls(b::arrayFormulasBesideWholeColumn)},
        {"xls_string_over_continues", "SST string of n characters, one CONTINUE a character", true, 30000,
         xls(b::stringOverContinues)},
        {"xls_note_text_over_continues", "note text of n characters, one CONTINUE a character", true, 30000,
         xls(b::noteTextOverContinues)},
        {"xls_merges_descending", "n one-row merges, last row first", true, 32768, xls(b::mergesDescending)},
        {"xls_notes_with_shapes", "n notes each with its drawing shape and object", true, 20000,
         xls(b::notesWithShapes)},
        {"xls_shared_string_flood", "SST of n distinct short strings over CONTINUEs, each used once", true,
         80000, xls(b::sharedStringFlood)},
        {"xls_cells_on_one_string", "n LABELSST cells all of string 0", true, 100000,
         xls(b::cellsOnOneString)},
        {"xls_cells_descending", "n numbers, each column last row first", true, 80000,
         xls(b::cellsDescending)},
        {"xls_rows_descending", "n ROW records (hidden, outline 7), last first", true, 32768,
         xls(b::rowsDescending)},
        {"xls_columns_over_everything", "n COLINFO records each over all 256 columns", true, 50000,
         xls(b::columnsOverEverything)},
        {"xls_page_breaks", "n row breaks, last first, over CONTINUEs", true, 30000, xls(b::pageBreaks)},
        {"xls_style_flood", "n FONTs, n FORMATs, n XFs, n cells each its own", true, 20000,
         xls(b::styleFlood)},
        {"xls_extern_sheet_flood", "EXTERNSHEET of n entries, all one sheet", true, 30000,
         xls(b::externSheetFlood)},
        {"xls_external_book_flood", "n SUPBOOKs of external books", true, 30000, xls(b::externalBookFlood)},
        {"xls_names_on_one_area", "n NAMEs on one area", true, 30000, xls(b::namesOnOneArea)},
    };
}

}  // namespace bench
