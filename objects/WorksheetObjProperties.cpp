// The worksheet's 24 properties: each reads the kit sheet's own setting and
// assigns through its setter only when the value changes.
#include "Constants.h"
#include "WorksheetObj.h"
#include "ZuvanTools.h"

using ZuvanTools::tThreadData;

namespace {

// The assignable ids must stay contiguous from kGroupSummaryBelow to kProtect, since
// canAssignProperty tests that range; the four row and column bounds below it are read-only.
enum WorksheetProperty : qlong {
    kFirstRow = 3500,
    kLastRow = 3501,
    kFirstCol = 3502,
    kLastCol = 3503,
    kGroupSummaryBelow = 3504,
    kGroupSummaryRight = 3505,
    kPaper = 3506,
    kDisplayGridlines = 3507,
    kPrintGridlines = 3508,
    kZoom = 3509,
    kPrintZoom = 3510,
    kLandscape = 3511,
    kHeader = 3512,
    kHeaderMargin = 3513,
    kFooter = 3514,
    kFooterMargin = 3515,
    kHCenter = 3516,
    kVCenter = 3517,
    kMarginLeft = 3518,
    kMarginRight = 3519,
    kMarginTop = 3520,
    kMarginBottom = 3521,
    kPrintRowCol = 3522,
    kProtect = 3523,
};

// Host paper value n is resource 23049 + n: host 1 is 23050, and 42 values reach 23091.
const qlong kPaperFirstRes = 23050;
const qlong kPaperLastRes = 23091;

using Sheet = libxl::ISheetT<wchar_t>;

// A Boolean property: its getter and setter on the sheet.
struct FlagProperty {
    qlong id;
    bool (Sheet::*get)() const;
    // A null setter marks a flag whose kit setter takes more than one bool; assignProperty sends
    // it through setProtectFlag.
    void (Sheet::*set)(bool);
};

// Protection turned on or off with no password and the kit's default protection options.
void setProtectFlag(Sheet* sheet, bool on) {
    sheet->setProtect(on, nullptr, libxl::PROT_DEFAULT);
}

// kProtect sits last with no setter, which assignProperty relies on to pick setProtectFlag.
const FlagProperty kFlagProperties[] = {
    {kGroupSummaryBelow, &Sheet::groupSummaryBelow, &Sheet::setGroupSummaryBelow},
    {kGroupSummaryRight, &Sheet::groupSummaryRight, &Sheet::setGroupSummaryRight},
    {kDisplayGridlines, &Sheet::displayGridlines, &Sheet::setDisplayGridlines},
    {kPrintGridlines, &Sheet::printGridlines, &Sheet::setPrintGridlines},
    {kLandscape, &Sheet::landscape, &Sheet::setLandscape},
    {kHCenter, &Sheet::hCenter, &Sheet::setHCenter},
    {kVCenter, &Sheet::vCenter, &Sheet::setVCenter},
    {kPrintRowCol, &Sheet::printRowCol, &Sheet::setPrintRowCol},
    {kProtect, &Sheet::protect, nullptr},
};

// Zoom values pass between script and kit as plain ints, with no range check here.
struct IntProperty {
    qlong id;
    int (Sheet::*get)() const;
    void (Sheet::*set)(int);
};

const IntProperty kIntProperties[] = {
    {kZoom, &Sheet::zoom, &Sheet::setZoom},
    {kPrintZoom, &Sheet::printZoom, &Sheet::setPrintZoom},
};

struct MarginProperty {
    qlong id;
    double (Sheet::*get)() const;
    void (Sheet::*set)(double);
};

const MarginProperty kMarginProperties[] = {
    {kMarginLeft, &Sheet::marginLeft, &Sheet::setMarginLeft},
    {kMarginRight, &Sheet::marginRight, &Sheet::setMarginRight},
    {kMarginTop, &Sheet::marginTop, &Sheet::setMarginTop},
    {kMarginBottom, &Sheet::marginBottom, &Sheet::setMarginBottom},
};

// The header or footer: its text, its margin and the setter of both.
struct PageTextProperty {
    // Two property ids share one row, because the kit's setter writes the text and its margin
    // together.
    qlong textId;
    qlong marginId;
    const wchar_t* (Sheet::*text)();
    double (Sheet::*margin)() const;
    bool (Sheet::*set)(const wchar_t*, double);
    // Used as the parameter name when a text cannot reach the kit.
    const char* name;
};

const PageTextProperty kPageTextProperties[] = {
    {kHeader, kHeaderMargin, &Sheet::header, &Sheet::headerMargin, &Sheet::setHeader, "header"},
    {kFooter, kFooterMargin, &Sheet::footer, &Sheet::footerMargin, &Sheet::setFooter, "footer"},
};

template <class Row, std::size_t N>
const Row* findById(const Row (&rows)[N], qlong id) {
    for (const Row& row : rows) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

// isMargin is only written on a match, so callers set it to false first.
const PageTextProperty* findPageText(qlong id, bool& isMargin) {
    for (const PageTextProperty& row : kPageTextProperties) {
        if (row.textId == id || row.marginId == id) {
            isMargin = row.marginId == id;
            return &row;
        }
    }
    return nullptr;
}

std::wstring textOrEmpty(const wchar_t* text) {
    // A null text from the kit becomes empty, so it can be compared and passed back to the setter.
    return text ? std::wstring(text) : std::wstring();
}

// A NaN on either side counts as a change.
bool sameNumber(double a, double b) {
    // Exact comparison: 0.75 against 0.7500001 counts as a change and calls the setter.
    return a == b;
}

}  // namespace

qlong NVObjWorksheet::canAssignProperty(tThreadData*, qlong propId) {
    // Ids 3504 to 3523 answer 1; 3500 to 3503 (first and last row and column) and any other id
    // answer 0.
    return propId >= kGroupSummaryBelow && propId <= kProtect ? 1 : 0;
}

qlong NVObjWorksheet::readProperty(tThreadData* td, qlong id) {
    EXTfldval result;
    bool isMargin = false;
    // The four bounds are read as kit 0-based numbers; default covers kLastCol because the range
    // test already limits id to these four.
    if (id >= kFirstRow && id <= kLastCol) {
        int value = 0;
        switch (id) {
            case kFirstRow:
                value = sheet->firstRow();
                break;
            case kLastRow:
                value = sheet->lastRow();
                break;
            case kFirstCol:
                value = sheet->firstCol();
                break;
            default:
                value = sheet->lastCol();
                break;
        }
        // A kit firstRow of 0 reads as 1 in script.
        ZuvanTools::getEXTFldValFromInt(result, value + 1);
    } else if (const FlagProperty* flag = findById(kFlagProperties, id)) {
        ZuvanTools::getEXTFldValFromBool(result, (sheet->*flag->get)());
    } else if (const IntProperty* integer = findById(kIntProperties, id)) {
        ZuvanTools::getEXTFldValFromInt(result, (sheet->*integer->get)());
    } else if (const MarginProperty* margin = findById(kMarginProperties, id)) {
        ZuvanTools::getEXTFldValFromDouble(result, (sheet->*margin->get)());
    } else if (const PageTextProperty* page = findPageText(id, isMargin)) {
        if (isMargin) {
            ZuvanTools::getEXTFldValFromDouble(result, (sheet->*page->margin)());
        } else {
            ZuvanTools::getEXTFldValFromWChar(result, (sheet->*page->text)());
        }
    } else if (id == kPaper) {
        // A paper size the group cannot name reads as an empty value rather
        // than as a constant of no group.
        int host = LibXLConstants::getZuvanPaperConstant(sheet->paper());
        // A host value of 0 or below leaves the result empty, and that empty value is still added
        // below. Host 3 names resource 23052.
        if (host > 0)
            ZuvanTools::getEXTFldValFromConstant(result, kPaperFirstRes - 1 + host,
                                                 ZuvanTools::kConstantPrefixResId);
    } else {
        // An id no table holds adds no result, yet answers 1 like a handled id.
        return 1;
    }
    ZuvanTools::addResult(td, result);
    return 1;
}

qlong NVObjWorksheet::assignProperty(tThreadData*, qlong id, const EXTfldval& value) {
    bool isMargin = false;
    if (const FlagProperty* flag = findById(kFlagProperties, id)) {
        // The setter is only called when the value differs from the sheet's current setting.
        bool on = ZuvanTools::getBoolFromEXTFldVal(value);
        if (on != (sheet->*flag->get)()) {
            if (flag->set) {
                (sheet->*flag->set)(on);
            } else {
                setProtectFlag(sheet, on);
            }
        }
    } else if (const IntProperty* integer = findById(kIntProperties, id)) {
        // No range check here: any int differing from the current zoom is handed to the kit.
        int n = ZuvanTools::getIntFromEXTFldVal(value);
        if (n != (sheet->*integer->get)()) (sheet->*integer->set)(n);
    } else if (const MarginProperty* margin = findById(kMarginProperties, id)) {
        double m = ZuvanTools::getDoubleFromEXTFldVal(value);
        if (!sameNumber(m, (sheet->*margin->get)())) (sheet->*margin->set)(m);
    } else if (const PageTextProperty* page = findPageText(id, isMargin)) {
        // Both current values are fetched because the setter rewrites text and margin together and
        // one of them must stay as it is.
        std::wstring current = textOrEmpty((sheet->*page->text)());
        double currentMargin = (sheet->*page->margin)();
        if (isMargin) {
            double m = ZuvanTools::getDoubleFromEXTFldVal(value);
            // Setting a header margin of 0.5 passes the current header text back unchanged
            // alongside it.
            if (!sameNumber(m, currentMargin)) (sheet->*page->set)(current.c_str(), m);
        } else {
            // A text that cannot reach the kit whole leaves the old one.
            std::wstring text;
            if (!ZuvanTools::getKitTextFromEXTFldVal(value, text))
                answerNulRefused(book, page->name);
            else if (text != current)
                (sheet->*page->set)(text.c_str(), currentMargin);
        }
    } else if (id == kPaper) {
        // The code treats -1 as no usable value; otherwise the host value must be valid and differ
        // from the current paper before the kit is asked.
        qlong host = ZuvanTools::getIntFromEXTFldVal(value, kPaperFirstRes, kPaperLastRes);
        if (host != -1 && LibXLConstants::isValidPaper(host) &&
            host != LibXLConstants::getZuvanPaperConstant(sheet->paper())) {
            // The host value is converted to the kit's paper constant before it is set.
            sheet->setPaper(LibXLConstants::getPaperConstant(host));
        }
    }
    // Every assignment answers 1, whether it changed the sheet, changed nothing or met an unknown
    // id.
    return 1;
}
