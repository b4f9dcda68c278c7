/*
 * Works out how far each sheet's substream may run, before any sheet is read. Sheets are ordered
 * by start offset, and each one ends where the next begins. A reader can then catch a substream
 * that crosses its bound and report it with overlapMessage. Visual Basic modules take no part in
 * the ordering.
 */
#include "sheet_substreams.h"

#include <algorithm>

#include "text/utf.h"

namespace kit::xls {
namespace {

// A Visual Basic module has no substream in the workbook stream.
constexpr int kVbaModule = 6;

std::string quoted(const RawSheet& sheet) {
    return "\"" + toUtf8(sheet.name) + "\"";
}

}  // namespace

bool substreamBounds(const std::vector<RawSheet>& sheets, size_t streamSize,
                     std::vector<SubstreamBound>& bounds, std::string& error) {
    // Every bound starts as {streamSize, 0}. The last sheet by offset and every VBA module keep
    // that value.
    bounds.assign(sheets.size(), SubstreamBound{streamSize, 0});
    std::vector<size_t> order;
    for (size_t i = 0; i < sheets.size(); ++i)
        if (sheets[i].type != kVbaModule) order.push_back(i);
    // The stable sort keeps sheets with equal offsets in their original order, so the error below
    // names them in that order.
    std::stable_sort(order.begin(), order.end(),
                     [&sheets](size_t a, size_t b) { return sheets[a].offset < sheets[b].offset; });
    for (size_t k = 0; k + 1 < order.size(); ++k) {
        const RawSheet &here = sheets[order[k]], &next = sheets[order[k + 1]];
        if (here.offset == next.offset) {
            error = "sheets " + quoted(here) + " and " + quoted(next) +
                    " share one substream (both start at offset " + std::to_string(here.offset) +
                    "); each sheet must have its own";
            return false;
        }
        // Example: offsets 100, 500 and 900 in an 800-byte stream give bounds {500, second}, {800,
        // third} and {800, 0}. The min stops a start beyond the stream from becoming a bound past
        // its end.
        bounds[order[k]] = SubstreamBound{std::min<size_t>(next.offset, streamSize), order[k + 1]};
    }
    return true;
}

std::string overlapMessage(const std::vector<RawSheet>& sheets, size_t sheet, const SubstreamBound& bound) {
    return "the substream of sheet " + quoted(sheets[sheet]) + " runs into that of sheet " +
           quoted(sheets[bound.next]) + "; each sheet must have its own";
}

}  // namespace kit::xls
