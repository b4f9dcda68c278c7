// A cell format of a book.
#pragma once
#include "libxl.h"

namespace kit::model {

class BookImpl;
class FontImpl;

// A format's values. A new one has no font, the general number format, general horizontal and
// bottom vertical alignment, no borders with black border colours, no fill, and is locked but not
// hidden.
struct FormatData {
    // Not owned; null until setFont or assign gives one, and font() returns it unchanged.
    FontImpl* font = nullptr;
    int numFormat = libxl::NUMFORMAT_GENERAL;
    libxl::AlignH alignH = libxl::ALIGNH_GENERAL;
    libxl::AlignV alignV = libxl::ALIGNV_BOTTOM;
    bool wrap = false;
    // setRotation keeps this at 0-180 or 255, but assign copies any value.
    int rotation = 0;
    // setIndent keeps this within 0-15 by clamping.
    int indent = 0;
    bool shrinkToFit = false;
    libxl::BorderStyle borderLeft = libxl::BORDERSTYLE_NONE;
    libxl::BorderStyle borderRight = libxl::BORDERSTYLE_NONE;
    libxl::BorderStyle borderTop = libxl::BORDERSTYLE_NONE;
    libxl::BorderStyle borderBottom = libxl::BORDERSTYLE_NONE;
    int borderLeftColor = libxl::COLOR_BLACK;
    int borderRightColor = libxl::COLOR_BLACK;
    int borderTopColor = libxl::COLOR_BLACK;
    int borderBottomColor = libxl::COLOR_BLACK;
    libxl::BorderDiagonal borderDiagonal = libxl::BORDERDIAGONAL_NONE;
    // setBorderDiagonal sets this to thin when a diagonal is chosen while it is still none.
    libxl::BorderStyle borderDiagonalStyle = libxl::BORDERSTYLE_NONE;
    int borderDiagonalColor = libxl::COLOR_BLACK;
    libxl::FillPattern fillPattern = libxl::FILLPATTERN_NONE;
    // Colours are kept as int and cast back to libxl::Color by FormatImpl::color.
    int patternForegroundColor = libxl::COLOR_DEFAULT_FOREGROUND;
    int patternBackgroundColor = libxl::COLOR_DEFAULT_BACKGROUND;
    bool locked = true;
    bool hidden = false;
};

// Wraps one FormatData for its book, together with an index and a liveness flag. Getters read
// data_ directly, and the setters are defined beside the class.
class FormatImpl final : public libxl::Format {
public:
    FormatImpl(BookImpl* book, const FormatData& data) : book_(book), data_(data) {}

    const FormatData& data() const { return data_; }
    // Replaces all values at once, with none of the setters' checks and no report to the book.
    void assign(const FormatData& data) { data_ = data; }
    BookImpl* book() const { return book_; }
    // Only clears alive_: the getters keep answering, while the setters then refuse.
    void discard() { alive_ = false; }
    bool alive() const { return alive_; }
    // Set only through setIndex and 0 until then; nothing in this class reads it besides index().
    unsigned index() const { return index_; }
    void setIndex(unsigned index) { index_ = index; }

    libxl::Font* font() const override;
    bool setFont(libxl::Font* font) override;
    int numFormat() const override { return data_.numFormat; }
    void setNumFormat(int numFormat) override;
    libxl::AlignH alignH() const override { return data_.alignH; }
    void setAlignH(libxl::AlignH align) override;
    libxl::AlignV alignV() const override { return data_.alignV; }
    void setAlignV(libxl::AlignV align) override;
    bool wrap() const override { return data_.wrap; }
    void setWrap(bool wrap) override;
    int rotation() const override { return data_.rotation; }
    bool setRotation(int rotation) override;
    int indent() const override { return data_.indent; }
    void setIndent(int indent) override;
    bool shrinkToFit() const override { return data_.shrinkToFit; }
    void setShrinkToFit(bool shrink) override;

    void setBorder(libxl::BorderStyle style) override;
    void setBorderColor(libxl::Color color) override;
    libxl::BorderStyle borderLeft() const override { return data_.borderLeft; }
    void setBorderLeft(libxl::BorderStyle style) override;
    libxl::BorderStyle borderRight() const override { return data_.borderRight; }
    void setBorderRight(libxl::BorderStyle style) override;
    libxl::BorderStyle borderTop() const override { return data_.borderTop; }
    void setBorderTop(libxl::BorderStyle style) override;
    libxl::BorderStyle borderBottom() const override { return data_.borderBottom; }
    void setBorderBottom(libxl::BorderStyle style) override;
    libxl::Color borderLeftColor() const override { return color(data_.borderLeftColor); }
    void setBorderLeftColor(libxl::Color color) override;
    libxl::Color borderRightColor() const override { return color(data_.borderRightColor); }
    void setBorderRightColor(libxl::Color color) override;
    libxl::Color borderTopColor() const override { return color(data_.borderTopColor); }
    void setBorderTopColor(libxl::Color color) override;
    libxl::Color borderBottomColor() const override { return color(data_.borderBottomColor); }
    void setBorderBottomColor(libxl::Color color) override;
    libxl::BorderDiagonal borderDiagonal() const override { return data_.borderDiagonal; }
    void setBorderDiagonal(libxl::BorderDiagonal border) override;
    libxl::BorderStyle borderDiagonalStyle() const override { return data_.borderDiagonalStyle; }
    void setBorderDiagonalStyle(libxl::BorderStyle style) override;
    libxl::Color borderDiagonalColor() const override { return color(data_.borderDiagonalColor); }
    void setBorderDiagonalColor(libxl::Color color) override;
    libxl::FillPattern fillPattern() const override { return data_.fillPattern; }
    void setFillPattern(libxl::FillPattern pattern) override;
    libxl::Color patternForegroundColor() const override { return color(data_.patternForegroundColor); }
    void setPatternForegroundColor(libxl::Color color) override;
    libxl::Color patternBackgroundColor() const override { return color(data_.patternBackgroundColor); }
    void setPatternBackgroundColor(libxl::Color color) override;
    bool locked() const override { return data_.locked; }
    void setLocked(bool locked) override;
    bool hidden() const override { return data_.hidden; }
    void setHidden(bool hidden) override;

    ~FormatImpl() override = default;

private:
    // Casts a stored int back to a Color with no range check.
    static libxl::Color color(int value) { return static_cast<libxl::Color>(value); }
    // Only reports alive_. Unlike FontImpl::writable, it tells the book nothing, so setters that
    // use it do nothing on a discarded format and leave no failure reason.
    bool writable() const { return alive_; }

    BookImpl* book_;
    FormatData data_;
    unsigned index_ = 0;
    // Starts true and is cleared only by discard; nothing shown sets it back.
    bool alive_ = true;
};

}  // namespace kit::model
