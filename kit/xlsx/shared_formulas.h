// The shared formulas of a worksheet part: the first cell of each (its
// master) gives the text, taken apart once into its references; every other
// cell's text is written out from those pieces, moved by the cell's
// distance from the master. A master past the formula limit is not taken
// apart, and no cell's text is written past it.
#pragma once
#include <string>
#include <unordered_map>

#include "../formula/reference_template.h"

namespace kit::xlsx {

class SharedFormulas {
public:
    bool has(long index) const { return formulas_.count(index) > 0; }
    // The master of shared formula index at (row, col); an empty text is none.
    void define(long index, int row, int col, const std::wstring& text);
    // The text of shared formula index for the cell at (row, col); empty when
    // the index has no master, its text does not tokenize, or the cell's text
    // would pass the formula limit (the work stops there). Answers the
    // characters written on the way: the text, or the limit where it stopped.
    std::size_t textAt(long index, int row, int col, std::wstring& out) const;

private:
    struct Master {
        int row = 0, col = 0;
        bool tokenizes = false;
        formula::ReferenceTemplate pieces;
    };
    std::unordered_map<long, Master> formulas_;
};

}  // namespace kit::xlsx
