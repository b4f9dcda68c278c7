/*
 * Holds the book's own state: its sheets, formats, fonts, custom number formats, date and colour
 * conversions, and checks on whether a pointer belongs to the book. reset() does not free sheets,
 * formats, fonts or the string pool. It discards them and moves them to dead lists, so pointers a
 * caller still holds point to memory that exists. It then seeds one default font and format 0 that
 * uses it, so fonts_.front() and formats_[0] always exist. Sheets are tracked three ways that must
 * stay in step: sheets_ for order, sheetNames_ by folded name, and sheetPlaces_ from sheet to
 * index. live_ records every object handed out, so foreign or retired pointers can be refused.
 */
#include "model/book_impl.h"

#include <algorithm>
#include <cwchar>

#include "model/color_code.h"
#include "model/date_serial.h"
#include "model/name_rules.h"
#include "model/out_of_memory.h"
#include "model/text_limits.h"
#include "text/utf.h"

namespace kit::model {

namespace {

// xlsx books start with Calibri 11 and xls books with Arial 10; after each reset this becomes font
// 0.
FontData defaultFontData(bool xlsx) {
    FontData font;
    font.name = xlsx ? L"Calibri" : L"Arial";
    font.size = xlsx ? 11 : 10;
    return font;
}

// Callers of defaultFont, dateUnpack and colorUnpack may pass null for any part they do not want.
template <class T>
void setIf(T* out, T value) {
    if (out) *out = value;
}

}  // namespace

// reset() runs here as well as before each load, so even a new empty book has its default font and
// format.
BookImpl::BookImpl(bool xlsx, const CodecTable& codec)
    : xlsx_(xlsx), codec_(codec), limits_(xlsx ? kXlsxLimits : kXlsLimits) {
    reset();
}

BookImpl::~BookImpl() = default;

// The book deletes itself; the caller's pointer is dangling afterwards.
void BookImpl::release() {
    delete this;
}

// The reason is copied into error_ so that message_ points at storage that lasts until the next
// failure with a built string.
bool BookImpl::fail(const std::string& reason) const {
    error_ = reason;
    message_ = error_.c_str();
    return false;
}

// message_ points straight at the literal, which therefore must have static lifetime; null becomes
// "unknown error".
bool BookImpl::fail(const char* literalReason) const {
    message_ = literalReason ? literalReason : "unknown error";
    return false;
}

void BookImpl::reset() {
    for (auto& sheet : sheets_) {
        sheet->discard();
        deadSheets_.push_back(std::move(sheet));
    }
    for (auto& format : formats_) {
        format->discard();
        deadFormats_.push_back(std::move(format));
    }
    for (auto& font : fonts_) {
        font->discard();
        deadFonts_.push_back(std::move(font));
    }
    sheets_.clear();
    sheetNames_.clear();
    sheetPlaces_.clear();
    formats_.clear();
    fonts_.clear();
    live_.clear();
    // The old pool is kept rather than freed, so strings already handed out from it stay readable.
    if (pool_) deadPools_.push_back(std::move(pool_));
    pool_ = std::make_unique<StringPool>();
    customFormats_.clear();
    customFormatIds_.clear();
    pictures_.clear();
    names_.clear();
    namePlaces_.clear();
    activeSheet_ = 0;
    date1904_ = false;
    // rgbMode_ is how the caller wants colours, not content: it survives, so
    // a reader fills the book in the mode set before the load.

    FontImpl* font = newFont(defaultFontData(xlsx_));
    FormatData format;
    format.font = font;
    newFormat(format);
}

// ---- sheets ----------------------------------------------------------------

libxl::Sheet* BookImpl::addSheet(const wchar_t* name, libxl::Sheet* initSheet) {
    if (!name) return fail("sheet name is missing"), nullptr;
    std::wstring text = validText(name);
    std::string reason = checkSheetName(text, limits_);
    if (!reason.empty()) return fail(reason), nullptr;
    // Names are compared folded, so a name that differs only as folding allows still counts as
    // taken.
    if (sheetNameTaken(text, nullptr)) return fail("a sheet with this name already exists"), nullptr;
    const SheetImpl* source = nullptr;
    if (initSheet) {
        // A sheet of another implementation casts to null, and canCopy decides on that and sets
        // the reason.
        source = dynamic_cast<const SheetImpl*>(initSheet);
        if (!canCopy(source)) return nullptr;
    }
    return unlessOutOfMemory([&] { return addSheetCopying(text, source); },
                             [this] { return fail("not enough memory to add the sheet"), nullptr; });
}

libxl::Sheet* BookImpl::addSheetCopying(const std::wstring& name, const SheetImpl* source) {
    auto sheet = std::make_unique<SheetImpl>(this, name);
    SheetImpl* result = sheet.get();
    // Pictures added during the copy lie past this count, so the catch block can cut exactly
    // those.
    const std::size_t picturesBefore = pictures_.size();
    std::string notice;
    try {
        if (source) notice = copySheet(*source, *sheet);
        appendSheet(sheet);
    } catch (...) {
        // Nothing may name the sheet that is not added; the formats and
        // fonts a copy added stay, unused.
        result->discard();
        // A failed copy may already have added defined names scoped to, or pointing at, the new
        // sheet; they are removed before the error is rethrown.
        eraseNamesIf([result](DefinedName& n) { return n.scope == result || n.sheet == result; });
        pictures_.erase(pictures_.begin() + static_cast<std::ptrdiff_t>(picturesBefore), pictures_.end());
        throw;
    }
    // A copy may report what it left out, and that becomes the success notice.
    okWithNotice(notice);
    return result;
}

void BookImpl::appendSheet(std::unique_ptr<SheetImpl>& sheet) {
    // All or nothing: what is entered is taken back when memory runs out part way.
    SheetImpl* added = sheet.get();
    // With room reserved up front, the final push_back cannot throw, so the undo paths only need
    // to cover the two map inserts.
    sheets_.reserve(sheets_.size() + 1);
    live_.insert(static_cast<const libxl::Sheet*>(added));
    try {
        // If the folded name is already in the map, emplace inserts nothing and named.second is
        // false. The inner catch then leaves the other sheet's entry alone.
        auto named = sheetNames_.emplace(foldedName(added->nameText()), added);
        try {
            // The index stored is sheets_.size() before the push, which is the place the sheet is
            // about to take.
            sheetPlaces_.emplace(added, static_cast<int>(sheets_.size()));
        } catch (...) {
            if (named.second) sheetNames_.erase(named.first);
            throw;
        }
    } catch (...) {
        live_.erase(static_cast<const libxl::Sheet*>(added));
        throw;
    }
    sheets_.push_back(std::move(sheet));  // room reserved: it cannot fail
}

libxl::Sheet* BookImpl::getSheet(int index) const {
    SheetImpl* sheet = sheetAt(index);
    if (!sheet) return fail("sheet index out of range"), nullptr;
    return sheet;
}

SheetImpl* BookImpl::sheetAt(int index) const {
    if (index < 0 || index >= static_cast<int>(sheets_.size())) return nullptr;
    return sheets_[static_cast<std::size_t>(index)].get();
}

const wchar_t* BookImpl::getSheetName(int index) const {
    SheetImpl* sheet = sheetAt(index);
    if (!sheet) return fail("sheet index out of range"), nullptr;
    return sheet->nameText().c_str();
}

bool BookImpl::delSheet(int index) {
    SheetImpl* sheet = sheetAt(index);
    if (!sheet) return fail("sheet index out of range");
    sheet->followSheetName(sheet->nameText(), std::wstring());
    // Names that point at or are scoped to the sheet go first, while it is still a live sheet.
    eraseNamesIf([&](const DefinedName& n) { return n.sheet == sheet || n.scope == sheet; });
    live_.erase(static_cast<const libxl::Sheet*>(sheet));
    sheetNames_.erase(foldedName(sheet->nameText()));
    sheetPlaces_.erase(sheet);
    sheet->discard();
    // The sheet is moved to deadSheets_, not freed, so a caller's pointer stays valid; alive()
    // reports it as gone.
    deadSheets_.push_back(std::move(sheets_[static_cast<std::size_t>(index)]));
    sheets_.erase(sheets_.begin() + index);
    // Every later sheet shifts down one. For example, deleting index 1 of four sheets moves the
    // sheets at 2 and 3 to 1 and 2.
    for (std::size_t i = static_cast<std::size_t>(index); i < sheets_.size(); ++i)
        sheetPlaces_[sheets_[i].get()] = static_cast<int>(i);
    // Worked cases with three sheets: active 2 and delete 2 gives 1; active 2 and delete 0 gives
    // 1; active 0 and delete 1 leaves 0. When the last sheet is deleted, the active index becomes
    // 0.
    if (activeSheet_ >= static_cast<int>(sheets_.size())) {
        activeSheet_ = sheets_.empty() ? 0 : static_cast<int>(sheets_.size()) - 1;
    } else if (activeSheet_ > index) {
        --activeSheet_;
    }
    return ok();
}

int BookImpl::sheetCount() const {
    return static_cast<int>(sheets_.size());
}

int BookImpl::activeSheet() const {
    return activeSheet_;
}

bool BookImpl::setActiveSheet(int index) {
    if (!sheetAt(index)) return fail("sheet index out of range");
    activeSheet_ = index;
    return ok();
}

int BookImpl::sheetIndexOf(const SheetImpl* sheet) const {
    auto found = sheetPlaces_.find(sheet);
    return found == sheetPlaces_.end() ? -1 : found->second;
}

// With except set, a sheet being renamed does not clash with its own entry, for example when only
// the case of its name changes.
bool BookImpl::sheetNameTaken(const std::wstring& name, const SheetImpl* except) const {
    const SheetImpl* holder = sheetNamed(name);
    return holder && holder != except;
}

SheetImpl* BookImpl::sheetNamed(std::wstring_view name) const {
    auto found = sheetNames_.find(foldedName(name));
    return found == sheetNames_.end() ? nullptr : found->second;
}

// The map is rekeyed only; a from-name that is not present is ignored, and the sheet's own name is
// not touched here.
void BookImpl::sheetRenamed(const std::wstring& from, const std::wstring& to) {
    auto found = sheetNames_.find(foldedName(from));
    if (found == sheetNames_.end()) return;
    SheetImpl* sheet = found->second;
    sheetNames_.erase(found);
    sheetNames_.emplace(foldedName(to), sheet);
}

// ---- formats and fonts -------------------------------------------------------

FormatImpl* BookImpl::newFormat(const FormatData& data) {
    auto format = std::make_unique<FormatImpl>(this, data);
    // The index is the format's position in formats_, which formatIndexOf later hands back as its
    // FormatIndex.
    format->setIndex(static_cast<unsigned>(formats_.size()));
    FormatImpl* result = format.get();
    live_.insert(static_cast<const libxl::Format*>(result));
    formats_.push_back(std::move(format));
    return result;
}

FontImpl* BookImpl::newFont(const FontData& data) {
    auto font = std::make_unique<FontImpl>(this, data);
    FontImpl* result = font.get();
    live_.insert(static_cast<const libxl::Font*>(result));
    fonts_.push_back(std::move(font));
    return result;
}

// Null gives the default font, and a living font of this book is used as it is. A font from
// another book reuses the first of ours with equal data, by linear scan, or else a copy is added.
FontImpl* BookImpl::adoptFont(const FontImpl* font) {
    if (!font) return fonts_.front().get();
    if (font->book() == this && font->alive()) return const_cast<FontImpl*>(font);
    for (auto& ours : fonts_) {
        if (ours->data() == font->data()) return ours.get();
    }
    return newFont(font->data());
}

libxl::Format* BookImpl::addFormat(libxl::Format* initFormat) {
    FormatData data;
    // A format made without a source starts on the default font.
    data.font = fonts_.front().get();
    if (initFormat) {
        auto* source = dynamic_cast<FormatImpl*>(initFormat);
        if (!source || !source->alive())
            return fail("the format to copy no longer belongs to its book"), nullptr;
        data = source->data();
        // Custom number format ids belong to each book, so a foreign format's code is registered
        // again here under this book's own id.
        if (source->book() != this) {
            // A code this book refuses refuses the copy: General in its place
            // would change how the values show. Nothing is added before.
            if (data.numFormat >= kFirstCustomNumFormat) {
                const std::wstring* code = source->book()->customFormatText(data.numFormat);
                // An id the source book does not know becomes 0 without failing. Only a known code
                // that this book refuses stops the copy, with addCustomNumFormat's reason.
                data.numFormat = code ? addCustomNumFormat(code->c_str()) : 0;
                if (code && !data.numFormat) return nullptr;
            }
            data.font = adoptFont(static_cast<const FontImpl*>(source->data().font));
        }
    }
    FormatImpl* format = newFormat(data);
    ok();
    return format;
}

libxl::Font* BookImpl::addFont(libxl::Font* initFont) {
    FontData data = fonts_.front()->data();
    if (initFont) {
        auto* source = dynamic_cast<FontImpl*>(initFont);
        if (!source || !source->alive())
            return fail("the font to copy no longer belongs to its book"), nullptr;
        data = source->data();
    }
    FontImpl* font = newFont(data);
    ok();
    return font;
}

libxl::Format* BookImpl::format(int index) const {
    if (index < 0 || index >= static_cast<int>(formats_.size()))
        return fail("format index out of range"), nullptr;
    return formats_[static_cast<std::size_t>(index)].get();
}

int BookImpl::formatSize() const {
    return static_cast<int>(formats_.size());
}

libxl::Font* BookImpl::font(int index) const {
    if (index < 0 || index >= static_cast<int>(fonts_.size()))
        return fail("font index out of range"), nullptr;
    return fonts_[static_cast<std::size_t>(index)].get();
}

int BookImpl::fontSize() const {
    return static_cast<int>(fonts_.size());
}

FormatImpl* BookImpl::formatAt(FormatIndex index) const {
    return index < formats_.size() ? formats_[index].get() : nullptr;
}

bool BookImpl::formatIndexOf(const libxl::Format* format, FormatIndex& index) const {
    // The live_ check comes before the static_cast, so only this book's own formats are ever cast.
    if (!live_.count(format)) return fail("format does not belong to this book");
    index = static_cast<const FormatImpl*>(format)->index();
    return true;
}

int BookImpl::addCustomNumFormat(const wchar_t* customNumFormat) {
    if (!customNumFormat || !*customNumFormat) return fail("number format is empty"), 0;
    std::wstring code = validText(customNumFormat);
    std::string tooLong = lengthReason(code, "number format", limits_.maxNumFormatLength, limits_);
    if (!tooLong.empty()) return fail(tooLong), 0;
    // Each new id is one more than the last; the first is kFirstCustomNumFormat. A repeated code
    // returns its existing id and uses no new number.
    const int next = customFormats_.empty() ? kFirstCustomNumFormat : customFormats_.back().first + 1;
    const auto [known, added] = customFormatIds_.emplace(code, next);
    if (!added) return ok(), known->second;
    customFormats_.emplace_back(next, std::move(code));
    ok();
    return next;
}

const std::wstring* BookImpl::customFormatText(int id) const {
    // Ids are handed out consecutively, so the id gives the position.
    long at = static_cast<long>(id) - kFirstCustomNumFormat;
    if (at < 0 || at >= static_cast<long>(customFormats_.size())) return nullptr;
    const auto& [known, text] = customFormats_[static_cast<std::size_t>(at)];
    // The id check rejects a position that holds some other id.
    return known == id ? &text : nullptr;
}

const wchar_t* BookImpl::customNumFormat(int fmt) const {
    const std::wstring* text = customFormatText(fmt);
    if (!text) return fail("unknown custom number format id"), nullptr;
    return text->c_str();
}

int BookImpl::customNumFormatSize() const {
    return static_cast<int>(customFormats_.size());
}

int BookImpl::customNumFormatId(int index) const {
    // An index out of range returns 0 without setting a failure message.
    if (index < 0 || index >= static_cast<int>(customFormats_.size())) return 0;
    return customFormats_[static_cast<std::size_t>(index)].first;
}

const wchar_t* BookImpl::defaultFont(int* fontSize) const {
    const FontData& font = fonts_.front()->data();
    setIf(fontSize, font.size);
    return font.name.c_str();
}

void BookImpl::setDefaultFont(const wchar_t* fontName, int fontSize) {
    FontImpl* font = fonts_.front().get();
    if (!fontName || !*fontName) {
        fail("font name is empty");
        return;
    }
    // Sizes are accepted only from 1 to 409 points; an empty name or bad size leaves the default
    // font unchanged.
    if (fontSize < 1 || fontSize > 409) {
        fail("font size must be 1-409 points");
        return;
    }
    // If setName fails, it has already set the reason, and the size is left unchanged.
    if (!font->setName(fontName)) return;
    font->setSize(fontSize);
}

// ---- values ----------------------------------------------------------------

double BookImpl::datePack(int year, int month, int day, int hour, int min, int sec, int msec) const {
    // date1904_ selects the epoch, so the same date packs to different serials in a 1900 book and
    // a 1904 book.
    return packDate(DateParts{year, month, day, hour, min, sec, msec}, date1904_);
}

bool BookImpl::dateUnpack(double value, int* year, int* month, int* day, int* hour, int* min, int* sec,
                          int* msec) const {
    DateParts p;
    // The value is read in this book's own date system; a serial it cannot place fails with
    // nothing written to the outputs.
    if (!unpackDate(value, date1904_, p)) return fail("not a date serial of this book's date system");
    setIf(year, p.year);
    setIf(month, p.month);
    setIf(day, p.day);
    setIf(hour, p.hour);
    setIf(min, p.minute);
    setIf(sec, p.second);
    setIf(msec, p.msec);
    return ok();
}

bool BookImpl::isDate1904() const {
    return date1904_;
}
void BookImpl::setDate1904(bool date1904) {
    date1904_ = date1904;
}

libxl::Color BookImpl::colorPack(int red, int green, int blue) const {
    return static_cast<libxl::Color>(packRgbColor(red, green, blue));
}

void BookImpl::colorUnpack(libxl::Color color, int* red, int* green, int* blue) const {
    // The colour comes back as 0xRRGGBB. For example, 0x336699 splits into red 51, green 102 and
    // blue 153.
    std::uint32_t rgb = paletteRgb(static_cast<int>(color));
    setIf(red, static_cast<int>((rgb >> 16) & 0xFF));
    setIf(green, static_cast<int>((rgb >> 8) & 0xFF));
    setIf(blue, static_cast<int>(rgb & 0xFF));
}

bool BookImpl::rgbMode() const {
    return rgbMode_;
}
void BookImpl::setRgbMode(bool rgbMode) {
    rgbMode_ = rgbMode;
}

// ---- lifetime ----------------------------------------------------------------

bool BookImpl::ownsSheet(const libxl::Sheet* sheet) const {
    // Null is refused here before the lookup; otherwise ownership is a pure lookup in live_, which
    // holds only objects the book has not retired.
    return sheet && live_.count(sheet) > 0;
}
bool BookImpl::ownsFormat(const libxl::Format* format) const {
    return format && live_.count(format) > 0;
}
bool BookImpl::ownsFont(const libxl::Font* font) const {
    return font && live_.count(font) > 0;
}

}  // namespace kit::model
