// The book: sheets, formats, fonts, custom number formats, pictures, defined
// names and the error text, for both book types. The type sets the limits;
// the codec for file I/O is the one the book was created with.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "formula/check_cache.h"
#include "libxl.h"
#include "model/codec_table.h"
#include "model/font_impl.h"
#include "model/format_impl.h"
#include "model/model_types.h"
#include "model/sheet_impl.h"
#include "model/string_pool.h"

namespace kit::model {

// A name is either a range on a sheet, or any other formula kept as its text.
struct DefinedName {
    std::wstring name;
    const SheetImpl* scope = nullptr;  // null: the workbook
    SheetImpl* sheet = nullptr;        // the sheet the range lies on; null for a formula
    CellRange range;
    bool hidden = false;
    std::wstring formula;  // the text of a name that is no range
};

struct PictureEntry {
    libxl::PictureType type = libxl::PICTURETYPE_ERROR;
    std::vector<char> data;
    int width = 0, height = 0;
};

class BookImpl final : public libxl::Book {
public:
    BookImpl(bool xlsx, const CodecTable& codec);
    ~BookImpl() override;

    // ---- files
    bool load(const wchar_t* filename, const wchar_t* tempFile = 0) override;
    bool save(const wchar_t* filename, bool useTempFile = false) override;
    bool loadRaw(const char* data, unsigned size, int sheetIndex = -1, int firstRow = -1,
                 int lastRow = -1) override;
    bool saveRaw(const char** data, unsigned* size) override;
    bool loadInfo(const wchar_t* filename) override;
    bool loadInfoRaw(const char* data, unsigned size) override;

    // ---- sheets
    libxl::Sheet* addSheet(const wchar_t* name, libxl::Sheet* initSheet = 0) override;
    libxl::Sheet* getSheet(int index) const override;
    const wchar_t* getSheetName(int index) const override;
    bool delSheet(int index) override;
    int sheetCount() const override;
    int activeSheet() const override;
    bool setActiveSheet(int index) override;

    // ---- formats and fonts
    libxl::Format* addFormat(libxl::Format* initFormat = 0) override;
    libxl::Font* addFont(libxl::Font* initFont = 0) override;
    libxl::Format* format(int index) const override;
    int formatSize() const override;
    libxl::Font* font(int index) const override;
    int fontSize() const override;
    int addCustomNumFormat(const wchar_t* customNumFormat) override;
    const wchar_t* customNumFormat(int fmt) const override;
    int customNumFormatSize() const override;
    int customNumFormatId(int index) const override;
    const wchar_t* defaultFont(int* fontSize) const override;
    void setDefaultFont(const wchar_t* fontName, int fontSize) override;

    // ---- pictures
    int addPicture(const wchar_t* filename) override;
    int addPicture2(const char* data, unsigned size) override;
    int pictureSize() const override;
    libxl::PictureType getPicture(int index, const char** data, unsigned* size) const override;
    bool pictureDimensions(int index, int* width, int* height) const override;

    // ---- defined names (book_names.cpp)
    int definedNameSize() const override;
    const wchar_t* definedName(int index, const wchar_t** formula = 0, int* scopeId = 0,
                               bool* hidden = 0) override;
    bool setDefinedName(const wchar_t* name, const wchar_t* formula, int scopeId = libxl::SCOPE_WORKBOOK,
                        bool hidden = false) override;
    bool delDefinedName(const wchar_t* name, int scopeId = libxl::SCOPE_WORKBOOK) override;

    // ---- values
    double datePack(int year, int month, int day, int hour = 0, int min = 0, int sec = 0,
                    int msec = 0) const override;
    bool dateUnpack(double value, int* year, int* month, int* day, int* hour = 0, int* min = 0, int* sec = 0,
                    int* msec = 0) const override;
    bool isDate1904() const override;
    void setDate1904(bool date1904 = true) override;
    libxl::Color colorPack(int red, int green, int blue) const override;
    void colorUnpack(libxl::Color color, int* red, int* green, int* blue) const override;
    bool rgbMode() const override;
    void setRgbMode(bool rgbMode = true) override;

    // ---- lifetime
    bool ownsSheet(const libxl::Sheet* sheet) const override;
    bool ownsFormat(const libxl::Format* format) const override;
    bool ownsFont(const libxl::Font* font) const override;
    bool isXlsx() const override { return xlsx_; }
    const char* errorMessage() const override { return message_; }
    void release() override;

    // ---- for sheets, formats and fonts of this book
    const Limits& limits() const { return limits_; }
    // Refusals record their reason and answer false. A literal reason is kept
    // by pointer, so that the common refusals and every success (two per
    // cell written or read) never copy text.
    bool fail(const std::string& reason) const;
    bool fail(const char* literalReason) const;
    bool ok() const {
        message_ = kOkMessage;
        return true;
    }
    StringPool& pool() { return *pool_; }
    const StringPool& pool() const { return *pool_; }
    // Formula texts are checked through it, so that a sheet's many formulas
    // of one shape are parsed once.
    formula::CheckCache& formulaChecks() { return formulaChecks_; }
    FormatImpl* formatAt(FormatIndex index) const;
    // Whether the format shows a calendar day (not a time alone).
    bool showsDay(FormatIndex index) const;
    // The index of a live format of this book; false with a reason otherwise.
    bool formatIndexOf(const libxl::Format* format, FormatIndex& index) const;
    bool isLiveFont(const libxl::Font* font) const { return live_.count(font) > 0; }
    int sheetIndexOf(const SheetImpl* sheet) const;
    SheetImpl* sheetAt(int index) const;
    const std::wstring* customFormatText(int id) const;
    const PictureEntry* pictureAt(int index) const;
    const std::vector<DefinedName>& names() const { return names_; }
    // Adds the name, or replaces the one of the same name and scope.
    void putName(DefinedName name);
    // Removes the name of that scope (ignoring case); false when there is none.
    bool dropName(std::wstring_view name, const SheetImpl* scope);
    // Removes the names for which erase answers true; erase may change the
    // ranges of those it keeps.
    void eraseNamesIf(const std::function<bool(DefinedName&)>& erase);
    // Names holding a formula follow a change of the cells or sheets they
    // name: rewrite answers true with the new text when a formula changes.
    void rewriteNameFormulas(const std::function<bool(const std::wstring&, std::wstring&)>& rewrite);
    // A successful save or copy that left something out: true, with the notice as the message.
    bool okWithNotice(const std::string& notice) const;
    // Whether another sheet than except already has this name (ignoring case).
    bool sheetNameTaken(const std::wstring& name, const SheetImpl* except) const;
    // The sheet of this name (ignoring case); null when there is none.
    SheetImpl* sheetNamed(std::wstring_view name) const;
    // Keeps the name index in step when a sheet of this book is renamed.
    void sheetRenamed(const std::wstring& from, const std::wstring& to);
    // This book's copy of a font of any book: the same object for one of
    // ours, else an equal font of ours or a new copy.
    FontImpl* adoptFont(const FontImpl* font);
    // Whether this book type can hold pictures of the type (xls: no GIF, no TIFF).
    bool canStore(libxl::PictureType type) const;

private:
    void reset();  // discard everything and start as a new book
    // The bodies of load and loadInfo, and of loadRaw and loadInfoRaw.
    bool loadFile(const wchar_t* filename, bool namesOnly);
    bool loadImage(const char* data, unsigned size, bool namesOnly, int sheetIndex, int firstRow,
                   int lastRow);
    // A load that ran out of memory leaves the book empty, as any failed load.
    bool failForLackOfMemoryToLoad();
    static constexpr const char* kNoMemoryToSave = "not enough memory to save the file";
    bool readImage(const unsigned char* data, std::size_t size, int sheetIndex, int firstRow, int lastRow);
    bool readNames(const unsigned char* data, std::size_t size);
    bool failToRead(const unsigned char* data, std::size_t size, const std::string& codecError);
    bool writeImage(std::vector<unsigned char>& out, std::string& notice);
    // Sets the print settings a built-in print name stands for; false when the
    // name is none or its formula does not fit them (the setting then clears,
    // as the name replaces it).
    bool setPrintName(const std::wstring& name, const std::wstring& formula, SheetImpl* scope);
    FormatImpl* newFormat(const FormatData& data);
    FontImpl* newFont(const FontData& data);
    int storePicture(const char* data, std::size_t size);
    // Sheet copies (book_sheet_copy.cpp).
    bool canCopy(const SheetImpl* source) const;
    // Empty when every text a sheet of another book brings fits this book's
    // limits; else the reason naming the first that does not
    // (book_sheet_copy_texts.cpp).
    std::string copyTextReason(const SheetImpl& source) const;
    // Empty when every date a sheet of another book shows has its day in this
    // book's date system; else the reason naming the first that has none
    // (book_sheet_copy_dates.cpp).
    std::string copyDateReason(const SheetImpl& source) const;
    // Whether a name of source's book comes along with a copy of source:
    // one local to it, unless its range lies on another sheet.
    static bool comesWithCopy(const DefinedName& name, const SheetImpl& source) {
        return name.scope == &source && (!name.sheet || name.sheet == &source);
    }
    // Fills copy from source; answers the notice naming what the copy leaves
    // out (column settings past this book's last column), empty for none.
    std::string copySheet(const SheetImpl& source, SheetImpl& copy);
    // addSheet's work once the name is checked: all of it or, when memory
    // runs out part way, none of it.
    libxl::Sheet* addSheetCopying(const std::wstring& name, const SheetImpl* source);
    std::vector<FormatIndex> formatMapFor(const SheetImpl& source);

    bool xlsx_;
    const CodecTable& codec_;
    Limits limits_;
    static constexpr const char* kOkMessage = "ok";
    mutable const char* message_ = kOkMessage;  // a literal, or error_'s text
    mutable std::string error_;
    std::unique_ptr<StringPool> pool_;
    formula::CheckCache formulaChecks_;
    std::vector<std::unique_ptr<SheetImpl>> sheets_;
    // Each sheet by its case-folded name (no two sheets share one), and each
    // sheet's place in sheets_: finding a sheet by name or a sheet's index
    // costs the same for the ten-thousandth sheet of a file as for the first.
    std::unordered_map<std::wstring, SheetImpl*> sheetNames_;
    std::unordered_map<const SheetImpl*, int> sheetPlaces_;
    void appendSheet(std::unique_ptr<SheetImpl>& sheet);
    std::vector<std::unique_ptr<FormatImpl>> formats_;
    std::vector<std::unique_ptr<FontImpl>> fonts_;
    std::unordered_set<const void*> live_;
    std::vector<std::pair<int, std::wstring>> customFormats_;
    // Each custom format's id by its text: adding the ten-thousandth format
    // of a file costs no comparison with every other.
    std::unordered_map<std::wstring, int> customFormatIds_;
    std::vector<PictureEntry> pictures_;
    std::vector<DefinedName> names_;
    // Where each name stands in names_, by its case-folded name and scope: a
    // file of thousands of names loads without comparing each new name with
    // every other.
    struct NameKey {
        std::wstring folded;
        const SheetImpl* scope;
        bool operator==(const NameKey& o) const { return scope == o.scope && folded == o.folded; }
    };
    struct NameKeyHash {
        std::size_t operator()(const NameKey& k) const {
            return std::hash<std::wstring>()(k.folded) ^ (std::hash<const void*>()(k.scope) * 31);
        }
    };
    std::unordered_map<NameKey, std::size_t, NameKeyHash> namePlaces_;
    void placeNamesFrom(std::size_t first);
    std::wstring nameFormula_;  // the text definedName last handed out for a range
    int activeSheet_ = 0;
    bool date1904_ = false;
    bool rgbMode_ = false;
    std::vector<unsigned char> rawImage_;

    // Removed objects stay allocated until release, so stale pointers held
    // by callers never dangle.
    std::vector<std::unique_ptr<SheetImpl>> deadSheets_;
    std::vector<std::unique_ptr<FormatImpl>> deadFormats_;
    std::vector<std::unique_ptr<FontImpl>> deadFonts_;
    std::vector<std::unique_ptr<StringPool>> deadPools_;
};

// Here, not in the sheet's header: it needs the whole book, and sheets call
// it once per cell written or read.
inline bool SheetImpl::ok() const {
    return book_->ok();
}

}  // namespace kit::model
