/*
 * Setters of a book's cell format. Each one checks alive_ before storing into data_. Enum values
 * outside the span from their first to last constant are dropped silently. setFont, setRotation
 * and setNumFormat report to the book through fail and ok. setIndent clamps instead of refusing.
 * setBorder and setBorderColor set all four sides at once, and setBorderDiagonal gives a chosen
 * diagonal a thin line when it has no style yet.
 */
#include "model/format_impl.h"

#include "model/book_impl.h"

namespace kit::model {

namespace {
// Accepts any value from BORDERSTYLE_NONE through BORDERSTYLE_SLANTDASHDOT in enum order.
bool validBorder(libxl::BorderStyle s) {
    return s >= libxl::BORDERSTYLE_NONE && s <= libxl::BORDERSTYLE_SLANTDASHDOT;
}
}  // namespace

// Returns the stored FontImpl as the interface type; it is null while no font has been set or
// assigned.
libxl::Font* FormatImpl::font() const {
    return data_.font;
}

bool FormatImpl::setFont(libxl::Font* font) {
    if (!alive_) return book_->fail("format no longer belongs to the book");
    // A null font fails before the book is asked. The book must list the font as live, so a font
    // from another book, or a discarded one, is refused.
    if (!font || !book_->isLiveFont(font)) return book_->fail("font does not belong to this book");
    data_.font = static_cast<FontImpl*>(font);
    return book_->ok();
}

void FormatImpl::setNumFormat(int numFormat) {
    // writable only reads alive_, so on a discarded format this setter returns with no failure
    // reason, while setFont and setRotation report one.
    if (!writable()) return;
    // Ids below 164 are built in (some only in certain locales); files use them all.
    bool builtIn = numFormat >= 0 && numFormat < kFirstCustomNumFormat;
    // For example, 14 is taken as built in. An id of 164 or more is taken only when the book
    // already holds a custom format text for it, and a negative id always fails.
    if (!builtIn && !book_->customFormatText(numFormat)) {
        book_->fail("unknown number format id " + std::to_string(numFormat));
        return;
    }
    data_.numFormat = numFormat;
    book_->ok();
}

void FormatImpl::setAlignH(libxl::AlignH align) {
    // An alignment out of range is ignored, with no failure report.
    if (writable() && align >= libxl::ALIGNH_GENERAL && align <= libxl::ALIGNH_DISTRIBUTED)
        data_.alignH = align;
}

void FormatImpl::setAlignV(libxl::AlignV align) {
    if (writable() && align >= libxl::ALIGNV_TOP && align <= libxl::ALIGNV_DISTRIBUTED) data_.alignV = align;
}

void FormatImpl::setWrap(bool wrap) {
    if (writable()) data_.wrap = wrap;
}

bool FormatImpl::setRotation(int rotation) {
    if (!alive_) return book_->fail("format no longer belongs to the book");
    // For example, 0, 180 and 255 are stored, while -1 and 181 fail.
    if ((rotation < 0 || rotation > 180) && rotation != 255) {
        return book_->fail("rotation must be 0-180 or 255");
    }
    data_.rotation = rotation;
    return book_->ok();
}

void FormatImpl::setIndent(int indent) {
    // Clamped into 0-15: -3 becomes 0 and 20 becomes 15.
    if (writable()) data_.indent = indent < 0 ? 0 : (indent > 15 ? 15 : indent);
}

void FormatImpl::setShrinkToFit(bool shrink) {
    if (writable()) data_.shrinkToFit = shrink;
}

void FormatImpl::setBorder(libxl::BorderStyle style) {
    // An invalid style leaves all four sides as they were.
    if (!writable() || !validBorder(style)) return;
    data_.borderLeft = data_.borderRight = data_.borderTop = data_.borderBottom = style;
}

void FormatImpl::setBorderColor(libxl::Color color) {
    if (!writable()) return;
    // The same colour goes to all four sides, stored as an int without any range check.
    data_.borderLeftColor = data_.borderRightColor = data_.borderTopColor = data_.borderBottomColor =
        static_cast<int>(color);
}

void FormatImpl::setBorderLeft(libxl::BorderStyle style) {
    if (writable() && validBorder(style)) data_.borderLeft = style;
}
void FormatImpl::setBorderRight(libxl::BorderStyle style) {
    if (writable() && validBorder(style)) data_.borderRight = style;
}
void FormatImpl::setBorderTop(libxl::BorderStyle style) {
    if (writable() && validBorder(style)) data_.borderTop = style;
}
void FormatImpl::setBorderBottom(libxl::BorderStyle style) {
    if (writable() && validBorder(style)) data_.borderBottom = style;
}
void FormatImpl::setBorderLeftColor(libxl::Color color) {
    if (writable()) data_.borderLeftColor = static_cast<int>(color);
}
void FormatImpl::setBorderRightColor(libxl::Color color) {
    if (writable()) data_.borderRightColor = static_cast<int>(color);
}
void FormatImpl::setBorderTopColor(libxl::Color color) {
    if (writable()) data_.borderTopColor = static_cast<int>(color);
}
void FormatImpl::setBorderBottomColor(libxl::Color color) {
    if (writable()) data_.borderBottomColor = static_cast<int>(color);
}
void FormatImpl::setBorderDiagonal(libxl::BorderDiagonal border) {
    // Values outside BORDERDIAGONAL_NONE through BORDERDIAGONAL_BOTH are ignored. A later
    // setBorderDiagonalStyle can still change the thin style given here.
    if (writable() && border >= libxl::BORDERDIAGONAL_NONE && border <= libxl::BORDERDIAGONAL_BOTH) {
        data_.borderDiagonal = border;
        // A diagonal without a style draws nothing: it gets a thin line, as
        // spreadsheet programs give one when a person picks a diagonal.
        if (border != libxl::BORDERDIAGONAL_NONE && data_.borderDiagonalStyle == libxl::BORDERSTYLE_NONE)
            data_.borderDiagonalStyle = libxl::BORDERSTYLE_THIN;
    }
}
void FormatImpl::setBorderDiagonalStyle(libxl::BorderStyle style) {
    if (writable() && validBorder(style)) data_.borderDiagonalStyle = style;
}
void FormatImpl::setBorderDiagonalColor(libxl::Color color) {
    if (writable()) data_.borderDiagonalColor = static_cast<int>(color);
}
void FormatImpl::setFillPattern(libxl::FillPattern pattern) {
    // A pattern outside FILLPATTERN_NONE through FILLPATTERN_GRAY6P25 is ignored.
    if (writable() && pattern >= libxl::FILLPATTERN_NONE && pattern <= libxl::FILLPATTERN_GRAY6P25) {
        data_.fillPattern = pattern;
    }
}
void FormatImpl::setPatternForegroundColor(libxl::Color color) {
    if (writable()) data_.patternForegroundColor = static_cast<int>(color);
}
void FormatImpl::setPatternBackgroundColor(libxl::Color color) {
    if (writable()) data_.patternBackgroundColor = static_cast<int>(color);
}
void FormatImpl::setLocked(bool locked) {
    if (writable()) data_.locked = locked;
}
void FormatImpl::setHidden(bool hidden) {
    if (writable()) data_.hidden = hidden;
}

}  // namespace kit::model
