/*
 * Setters of a book's font. Each first asks writable whether the font is still the book's; if not,
 * the book records a failure. The setter then checks its value and stores it in data_. setSize and
 * setName report success to the book with ok() and leave data_ unchanged on bad input. The flag,
 * colour, script and underline setters store their value without reporting success.
 */
#include "model/font_impl.h"

#include <cwchar>

#include "model/book_impl.h"
#include "text/utf.h"

namespace kit::model {

// A discarded font still answers its getters, but every setter stops here with this reason.
bool FontImpl::writable() {
    if (alive_) return true;
    book_->fail("font no longer belongs to the book");
    return false;
}

void FontImpl::setSize(int size) {
    if (!writable()) return;
    // For example, 0 and 410 fail while 1 and 409 are stored.
    if (size < 1 || size > 409) {
        book_->fail("font size must be 1-409 points");
        return;
    }
    data_.size = size;
    book_->ok();
}

void FontImpl::setItalic(bool italic) {
    if (writable()) data_.italic = italic;
}

void FontImpl::setStrikeOut(bool strikeOut) {
    if (writable()) data_.strikeOut = strikeOut;
}

void FontImpl::setColor(libxl::Color color) {
    if (writable()) data_.color = static_cast<int>(color);
}

void FontImpl::setBold(bool bold) {
    if (writable()) data_.bold = bold;
}

void FontImpl::setScript(libxl::Script script) {
    if (!writable()) return;
    // Accepts any value from SCRIPT_NORMAL through SCRIPT_SUB in enum order.
    if (script < libxl::SCRIPT_NORMAL || script > libxl::SCRIPT_SUB) {
        book_->fail("unknown script value");
        return;
    }
    data_.script = script;
}

void FontImpl::setUnderline(libxl::Underline underline) {
    if (!writable()) return;
    // Only the five listed values are stored; any other value leaves the switch and fails.
    switch (underline) {
        case libxl::UNDERLINE_NONE:
        case libxl::UNDERLINE_SINGLE:
        case libxl::UNDERLINE_DOUBLE:
        case libxl::UNDERLINE_SINGLEACC:
        case libxl::UNDERLINE_DOUBLEACC:
            data_.underline = underline;
            return;
    }
    book_->fail("unknown underline value");
}

bool FontImpl::setName(const wchar_t* name) {
    if (!writable()) return false;
    // A null or empty name fails before it is measured; the result is whatever fail returns.
    if (!name || !*name) return book_->fail("font name is empty");
    std::size_t length = std::wcslen(name);
    // The limit is counted in wide characters as wcslen measures them, before validText is
    // applied.
    if (length > static_cast<std::size_t>(book_->limits().maxFontNameLength)) {
        return book_->fail("font name is longer than " + std::to_string(book_->limits().maxFontNameLength) +
                           " characters");
    }
    data_.name = validText(std::wstring_view(name, length));
    return book_->ok();
}

}  // namespace kit::model
