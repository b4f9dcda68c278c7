// Reads and assignments of the format's 23 properties. Every setter runs
// only when the kit value changes, except the font, which is applied on
// every assignment.
#include <iterator>

#include "ChildObjects.h"
#include "Constants.h"
#include "FontObj.h"
#include "FormatObj.h"
#include "PropertyFrame.h"
#include "ZuvanTools.h"

using libxl::IFormatT;
using PropertyFrame::ConstantGroup;
using ZuvanTools::tThreadData;

namespace {

using Format = IFormatT<wchar_t>;

// Chooses how readProperty and assignProperty treat a row; NumFormat and Font rows go to dedicated
// members and never use get or set.
enum class Kind { Boolean, Integer, Rotation, Constant, NumFormat, Font };

// One row per property. Kit values travel as plain integers; constant rows
// name their group, whose mappings keep every value handed to a setter within
// the kit's enumeration.
struct FormatProperty {
    // Rows are stored in id order from 5100 with no gaps, which findProperty's direct indexing
    // depends on.
    qlong id;
    Kind kind;
    // Null except on Constant rows, the only kind for which readProperty and assignProperty
    // dereference it.
    const ConstantGroup* group;
    // Null on NumFormat and Font rows, as is set.
    int (*get)(const Format&);
    // Boolean rows pass 0 or 1 and Constant rows pass the value their group's toKit produced.
    void (*set)(Format&, int);
};

using namespace PropertyFrame;
using libxl::BorderDiagonal;
using libxl::BorderStyle;
using libxl::Color;
using libxl::FillPattern;

// clang-format off
const FormatProperty kProperties[] = {
    {5100, Kind::Boolean, nullptr,
     [](const Format& f) { return int(f.locked()); }, [](Format& f, int v) { f.setLocked(v != 0); }},
    {5101, Kind::Boolean, nullptr,
     [](const Format& f) { return int(f.hidden()); }, [](Format& f, int v) { f.setHidden(v != 0); }},
    {5102, Kind::Font, nullptr, nullptr, nullptr},
    {5103, Kind::NumFormat, nullptr, nullptr, nullptr},
    {5104, Kind::Constant, &kAlignHGroup,
     [](const Format& f) { return int(f.alignH()); },
     [](Format& f, int v) { f.setAlignH(static_cast<libxl::AlignH>(v)); }},
    {5105, Kind::Constant, &kAlignVGroup,
     [](const Format& f) { return int(f.alignV()); },
     [](Format& f, int v) { f.setAlignV(static_cast<libxl::AlignV>(v)); }},
    {5106, Kind::Boolean, nullptr,
     [](const Format& f) { return int(f.wrap()); }, [](Format& f, int v) { f.setWrap(v != 0); }},
    {5107, Kind::Rotation, nullptr,
     [](const Format& f) { return f.rotation(); }, [](Format& f, int v) { f.setRotation(v); }},
    {5108, Kind::Integer, nullptr,
     [](const Format& f) { return f.indent(); }, [](Format& f, int v) { f.setIndent(v); }},
    {5109, Kind::Boolean, nullptr,
     [](const Format& f) { return int(f.shrinkToFit()); }, [](Format& f, int v) { f.setShrinkToFit(v != 0); }},
    {5110, Kind::Constant, &kBorderStyleGroup,
     [](const Format& f) { return int(f.borderLeft()); },
     [](Format& f, int v) { f.setBorderLeft(static_cast<BorderStyle>(v)); }},
    {5111, Kind::Constant, &kBorderStyleGroup,
     [](const Format& f) { return int(f.borderRight()); },
     [](Format& f, int v) { f.setBorderRight(static_cast<BorderStyle>(v)); }},
    {5112, Kind::Constant, &kBorderStyleGroup,
     [](const Format& f) { return int(f.borderTop()); },
     [](Format& f, int v) { f.setBorderTop(static_cast<BorderStyle>(v)); }},
    {5113, Kind::Constant, &kBorderStyleGroup,
     [](const Format& f) { return int(f.borderBottom()); },
     [](Format& f, int v) { f.setBorderBottom(static_cast<BorderStyle>(v)); }},
    {5114, Kind::Constant, &kColorGroup,
     [](const Format& f) { return int(f.borderLeftColor()); },
     [](Format& f, int v) { f.setBorderLeftColor(static_cast<Color>(v)); }},
    {5115, Kind::Constant, &kColorGroup,
     [](const Format& f) { return int(f.borderRightColor()); },
     [](Format& f, int v) { f.setBorderRightColor(static_cast<Color>(v)); }},
    {5116, Kind::Constant, &kColorGroup,
     [](const Format& f) { return int(f.borderTopColor()); },
     [](Format& f, int v) { f.setBorderTopColor(static_cast<Color>(v)); }},
    {5117, Kind::Constant, &kColorGroup,
     [](const Format& f) { return int(f.borderBottomColor()); },
     [](Format& f, int v) { f.setBorderBottomColor(static_cast<Color>(v)); }},
    {5118, Kind::Constant, &kBorderDiagonalGroup,
     [](const Format& f) { return int(f.borderDiagonal()); },
     [](Format& f, int v) { f.setBorderDiagonal(static_cast<BorderDiagonal>(v)); }},
    {5119, Kind::Constant, &kColorGroup,
     [](const Format& f) { return int(f.borderDiagonalColor()); },
     [](Format& f, int v) { f.setBorderDiagonalColor(static_cast<Color>(v)); }},
    {5120, Kind::Constant, &kFillPatternGroup,
     [](const Format& f) { return int(f.fillPattern()); },
     [](Format& f, int v) { f.setFillPattern(static_cast<FillPattern>(v)); }},
    {5121, Kind::Constant, &kColorGroup,
     [](const Format& f) { return int(f.patternForegroundColor()); },
     [](Format& f, int v) { f.setPatternForegroundColor(static_cast<Color>(v)); }},
    {5122, Kind::Constant, &kColorGroup,
     [](const Format& f) { return int(f.patternBackgroundColor()); },
     [](Format& f, int v) { f.setPatternBackgroundColor(static_cast<Color>(v)); }},
};
// clang-format on

static_assert(std::size(kProperties) == kFormatPropertyCount, "one row per property");

// Indexes directly instead of searching: id 5107 gives kProperties[7], the rotation row, so
// reordering rows would misroute ids even though the static_assert still holds.
const FormatProperty* findProperty(qlong id) {
    if (id < 5100 || id > 5122) return nullptr;
    return &kProperties[id - 5100];
}

// The text rotations that both file formats define.
bool isRotation(int value) {
    // So 90 and 255 are taken, while 181 or -1 are dropped by the Rotation assignment.
    return (value >= 0 && value <= 180) || value == 255;
}

}  // namespace

// An unknown id also answers 1, adding no result, the same value a successful read returns.
qlong NVObjFormat::readProperty(tThreadData* td, qlong id) {
    const FormatProperty* property = findProperty(id);
    if (!property) return 1;

    switch (property->kind) {
        case Kind::Boolean:
            // get turns the kit's bool into an int, so any nonzero value reads as true.
            ZuvanTools::addBoolResult(td, property->get(*format) != 0);
            break;
        case Kind::Integer:
        // A rotation reads back as stored; only assignment checks the range.
        case Kind::Rotation:
            ZuvanTools::addIntResult(td, property->get(*format));
            break;
        case Kind::Constant:
            // A kit value with no host constant reads as an empty result (see addConstantResult).
            PropertyFrame::addConstantResult(td, *property->group, property->get(*format));
            break;
        case Kind::NumFormat:
            readNumFormat(td);
            break;
        case Kind::Font:
            readFont(td);
            break;
    }
    return 1;
}

// Unknown ids are ignored. Each scalar kind reads the current kit value first, so a setter runs
// only on a real change.
qlong NVObjFormat::assignProperty(tThreadData* td, qlong id, const EXTfldval& value) {
    const FormatProperty* property = findProperty(id);
    if (!property) return 1;

    switch (property->kind) {
        case Kind::Boolean: {
            const int wanted = ZuvanTools::getBoolFromEXTFldVal(value) ? 1 : 0;
            if (wanted != property->get(*format)) property->set(*format, wanted);
            break;
        }
        case Kind::Integer: {
            const int wanted = ZuvanTools::getIntFromEXTFldVal(value);
            // The indent reaches the kit unchecked; only Rotation has a range test.
            if (wanted != property->get(*format)) property->set(*format, wanted);
            break;
        }
        case Kind::Rotation: {
            const int wanted = ZuvanTools::getIntFromEXTFldVal(value);
            // An out-of-range rotation such as 200 is dropped without any error.
            if (isRotation(wanted) && wanted != property->get(*format)) property->set(*format, wanted);
            break;
        }
        case Kind::Constant: {
            int wanted = 0;
            // kitValueOf fails for a value outside the group's resource range or invalid in it,
            // and the property then stays as it was.
            if (PropertyFrame::kitValueOf(value, *property->group, wanted) &&
                wanted != property->get(*format))
                property->set(*format, wanted);
            break;
        }
        case Kind::NumFormat:
            assignNumFormat(value);
            break;
        case Kind::Font:
            assignFont(td, value);
            break;
    }
    return 1;
}

// Built-in ids read as their constants, custom ids as Integers.
void NVObjFormat::readNumFormat(tThreadData* td) {
    // The kit id maps to a 1-based position among the host's number-format constants; a position
    // below 1 means there is no built-in constant.
    const int id = format->numFormat();
    const int host = LibXLConstants::getZuvanNumFormatConstant(id);
    if (host >= 1) {
        // Position 3, for example, gives resource kNumFormatFirstResId + 2.
        PropertyFrame::addNamedConstantResult(td, PropertyFrame::kNumFormatFirstResId - 1 + host);
    } else {
        ZuvanTools::addIntResult(td, id);
    }
}

// A Constant or a name selects a built-in format through its group; any other
// value is the kit id itself, built-in or custom.
void NVObjFormat::assignNumFormat(const EXTfldval& value) {
    // Only the type is used; the pair's second member is ignored.
    const ffttype type = ZuvanTools::getType(value).first;
    int id = 0;
    if (type == fftConstant || type == fftCharacter) {
        // Resolves a constant or name within the number-format resource range; -1 means it matched
        // none.
        const qlong host = ZuvanTools::getIntFromEXTFldVal(value, PropertyFrame::kNumFormatFirstResId,
                                                           PropertyFrame::kNumFormatLastResId);
        if (host == -1 || !LibXLConstants::isValidNumFormat(host)) return;
        id = LibXLConstants::getNumFormatConstant(host);
        // A mapped id outside 0-22 and 37-49 leaves the number format unchanged.
        if (!isNumFormatConst(id)) return;
    } else {
        // No range check here, so a custom id from the book passes through as is.
        id = ZuvanTools::getIntFromEXTFldVal(value);
    }
    if (id != format->numFormat()) format->setNumFormat(id);
}

// Every read hands out a new font instance on the format's kit font.
void NVObjFormat::readFont(tThreadData* td) {
    // Without a kit font, no result is added at all.
    libxl::IFontT<wchar_t>* kitFont = format->font();
    if (!kitFont) return;
    // A new child on each read: two reads give two distinct objects on one kit font.
    NVObjFont* font = newChildObject<NVObjFont>(td);
    if (!font) return;
    // Giving the font this format's book lets its own checkDependencies notice when the kit font
    // leaves the book.
    font->setDependencies(book, kitFont);
    font->reportAs(*this);
    EXTfldval result;
    ZuvanTools::getEXTFldValForObj(result, font, 0);
    ZuvanTools::addResult(td, result);
}

// Applied on every assignment. A font object whose font went with its book's
// content counts as one without a font: its pointer is never handed on.
void NVObjFormat::assignFont(tThreadData* td, const EXTfldval& value) {
    NVObjFont* font = ZuvanTools::getObjForEXTfldval<NVObjFont>(td, value);
    // A null object, no font or failed dependencies all leave the format's font unchanged, with no
    // error.
    if (!font || !font->getFont() || !font->checkDependencies()) return;
    // Unlike the other properties, there is no comparison with the current font first.
    format->setFont(font->getFont());
}
