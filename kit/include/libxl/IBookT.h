// A workbook. Made by xlCreateBookW (xls) or xlCreateXMLBookW (xlsx) and
// freed by release(). Sheets, formats and fonts belong to it. A failed
// operation answers false / null / -1 / 0 and leaves its reason in
// errorMessage(); indexes are 0-based. Text lengths are in characters; an
// xls book, whose file stores UTF-16, counts a character past U+FFFF as two
// against every length limit, and refuses what its file could not hold whole.
#pragma once
#include "IFontT.h"
#include "IFormatT.h"
#include "ISheetT.h"
#include "enums.h"

namespace libxl {

template <class TCHAR>
class IBookT {
public:
    // ---- files ---------------------------------------------------------------
    // Loads, saves, pictures and sheet copies, which take memory in proportion
    // to a file or a book, answer running out of it as a failure ("not enough
    // memory to load the file", ...) and never throw: a failed load leaves the
    // book empty, the others leave it as it was.
    // Reads a file of the book's own type (xls or xlsx; the type is not
    // guessed from the content). A failed load leaves the book empty (one
    // default format and font, no sheets) and usable. tempFile is accepted
    // for compatibility and ignored.
    virtual bool load(const TCHAR* filename, const TCHAR* tempFile = 0) = 0;
    // Writes to a temporary file beside the target, then renames it: a failed
    // save never leaves a damaged file in place of a good one. A save that
    // succeeds but leaves out what the file type cannot hold says what in
    // errorMessage() instead of "ok".
    virtual bool save(const TCHAR* filename, bool useTempFile = false) = 0;
    // Reads an image held in memory. sheetIndex >= 0 reads that sheet only;
    // firstRow and lastRow (inclusive) limit the rows read; -1: no limit.
    virtual bool loadRaw(const char* data, unsigned size, int sheetIndex = -1, int firstRow = -1,
                         int lastRow = -1) = 0;
    // The image stays owned by the book until the next saveRaw or release.
    virtual bool saveRaw(const char** data, unsigned* size) = 0;
    // Discards the book's content and reads only the sheet names of the file
    // (sheets come back empty; a name that clashes gets " (2)" appended).
    virtual bool loadInfo(const TCHAR* filename) = 0;
    virtual bool loadInfoRaw(const char* data, unsigned size) = 0;

    // ---- sheets --------------------------------------------------------------
    // A new sheet at the end, or a copy of initSheet (of this or another book;
    // formats carried over). Names: 1-31 characters, none of []:*?/\,
    // unique ignoring case. Null on failure.
    virtual ISheetT<TCHAR>* addSheet(const TCHAR* name, ISheetT<TCHAR>* initSheet = 0) = 0;
    virtual ISheetT<TCHAR>* getSheet(int index) const = 0;
    virtual const TCHAR* getSheetName(int index) const = 0;
    // The sheet's names go with it, and references to it in other sheets'
    // formulas become #REF!.
    virtual bool delSheet(int index) = 0;
    virtual int sheetCount() const = 0;
    // The sheet shown when the file is opened.
    virtual int activeSheet() const = 0;
    virtual bool setActiveSheet(int index) = 0;

    // ---- formats and fonts ---------------------------------------------------
    // A new format (font) with the defaults, or a copy of initFormat (initFont),
    // which may belong to another book.
    virtual IFormatT<TCHAR>* addFormat(IFormatT<TCHAR>* initFormat = 0) = 0;
    virtual IFontT<TCHAR>* addFont(IFontT<TCHAR>* initFont = 0) = 0;
    // Format 0 and font 0 are the book's defaults.
    virtual IFormatT<TCHAR>* format(int index) const = 0;
    virtual int formatSize() const = 0;
    virtual IFontT<TCHAR>* font(int index) const = 0;
    virtual int fontSize() const = 0;
    // Custom number formats get ids from 164 up; the same code gives the same
    // id. 0 on failure (empty, or longer than 255 characters).
    virtual int addCustomNumFormat(const TCHAR* customNumFormat) = 0;
    virtual const TCHAR* customNumFormat(int fmt) const = 0;  // null for an unknown id
    virtual int customNumFormatSize() const = 0;
    virtual int customNumFormatId(int index) const = 0;  // the index-th custom id; 0 when none

    // Name and size (points) of font 0. setDefaultFont refuses an empty name
    // and sizes outside 1-409 (errorMessage only: it returns nothing).
    virtual const TCHAR* defaultFont(int* fontSize) const = 0;
    virtual void setDefaultFont(const TCHAR* fontName, int fontSize) = 0;

    // ---- pictures ------------------------------------------------------------
    // PNG, JPEG, GIF, BMP (stored as DIB), WMF, EMF, TIFF recognised by
    // content; an xls book refuses GIF and TIFF. The new picture's id, or -1
    // on failure. The first picture of a book is 0.
    virtual int addPicture(const TCHAR* filename) = 0;
    virtual int addPicture2(const char* data, unsigned size) = 0;
    virtual int pictureSize() const = 0;
    // The bytes stay owned by the book; PICTURETYPE_ERROR for an unknown index.
    virtual PictureType getPicture(int index, const char** data, unsigned* size) const = 0;
    // Pixel size read from the picture's header (0 when unknown).
    virtual bool pictureDimensions(int index, int* width, int* height) const = 0;

    // ---- defined names ---------------------------------------------------------
    // Every name of the book: ranges (ISheetT::setNamedRange) and names that
    // stand for any other formula, such as a constant (0.2), a calculation
    // (Sheet1!$B$1*2) or several areas. Print areas and print titles are sheet
    // settings (ISheetT::printArea...) and are listed only when they do not fit
    // them. Built-in names go by their "_xlnm." name ("_xlnm._FilterDatabase").
    virtual int definedNameSize() const = 0;
    // The index-th name (null when out of range), with the formula it stands
    // for (without a leading "="; a range as 'Sheet'!$A$1:$B$2), its scope
    // (SCOPE_WORKBOOK or a sheet index) and whether it is hidden.
    virtual const TCHAR* definedName(int index, const TCHAR** formula = 0, int* scopeId = 0,
                                     bool* hidden = 0) = 0;
    // Defines the name, or redefines the name of that scope (names ignore case).
    // A formula that is one absolute area on a sheet of the book makes a named
    // range of that sheet. The text is kept as given, unchecked: files hold
    // names the kit cannot parse (references to other workbooks, #REF!). An xls
    // save leaves out a name whose formula the file cannot express and says so
    // in errorMessage() while the save succeeds.
    virtual bool setDefinedName(const TCHAR* name, const TCHAR* formula, int scopeId = SCOPE_WORKBOOK,
                                bool hidden = false) = 0;
    virtual bool delDefinedName(const TCHAR* name, int scopeId = SCOPE_WORKBOOK) = 0;

    // ---- values ----------------------------------------------------------------
    // Serial dates in the book's date system (1900 with its leap-year quirk,
    // or 1904); a time alone gives a serial below 1. Months and days outside
    // their range carry over. dateUnpack is false for a negative serial or
    // one after 9999-12-31; below 1 it gives a time alone in the 1900 system
    // and 1904-01-01 with that time in the 1904 system.
    virtual double datePack(int year, int month, int day, int hour = 0, int min = 0, int sec = 0,
                            int msec = 0) const = 0;
    virtual bool dateUnpack(double value, int* year, int* month, int* day, int* hour = 0, int* min = 0,
                            int* sec = 0, int* msec = 0) const = 0;
    virtual bool isDate1904() const = 0;
    virtual void setDate1904(bool date1904 = true) = 0;
    // Colours are palette indexes (Color) unless rgbMode is on: then colorPack
    // makes a colour from 0-255 components, and loading an xlsx file gives
    // RGB colours too. An xls file holds palette indexes only: saving one
    // turns each RGB colour into the nearest colour of the default palette.
    // colorUnpack also answers the RGB of a palette index. load keeps the mode.
    virtual Color colorPack(int red, int green, int blue) const = 0;
    virtual void colorUnpack(Color color, int* red, int* green, int* blue) const = 0;
    virtual bool rgbMode() const = 0;
    virtual void setRgbMode(bool rgbMode = true) = 0;

    // ---- lifetime --------------------------------------------------------------
    // Whether the object is still part of this book: false once its sheet was
    // deleted or the book's content was discarded by load or loadInfo.
    virtual bool ownsSheet(const ISheetT<TCHAR>* sheet) const = 0;
    virtual bool ownsFormat(const IFormatT<TCHAR>* format) const = 0;
    virtual bool ownsFont(const IFontT<TCHAR>* font) const = 0;

    virtual bool isXlsx() const = 0;
    // UTF-8; "ok" after success, or what a successful save left out.
    virtual const char* errorMessage() const = 0;
    virtual void release() = 0;

protected:
    virtual ~IBookT() = default;
};

}  // namespace libxl
