/*
 * Builds each group's forward and reverse maps on first use and answers lookups from them. Every
 * public function of a group first calls that group's build function, which returns at once if the
 * forward map already holds entries. The function then searches the forward map for a host value
 * or the reverse map for a kit value. Most groups are a single run of consecutive kit values
 * starting at one kit constant; colours and underlines add single entries after their run.
 */
#include "Constants.h"

#include <map>

namespace {

// Forward maps (host value -> kit value) and reverse maps (kit value -> host
// value), one pair per group. Kit values are kept as plain integers so that a
// kit value outside the enumeration (an RGB colour, a custom number format)
// can be looked up without ever being held as the enumeration type.
using Lookup = std::map<int, int>;

// One forward map and one reverse map per group, held at file scope. An empty forward map marks a
// group that has not been built yet.
Lookup colorLookup, zuvanColorLookup;
Lookup numFormatLookup, zuvanNumFormatLookup;
Lookup alignHLookup, zuvanAlignHLookup;
Lookup alignVLookup, zuvanAlignVLookup;
Lookup borderStyleLookup, zuvanBorderStyleLookup;
Lookup borderDiagonalLookup, zuvanBorderDiagonalLookup;
Lookup fillPatternLookup, zuvanFillPatternLookup;
Lookup scriptLookup, zuvanScriptLookup;
Lookup underlineLookup, zuvanUnderlineLookup;
Lookup paperLookup, zuvanPaperLookup;

// Host values firstHost..lastHost map to kit values starting at firstKit.
void addRun(Lookup& forward, int firstHost, int lastHost, int firstKit) {
    // For example, addRun(m, 24, 36, k) maps 24 to k, 25 to k + 1, and so on up to 36 mapping to k
    // + 12. emplace leaves any key already present unchanged.
    for (int host = firstHost; host <= lastHost; ++host) forward.emplace(host, firstKit + host - firstHost);
}

// Every group is one to one, so the reverse map mirrors the forward map.
void buildReverse(const Lookup& forward, Lookup& reverse) {
    // If two hosts shared a kit value, the later one would overwrite the earlier in the reverse
    // map.
    for (const auto& pair : forward) reverse[pair.second] = pair.first;
}

bool contains(const Lookup& map, int key) {
    return map.find(key) != map.end();
}

// Returns miss for an absent key, so callers never see an end iterator.
int find(const Lookup& map, int key, int miss) {
    const auto it = map.find(key);
    return it == map.end() ? miss : it->second;
}

// Colours fall back to COLOR_AUTO, so an unknown host colour becomes automatic; every other group
// falls back to 0.
constexpr int kColorMiss = libxl::COLOR_AUTO;
constexpr int kMiss = 0;

}  // namespace

// ---- colour -----------------------------------------------------------------

void LibXLConstants::buildColorLookup() {
    // The map is never cleared once built, so this test makes every later call return at once.
    if (!colorLookup.empty()) return;
    // Host 1 maps to COLOR_BLACK, and each following host value maps to the next kit code, up to
    // host 58.
    addRun(colorLookup, 1, 58, libxl::COLOR_BLACK);  // the palette, then default fore- and background
    colorLookup.emplace(59, libxl::COLOR_TOOLTIP);
    // Host 60 and every unknown host colour both give COLOR_AUTO, which the reverse map turns back
    // into 60.
    colorLookup.emplace(60, libxl::COLOR_AUTO);
    buildReverse(colorLookup, zuvanColorLookup);
}

// A colour is valid exactly when the forward map has it, which means hosts 1-60.
bool LibXLConstants::isValidColor(int zuvanValue) {
    buildColorLookup();
    return contains(colorLookup, zuvanValue);
}

libxl::Color LibXLConstants::getColorConstant(int zuvanValue) {
    buildColorLookup();
    return static_cast<libxl::Color>(find(colorLookup, zuvanValue, kColorMiss));
}

int LibXLConstants::getZuvanColorConstant(libxl::Color kitValue) {
    buildColorLookup();
    // A kit colour outside the map answers 0 rather than any host colour.
    return find(zuvanColorLookup, static_cast<int>(kitValue), kMiss);
}

// ---- number format ----------------------------------------------------------

void LibXLConstants::buildNumFormatLookup() {
    if (!numFormatLookup.empty()) return;
    // Hosts 1-23 take kit codes from NUMFORMAT_GENERAL onward. Hosts 24-36 start again from
    // NUMFORMAT_NUMBER_SEP_NEGBRA instead of continuing the first run.
    addRun(numFormatLookup, 1, 23, libxl::NUMFORMAT_GENERAL);
    addRun(numFormatLookup, 24, 36, libxl::NUMFORMAT_NUMBER_SEP_NEGBRA);
    buildReverse(numFormatLookup, zuvanNumFormatLookup);
}

bool LibXLConstants::isValidNumFormat(int zuvanValue) {
    buildNumFormatLookup();
    // Valid hosts are 1-36, across both runs.
    return contains(numFormatLookup, zuvanValue);
}

int LibXLConstants::getNumFormatConstant(int zuvanValue) {
    buildNumFormatLookup();
    return find(numFormatLookup, zuvanValue, kMiss);
}

// Takes a plain int so that any kit format id can be looked up. An id outside the two runs answers
// 0.
int LibXLConstants::getZuvanNumFormatConstant(int kitValue) {
    buildNumFormatLookup();
    return find(zuvanNumFormatLookup, kitValue, kMiss);
}

// ---- horizontal alignment ---------------------------------------------------

void LibXLConstants::buildAlignHLookup() {
    if (!alignHLookup.empty()) return;
    // Eight host values, starting at ALIGNH_GENERAL.
    addRun(alignHLookup, 1, 8, libxl::ALIGNH_GENERAL);
    buildReverse(alignHLookup, zuvanAlignHLookup);
}

bool LibXLConstants::isValidAlignH(int zuvanValue) {
    buildAlignHLookup();
    return contains(alignHLookup, zuvanValue);
}

libxl::AlignH LibXLConstants::getAlignHConstant(int zuvanValue) {
    buildAlignHLookup();
    // A host value outside 1-8 is returned as 0 cast to AlignH.
    return static_cast<libxl::AlignH>(find(alignHLookup, zuvanValue, kMiss));
}

int LibXLConstants::getZuvanAlignHConstant(libxl::AlignH kitValue) {
    buildAlignHLookup();
    return find(zuvanAlignHLookup, static_cast<int>(kitValue), kMiss);
}

// ---- vertical alignment -----------------------------------------------------

void LibXLConstants::buildAlignVLookup() {
    if (!alignVLookup.empty()) return;
    // Host 1 is ALIGNV_TOP, and hosts 2-5 follow it in kit order.
    addRun(alignVLookup, 1, 5, libxl::ALIGNV_TOP);
    buildReverse(alignVLookup, zuvanAlignVLookup);
}

bool LibXLConstants::isValidAlignV(int zuvanValue) {
    buildAlignVLookup();
    return contains(alignVLookup, zuvanValue);
}

libxl::AlignV LibXLConstants::getAlignVConstant(int zuvanValue) {
    buildAlignVLookup();
    // Outside 1-5, the value returned is 0 cast to AlignV.
    return static_cast<libxl::AlignV>(find(alignVLookup, zuvanValue, kMiss));
}

int LibXLConstants::getZuvanAlignVConstant(libxl::AlignV kitValue) {
    buildAlignVLookup();
    return find(zuvanAlignVLookup, static_cast<int>(kitValue), kMiss);
}

// ---- border style -----------------------------------------------------------

void LibXLConstants::buildBorderStyleLookup() {
    if (!borderStyleLookup.empty()) return;
    // Host 1 is BORDERSTYLE_NONE, so the first host border style means no border; the run
    // continues to host 14.
    addRun(borderStyleLookup, 1, 14, libxl::BORDERSTYLE_NONE);
    buildReverse(borderStyleLookup, zuvanBorderStyleLookup);
}

bool LibXLConstants::isValidBorder(int zuvanValue) {
    buildBorderStyleLookup();
    return contains(borderStyleLookup, zuvanValue);
}

libxl::BorderStyle LibXLConstants::getBorderStyleConstant(int zuvanValue) {
    buildBorderStyleLookup();
    // Outside 1-14, the value returned is 0 cast to BorderStyle.
    return static_cast<libxl::BorderStyle>(find(borderStyleLookup, zuvanValue, kMiss));
}

int LibXLConstants::getZuvanBorderStyleConstant(libxl::BorderStyle kitValue) {
    buildBorderStyleLookup();
    return find(zuvanBorderStyleLookup, static_cast<int>(kitValue), kMiss);
}

// ---- diagonal border --------------------------------------------------------

void LibXLConstants::buildBorderDiagonalLookup() {
    if (!borderDiagonalLookup.empty()) return;
    // Hosts 1-4 start at BORDERDIAGONAL_NONE.
    addRun(borderDiagonalLookup, 1, 4, libxl::BORDERDIAGONAL_NONE);
    buildReverse(borderDiagonalLookup, zuvanBorderDiagonalLookup);
}

bool LibXLConstants::isValidBorderDiagonal(int zuvanValue) {
    buildBorderDiagonalLookup();
    return contains(borderDiagonalLookup, zuvanValue);
}

libxl::BorderDiagonal LibXLConstants::getBorderDiagonalConstant(int zuvanValue) {
    buildBorderDiagonalLookup();
    return static_cast<libxl::BorderDiagonal>(find(borderDiagonalLookup, zuvanValue, kMiss));
}

int LibXLConstants::getZuvanBorderDiagonalConstant(libxl::BorderDiagonal kitValue) {
    buildBorderDiagonalLookup();
    return find(zuvanBorderDiagonalLookup, static_cast<int>(kitValue), kMiss);
}

// ---- fill pattern -----------------------------------------------------------

void LibXLConstants::buildFillPatternLookup() {
    if (!fillPatternLookup.empty()) return;
    // Hosts 1-19 start at FILLPATTERN_NONE.
    addRun(fillPatternLookup, 1, 19, libxl::FILLPATTERN_NONE);
    buildReverse(fillPatternLookup, zuvanFillPatternLookup);
}

bool LibXLConstants::isValidFillPattern(int zuvanValue) {
    buildFillPatternLookup();
    return contains(fillPatternLookup, zuvanValue);
}

libxl::FillPattern LibXLConstants::getFillPatternConstant(int zuvanValue) {
    buildFillPatternLookup();
    return static_cast<libxl::FillPattern>(find(fillPatternLookup, zuvanValue, kMiss));
}

int LibXLConstants::getZuvanFillPatternConstant(libxl::FillPattern kitValue) {
    buildFillPatternLookup();
    return find(zuvanFillPatternLookup, static_cast<int>(kitValue), kMiss);
}

// ---- script -----------------------------------------------------------------

void LibXLConstants::buildScriptLookup() {
    if (!scriptLookup.empty()) return;
    // Hosts 1-3 start at SCRIPT_NORMAL.
    addRun(scriptLookup, 1, 3, libxl::SCRIPT_NORMAL);
    buildReverse(scriptLookup, zuvanScriptLookup);
}

bool LibXLConstants::isValidScript(int zuvanValue) {
    buildScriptLookup();
    return contains(scriptLookup, zuvanValue);
}

libxl::Script LibXLConstants::getScriptConstant(int zuvanValue) {
    buildScriptLookup();
    return static_cast<libxl::Script>(find(scriptLookup, zuvanValue, kMiss));
}

int LibXLConstants::getZuvanScriptConstant(libxl::Script kitValue) {
    buildScriptLookup();
    return find(zuvanScriptLookup, static_cast<int>(kitValue), kMiss);
}

// ---- underline --------------------------------------------------------------

void LibXLConstants::buildUnderlineLookup() {
    if (!underlineLookup.empty()) return;
    // Hosts 1-3 start at UNDERLINE_NONE. The accounting underlines are single entries at hosts 4
    // and 5, each mapped to its own kit constant.
    addRun(underlineLookup, 1, 3, libxl::UNDERLINE_NONE);
    underlineLookup.emplace(4, libxl::UNDERLINE_SINGLEACC);
    underlineLookup.emplace(5, libxl::UNDERLINE_DOUBLEACC);
    // The reverse map is built only after the two single entries, so it covers all five hosts.
    buildReverse(underlineLookup, zuvanUnderlineLookup);
}

bool LibXLConstants::isValidUnderline(int zuvanValue) {
    buildUnderlineLookup();
    return contains(underlineLookup, zuvanValue);
}

libxl::Underline LibXLConstants::getUnderlineConstant(int zuvanValue) {
    buildUnderlineLookup();
    return static_cast<libxl::Underline>(find(underlineLookup, zuvanValue, kMiss));
}

int LibXLConstants::getZuvanUnderlineConstant(libxl::Underline kitValue) {
    buildUnderlineLookup();
    return find(zuvanUnderlineLookup, static_cast<int>(kitValue), kMiss);
}

// ---- paper size -------------------------------------------------------------

void LibXLConstants::buildPaperLookup() {
    if (!paperLookup.empty()) return;
    // Host 1 is PAPER_DEFAULT, and hosts 2-42 take the kit codes that follow it.
    addRun(paperLookup, 1, 42, libxl::PAPER_DEFAULT);
    buildReverse(paperLookup, zuvanPaperLookup);
}

bool LibXLConstants::isValidPaper(int zuvanValue) {
    buildPaperLookup();
    return contains(paperLookup, zuvanValue);
}

libxl::Paper LibXLConstants::getPaperConstant(int zuvanValue) {
    buildPaperLookup();
    return static_cast<libxl::Paper>(find(paperLookup, zuvanValue, kMiss));
}

int LibXLConstants::getZuvanPaperConstant(libxl::Paper kitValue) {
    buildPaperLookup();
    // A kit paper code beyond the end of the run answers 0.
    return find(zuvanPaperLookup, static_cast<int>(kitValue), kMiss);
}
