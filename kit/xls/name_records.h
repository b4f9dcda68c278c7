// SUPBOOK, EXTERNNAME, EXTERNSHEET and NAME: links between formulas, sheets
// and defined names (print areas and titles included).
#pragma once
#include "codec_state.h"
#include "record_stream.h"
#include "record_writer.h"

namespace kit::xls {

// Fills s.ctx.names and s.nameBodies from the sheets' names and print settings,
// so that formulas compiled afterwards can refer to them.
void collectNames(WriteState& s);
void writeLinkRecords(WriteState& s, RecordWriter& w);

bool readSupBookRecord(const Record& r, ReadState& s);
bool readExternNameRecord(const Record& r, ReadState& s);
bool readExternSheetRecord(const Record& r, ReadState& s);
bool readNameRecord(const Record& r, ReadState& s);
// After the sheets exist: print areas, print titles and range names.
void applyNames(ReadState& s);

}  // namespace kit::xls
