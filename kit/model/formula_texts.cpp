#include "model/formula_texts.h"

#include "text/utf.h"

namespace kit::model {

const wchar_t* FormulaTexts::store(std::wstring_view text) {
    if (repairText(text, repaired_)) text = repaired_;
    if (text == last_) return last_.data();
    last_ = std::wstring_view(arena_.store(text), text.size());
    return last_.data();
}

}  // namespace kit::model
