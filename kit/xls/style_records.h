// FONT, FORMAT, XF, STYLE and PALETTE: the book's fonts and cell formats.
#pragma once
#include "codec_state.h"
#include "record_stream.h"
#include "record_writer.h"

namespace kit::xls {

// Writing: fonts (index 4 skipped), custom number formats, 15 style XFs then
// one cell XF per book format, the Normal style and the palette.
// Numbers every font and format as the file will; before any sheet is written.
bool prepareStyles(WriteState& s);
bool writeStyleRecords(WriteState& s, RecordWriter& w);

// Reading collects the records; buildStyles then makes the book's fonts and
// formats, reusing the font and format a new book already holds.
bool readFontRecord(const Record& r, ReadState& s);
bool readFormatRecord(const Record& r, ReadState& s);
bool readPaletteRecord(const Record& r, ReadState& s);
bool readXfRecord(const Record& r, ReadState& s);
void buildStyles(ReadState& s);

}  // namespace kit::xls
