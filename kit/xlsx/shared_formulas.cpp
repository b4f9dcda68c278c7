#include "shared_formulas.h"

#include "../formula/formula_check.h"

namespace kit::xlsx {

void SharedFormulas::define(long index, int row, int col, const std::wstring& text) {
    if (text.empty()) return;
    Master& master = formulas_[index];
    master.row = row;
    master.col = col;
    // A master past the formula limit is none its cells could keep: they
    // keep their values, as the master does.
    master.tokenizes = text.size() <= formula::kMaxFormulaChars && master.pieces.build(text);
}

std::size_t SharedFormulas::textAt(long index, int row, int col, std::wstring& out) const {
    out.clear();
    auto found = formulas_.find(index);
    if (found == formulas_.end() || !found->second.tokenizes) return 0;
    const Master& master = found->second;
    master.pieces.shifted(row - master.row, col - master.col, out, formula::kMaxFormulaChars);
    return out.empty() ? formula::kMaxFormulaChars : out.size();
}

}  // namespace kit::xlsx
