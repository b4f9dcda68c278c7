// Formula text taken apart once into its A1 references and the runs of text
// between them, so that a shared formula's text for each of its cells is
// written out from the pieces rather than scanned again, and so that texts
// differing only in where their references point are known to be alike.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "cell_reference.h"

namespace kit::formula {

class ReferenceTemplate {
public:
    // False when the text does not tokenize (an unterminated string, quoted
    // sheet name or bracket); the template is then empty.
    bool build(const std::wstring& text);

    // The text with the relative parts of its references moved by (dRow,
    // dCol); a reference moved off the sheet becomes #REF!. False, with out
    // empty, once the text passes maxChars: the work stops there.
    bool shifted(int dRow, int dCol, std::wstring& out, std::size_t maxChars = std::wstring::npos) const;

    // Equal for two texts exactly when they differ at most in their
    // references' coordinates and letter case (shape and $ marks kept):
    // such texts read alike, a reference being one token wherever it points.
    const std::wstring& shapeKey() const { return key_; }

private:
    struct Reference {
        std::size_t runEnd;  // end in runs_ of the text before it
        RefRange range;
    };

    void addReference(const RefRange& range);
    void addRun(const std::wstring& text, std::size_t from, std::size_t to);

    std::wstring runs_;  // the text between references, run after run
    std::vector<Reference> refs_;
    std::wstring key_;
};

}  // namespace kit::formula
