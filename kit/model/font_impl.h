// A font of a book.
#pragma once
#include <string>

#include "libxl.h"

namespace kit::model {

class BookImpl;

// A font's values. A new one is 11-point, black and named Calibri, with no bold, italic,
// strike-out, script or underline. operator== compares all eight fields, the name included.
struct FontData {
    int size = 11;
    bool italic = false;
    bool strikeOut = false;
    // Kept as int; FontImpl::color casts it back to libxl::Color unchecked.
    int color = libxl::COLOR_BLACK;
    bool bold = false;
    libxl::Script script = libxl::SCRIPT_NORMAL;
    libxl::Underline underline = libxl::UNDERLINE_NONE;
    std::wstring name = L"Calibri";

    bool operator==(const FontData& o) const {
        return size == o.size && italic == o.italic && strikeOut == o.strikeOut && color == o.color &&
               bold == o.bold && script == o.script && underline == o.underline && name == o.name;
    }
};

// Wraps one FontData for its book. The defaulted destructor leaves book_ alone, and getters read
// data_ directly.
class FontImpl final : public libxl::Font {
public:
    FontImpl(BookImpl* book, const FontData& data) : book_(book), data_(data) {}

    const FontData& data() const { return data_; }
    // Replaces all values at once, with none of the range checks or book reporting the setters do.
    void assign(const FontData& data) { data_ = data; }
    BookImpl* book() const { return book_; }
    // Only clears alive_: data stays readable, while every setter then fails through writable.
    void discard() { alive_ = false; }
    bool alive() const { return alive_; }

    int size() const override { return data_.size; }
    void setSize(int size) override;
    bool italic() const override { return data_.italic; }
    void setItalic(bool italic) override;
    bool strikeOut() const override { return data_.strikeOut; }
    void setStrikeOut(bool strikeOut) override;
    libxl::Color color() const override { return static_cast<libxl::Color>(data_.color); }
    void setColor(libxl::Color color) override;
    bool bold() const override { return data_.bold; }
    void setBold(bool bold) override;
    libxl::Script script() const override { return data_.script; }
    void setScript(libxl::Script script) override;
    libxl::Underline underline() const override { return data_.underline; }
    void setUnderline(libxl::Underline underline) override;
    const wchar_t* name() const override { return data_.name.c_str(); }
    bool setName(const wchar_t* name) override;

    ~FontImpl() override = default;

private:
    bool writable();

    BookImpl* book_;
    FontData data_;
    // Starts true and is cleared only by discard; nothing shown sets it back.
    bool alive_ = true;
};

}  // namespace kit::model
