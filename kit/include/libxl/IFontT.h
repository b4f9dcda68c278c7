// A font of a book. Owned by its book; never deleted by callers. A setter
// refuses a value outside its range and leaves the reason in the book's
// errorMessage(); a font no longer owned by its book takes no change.
#pragma once
#include "enums.h"

namespace libxl {

template <class TCHAR>
class IFontT {
public:
    // Points, 1-409.
    virtual int size() const = 0;
    virtual void setSize(int size) = 0;
    virtual bool italic() const = 0;
    virtual void setItalic(bool italic) = 0;
    virtual bool strikeOut() const = 0;
    virtual void setStrikeOut(bool strikeOut) = 0;
    // A palette index, or in RGB mode a value made by IBookT::colorPack.
    virtual Color color() const = 0;
    virtual void setColor(Color color) = 0;
    virtual bool bold() const = 0;
    virtual void setBold(bool bold) = 0;
    // Superscript or subscript.
    virtual Script script() const = 0;
    virtual void setScript(Script script) = 0;
    virtual Underline underline() const = 0;
    virtual void setUnderline(Underline underline) = 0;
    // Face name; never null for a font of a live book. Refuses empty names
    // and names longer than 31 characters (false, book's errorMessage).
    virtual const TCHAR* name() const = 0;
    virtual bool setName(const TCHAR* name) = 0;

protected:
    virtual ~IFontT() = default;
};

}  // namespace libxl
