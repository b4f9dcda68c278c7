// Reads and assignments of the font's eight properties. Every setter runs
// only when the kit value changes.
#include <iterator>
#include <string>

#include "FontObj.h"
#include "PropertyFrame.h"
#include "ZuvanTools.h"

using PropertyFrame::ConstantGroup;
using ZuvanTools::tThreadData;

namespace {

using Font = libxl::IFontT<wchar_t>;

enum class Kind { Boolean, Integer, Constant, Name };

// One row per property; kit values travel as plain integers.
struct FontProperty {
    qlong id;
    Kind kind;
    const ConstantGroup* group;
    int (*get)(const Font&);
    void (*set)(Font&, int);
};

using namespace PropertyFrame;

// clang-format off
const FontProperty kProperties[] = {
    {6100, Kind::Integer, nullptr,
     [](const Font& f) { return f.size(); }, [](Font& f, int v) { f.setSize(v); }},
    {6101, Kind::Boolean, nullptr,
     [](const Font& f) { return int(f.italic()); }, [](Font& f, int v) { f.setItalic(v != 0); }},
    {6102, Kind::Boolean, nullptr,
     [](const Font& f) { return int(f.strikeOut()); }, [](Font& f, int v) { f.setStrikeOut(v != 0); }},
    {6103, Kind::Constant, &kColorGroup,
     [](const Font& f) { return int(f.color()); },
     [](Font& f, int v) { f.setColor(static_cast<libxl::Color>(v)); }},
    {6104, Kind::Boolean, nullptr,
     [](const Font& f) { return int(f.bold()); }, [](Font& f, int v) { f.setBold(v != 0); }},
    {6105, Kind::Constant, &kScriptGroup,
     [](const Font& f) { return int(f.script()); },
     [](Font& f, int v) { f.setScript(static_cast<libxl::Script>(v)); }},
    {6106, Kind::Constant, &kUnderlineGroup,
     [](const Font& f) { return int(f.underline()); },
     [](Font& f, int v) { f.setUnderline(static_cast<libxl::Underline>(v)); }},
    {6107, Kind::Name, nullptr, nullptr, nullptr},
};
// clang-format on

static_assert(std::size(kProperties) == kFontPropertyCount, "one row per property");

const FontProperty* findProperty(qlong id) {
    if (id < 6100 || id > 6107) return nullptr;
    return &kProperties[id - 6100];
}

}  // namespace

qlong NVObjFont::readProperty(tThreadData* td, qlong id) {
    const FontProperty* property = findProperty(id);
    if (!property) return 1;

    switch (property->kind) {
        case Kind::Boolean:
            ZuvanTools::addBoolResult(td, property->get(*font) != 0);
            break;
        case Kind::Integer:
            ZuvanTools::addIntResult(td, property->get(*font));
            break;
        case Kind::Constant:
            PropertyFrame::addConstantResult(td, *property->group, property->get(*font));
            break;
        case Kind::Name:
            ZuvanTools::addTextResult(td, font->name());
            break;
    }
    return 1;
}

qlong NVObjFont::assignProperty(tThreadData*, qlong id, const EXTfldval& value) {
    const FontProperty* property = findProperty(id);
    if (!property) return 1;

    switch (property->kind) {
        case Kind::Boolean: {
            const int wanted = ZuvanTools::getBoolFromEXTFldVal(value) ? 1 : 0;
            if (wanted != property->get(*font)) property->set(*font, wanted);
            break;
        }
        case Kind::Integer: {
            const int wanted = ZuvanTools::getIntFromEXTFldVal(value);
            if (wanted != property->get(*font)) property->set(*font, wanted);
            break;
        }
        case Kind::Constant: {
            int wanted = 0;
            if (PropertyFrame::kitValueOf(value, *property->group, wanted) && wanted != property->get(*font))
                property->set(*font, wanted);
            break;
        }
        case Kind::Name:
            return assignName(value);
    }
    return 1;
}

// Names compare exactly, case included. A font whose kit reports no name
// takes the new one, answering by the kit as for any other name. A name with
// a NUL character cannot cross as a C string whole, so it is refused rather
// than cut short.
qlong NVObjFont::assignName(const EXTfldval& value) {
    const std::wstring wanted = ZuvanTools::getWStringFromEXTFldVal(value);
    const wchar_t* current = font->name();
    if (current && wanted == current) return 1;
    if (!ZuvanTools::fitsCString(wanted)) {
        answerNulRefused(book, "font name");
        return 0;
    }
    return font->setName(wanted.c_str()) ? 1 : 0;
}
