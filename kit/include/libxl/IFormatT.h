// A cell format of a book (number format, font, alignment, borders, fill,
// protection). Owned by its book; never deleted by callers. A void setter
// given a value outside its enumeration leaves the format as it was.
// Colours: a palette index, or in RGB mode a value made by
// IBookT::colorPack.
#pragma once
#include "IFontT.h"
#include "enums.h"

namespace libxl {

template <class TCHAR>
class IFormatT {
public:
    virtual IFontT<TCHAR>* font() const = 0;
    // Only a font of the same book is taken; otherwise false.
    virtual bool setFont(IFontT<TCHAR>* font) = 0;

    // A built-in id (below 164; NumFormat names the common ones) or a custom
    // id from IBookT::addCustomNumFormat; an unknown custom id is refused
    // (errorMessage).
    virtual int numFormat() const = 0;
    virtual void setNumFormat(int numFormat) = 0;

    virtual AlignH alignH() const = 0;
    virtual void setAlignH(AlignH align) = 0;
    virtual AlignV alignV() const = 0;
    virtual void setAlignV(AlignV align) = 0;
    virtual bool wrap() const = 0;
    virtual void setWrap(bool wrap) = 0;
    // Degrees: 0-90 counter-clockwise, 91-180 clockwise (90 + degrees), 255
    // vertical text; other values are refused (false).
    virtual int rotation() const = 0;
    virtual bool setRotation(int rotation) = 0;
    virtual int indent() const = 0;
    virtual void setIndent(int indent) = 0;  // levels, 0-15; values outside are clamped
    virtual bool shrinkToFit() const = 0;
    virtual void setShrinkToFit(bool shrink) = 0;

    // The four outer borders at once. Borders are none and black by default.
    virtual void setBorder(BorderStyle style = BORDERSTYLE_THIN) = 0;
    virtual void setBorderColor(Color color) = 0;

    virtual BorderStyle borderLeft() const = 0;
    virtual void setBorderLeft(BorderStyle style = BORDERSTYLE_THIN) = 0;
    virtual BorderStyle borderRight() const = 0;
    virtual void setBorderRight(BorderStyle style = BORDERSTYLE_THIN) = 0;
    virtual BorderStyle borderTop() const = 0;
    virtual void setBorderTop(BorderStyle style = BORDERSTYLE_THIN) = 0;
    virtual BorderStyle borderBottom() const = 0;
    virtual void setBorderBottom(BorderStyle style = BORDERSTYLE_THIN) = 0;

    virtual Color borderLeftColor() const = 0;
    virtual void setBorderLeftColor(Color color) = 0;
    virtual Color borderRightColor() const = 0;
    virtual void setBorderRightColor(Color color) = 0;
    virtual Color borderTopColor() const = 0;
    virtual void setBorderTopColor(Color color) = 0;
    virtual Color borderBottomColor() const = 0;
    virtual void setBorderBottomColor(Color color) = 0;

    // Which diagonals are drawn; their style and colour are shared.
    virtual BorderDiagonal borderDiagonal() const = 0;
    // A direction set while the diagonal style is none makes the style thin.
    virtual void setBorderDiagonal(BorderDiagonal border) = 0;
    virtual BorderStyle borderDiagonalStyle() const = 0;
    virtual void setBorderDiagonalStyle(BorderStyle style) = 0;
    virtual Color borderDiagonalColor() const = 0;
    virtual void setBorderDiagonalColor(Color color) = 0;

    // A solid fill shows the foreground colour; patterns draw the foreground
    // over the background.
    virtual FillPattern fillPattern() const = 0;
    virtual void setFillPattern(FillPattern pattern) = 0;
    virtual Color patternForegroundColor() const = 0;
    virtual void setPatternForegroundColor(Color color) = 0;
    virtual Color patternBackgroundColor() const = 0;
    virtual void setPatternBackgroundColor(Color color) = 0;

    // Take effect only on a protected sheet: locked cells refuse edits
    // (the default), hidden cells hide their formulas.
    virtual bool locked() const = 0;
    virtual void setLocked(bool locked) = 0;
    virtual bool hidden() const = 0;
    virtual void setHidden(bool hidden) = 0;

protected:
    virtual ~IFormatT() = default;
};

}  // namespace libxl
