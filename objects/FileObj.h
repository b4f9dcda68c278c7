// The workbook object (class 1002): one kit book of type xls or xlsx with its
// number-format manager. Everything a script obtains from a workbook shares
// that book; the column, date and cell-value conversions here are shared by
// the worksheet and cell objects too.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "BookObject.h"
#include "NumFormatMgr.h"

class EXTfldval;
class EXTqlist;
class strxxx;

const qlong kWorkbookMethodCount = 20;
const qlong kWorkbookParamCount = 31;
const qlong kWorkbookPropertyCount = 8;

ZXL_EXPORT const ECOmethodEvent cWorkbookMethodsTable[kWorkbookMethodCount];
ZXL_EXPORT const ECOparam cWorkbookMethodsParamsTable[kWorkbookParamCount];
ZXL_EXPORT const ECOproperty cWorkbookPropertyTable[kWorkbookPropertyCount];

// The kind of a serial date, as the built-in number format that shows it.
enum XLDateFormat : int {
    XLDATE_DATE = 14,      // date
    XLDATE_TIME = 18,      // time of day without seconds
    XLDATE_TIME_SEC = 19,  // time of day with seconds
    XLDATE_DATETIME = 22,  // date and time
};

// A host date as a serial date of a book.
struct SerialDate {
    XLDateFormat kind = XLDATE_DATE;  // the built-in number format that shows it
    double serial = 0;
    bool hasDate = false;  // the host date's date part was taken
    bool hasTime = false;  // its time part was taken
    // False when the book's date system cannot hold the date part: before
    // its first day (1900-01-01 or 1904-01-01) or after 9999-12-31.
    bool inBook = true;
    // Why a part taken is no day of the calendar or no time of day (then
    // serial means nothing); empty when every part taken is one.
    std::string invalid;
};

// What a date cell shows of its serial: the number format's parts decide a
// serial below one day, and a blank cell holds no date at all.
enum class DateCellShows { Date, TimeOnly, Nothing };

// Appends a list column typed after a sample value (Character columns get
// the host's largest length); answers what the list answers.
qlong addColForValue(EXTqlist& list, const EXTfldval& sample, const std::u32string& name);

class NVObjWorkbook : public BookObject<NVObjWorkbook> {
public:
    static const qshort objResourceId = 1002;
    static const qshort kBookTypeXls = 10;
    static const qshort kBookTypeXlsx = 11;
    static constexpr DescriptorTables kDescriptors = {cWorkbookMethodsTable, kWorkbookMethodCount,
                                                      cWorkbookPropertyTable, kWorkbookPropertyCount};

    NVObjWorkbook(objinst* instance, ZuvanTools::tThreadData* td);

    using NVObjBase::copy;
    qlong canAssignProperty(ZuvanTools::tThreadData* td, qlong propId) override;
    std::string translateObjectError(qlong code) override;
    // Shares the other's book and manager and takes its book type.
    virtual void copy(NVObjWorkbook* other);

    // A new empty book of bookType and its manager replace the current pair.
    void initialize();
    void setDependencies(NumFormatMgrHandle mgr, BookHandle bookHandle);
    bool checkDependencies() const { return static_cast<bool>(book); }

    NumFormatMgrHandle getNumFormatMgr() const { return numFormatMgr; }
    qshort getBookType() const { return bookType; }

    // ---- column letters (1 "A", 26 "Z", 27 "AA", 702 "ZZ", 703 "AAA" ... 16384 "XFD") ----
    // Empty for numbers below 1 or beyond the last column of either format.
    static std::wstring getColName(qlong colNumber);
    // The value becomes the column's letters as Character text.
    static void getColNameForColNumber(EXTfldval& value, qlong colNumber);
    // One or two capital letters; 0 for any other text.
    static qlong getColNumberForColName(const EXTfldval& value);
    // A script's column argument: Character by its letters, Integer as is,
    // any other type -1. Callers refuse every result below 1.
    static qlong getColNumber(const EXTfldval& value);

    // ---- dates ----------------------------------------------------------------------
    // A host date as a serial date of the book, with the kind that shows it.
    static SerialDate getDateForEXTFldVal(const EXTfldval& value, const BookHandle& bookHandle);
    // The value becomes the host date of a serial date of the book, read as
    // the cell shows it.
    static void getEXTFldValForDate(EXTfldval& value, const BookHandle& bookHandle, double serial,
                                    DateCellShows shows = DateCellShows::Date);

    // ---- one cell as a host value (1-based row and column) ----------------------------------
    bool readValueFromSheet(EXTfldval& value, libxl::ISheetT<wchar_t>* sheet, qlong row, qshort col);

private:
    friend class BookObject<NVObjWorkbook>;
    qlong callMethod(ZuvanTools::tThreadData* td);
    qlong readProperty(ZuvanTools::tThreadData* td, qlong id);
    qlong assignProperty(ZuvanTools::tThreadData* td, qlong id, const EXTfldval& value);

    // book lifecycle
    qlong methodInitialize(ZuvanTools::tThreadData* td, qshort paramCount);
    qlong methodLoad(ZuvanTools::tThreadData* td, qshort paramCount);
    qlong methodSave(ZuvanTools::tThreadData* td, qshort paramCount);
    qlong methodLoadRaw(ZuvanTools::tThreadData* td, qshort paramCount);
    qlong methodSaveRaw(ZuvanTools::tThreadData* td, qshort paramCount);
    // sheets
    qlong methodAddSheet(ZuvanTools::tThreadData* td, qshort paramCount);
    qlong methodGetSheet(ZuvanTools::tThreadData* td, qshort paramCount);
    qlong methodDelSheet(ZuvanTools::tThreadData* td, qshort paramCount);
    // formats, fonts, number formats
    qlong methodAddFormat(ZuvanTools::tThreadData* td, qshort paramCount);
    qlong methodAddFont(ZuvanTools::tThreadData* td, qshort paramCount);
    qlong methodAddCustomNumFormat(ZuvanTools::tThreadData* td, qshort paramCount);
    qlong methodCustomNumFormat(ZuvanTools::tThreadData* td, qshort paramCount);
    qlong methodFormat(ZuvanTools::tThreadData* td, qshort paramCount);
    qlong methodFont(ZuvanTools::tThreadData* td, qshort paramCount);
    // pictures
    qlong methodAddPicture(ZuvanTools::tThreadData* td, qshort paramCount);
    qlong methodAddPictureRaw(ZuvanTools::tThreadData* td, qshort paramCount);
    // list transfer
    qlong methodPopulateFromList(ZuvanTools::tThreadData* td, qshort paramCount);
    qlong methodExtractList(ZuvanTools::tThreadData* td, qshort paramCount);
    qlong methodGetTOC(ZuvanTools::tThreadData* td, qshort paramCount);

    // The kit's reason for its last failure (UTF-8).
    std::string kitError() const;
    // Reads parameter 1 as a 1-based sheet number of the book.
    qlong readSheetNumber(ZuvanTools::tThreadData* td, qlong& number);
    // Hands out bound child objects (the host makes the instance).
    qlong handOutSheet(ZuvanTools::tThreadData* td, libxl::ISheetT<wchar_t>* sheet);
    qlong handOutFormat(ZuvanTools::tThreadData* td, libxl::IFormatT<wchar_t>* format);
    qlong handOutFont(ZuvanTools::tThreadData* td, libxl::IFontT<wchar_t>* font);
    // The sheet $populateFromList writes, or null.
    libxl::ISheetT<wchar_t>* sheetForList(qlong index, int activeSheet);
    // The kit format for each list column (index 1 up) from $populateFromList's
    // format row, formats of other books copied into this one; a result code.
    qlong resolveColumnFormats(ZuvanTools::tThreadData* td, EXTqlist& formatRow,
                               std::vector<libxl::IFormatT<wchar_t>*>& columnFormats);

    NumFormatMgrHandle numFormatMgr;
    qshort bookType = kBookTypeXls;
};
