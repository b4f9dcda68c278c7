#include "defined_names_reader.h"

#include <cwctype>

#include "cell_ref.h"
#include "utf.h"

namespace kit::xlsx {
namespace {

bool equalNoCase(const std::wstring& a, const wchar_t* b) {
    if (!b) return false;
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return i == a.size() && b[i] == 0;
}

libxl::Sheet* sheetNamed(libxl::Book& book, const std::wstring& name) {
    for (int i = 0, n = book.sheetCount(); i < n; ++i)
        if (libxl::Sheet* s = book.getSheet(i); s && equalNoCase(name, s->name())) return s;
    return nullptr;
}

bool parseArea(const std::wstring& text, NameArea& area) {
    std::size_t pos = 0;
    area.sheet.clear();
    std::size_t bang = std::wstring::npos;
    if (!text.empty() && text[0] == L'\'') {
        std::size_t i = 1;
        for (; i < text.size(); ++i) {
            if (text[i] == L'\'') {
                if (i + 1 < text.size() && text[i + 1] == L'\'') {
                    area.sheet.push_back(L'\'');
                    ++i;
                    continue;
                }
                break;
            }
            area.sheet.push_back(text[i]);
        }
        if (i + 1 >= text.size() || text[i + 1] != L'!') return false;
        pos = i + 2;
    } else if ((bang = text.find(L'!')) != std::wstring::npos) {
        area.sheet = text.substr(0, bang);
        pos = bang + 1;
    }
    if (area.sheet.find(L'[') != std::wstring::npos) return false;  // external workbook
    std::string ref = toUtf8(std::wstring_view(text).substr(pos));
    return parseRangeRef(ref, area.rowFirst, area.rowLast, area.colFirst, area.colLast);
}

}  // namespace

bool parseNameAreas(const std::wstring& formula, std::vector<NameArea>& out) {
    out.clear();
    std::wstring text = formula;
    if (!text.empty() && text[0] == L'=') text.erase(0, 1);
    std::size_t start = 0;
    bool quoted = false;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] == L'\'') quoted = !quoted;
        if (i == text.size() || (text[i] == L',' && !quoted)) {
            NameArea area{};
            if (!parseArea(text.substr(start, i - start), area)) return false;
            out.push_back(area);
            start = i + 1;
        }
    }
    return !out.empty();
}

void applyDefinedNames(libxl::Book& book, const std::vector<DefinedNameEntry>& names,
                       const std::vector<int>& bookSheet) {
    auto localSheet = [&](int fileIndex) -> int {
        return fileIndex >= 0 && static_cast<std::size_t>(fileIndex) < bookSheet.size() ? bookSheet[fileIndex]
                                                                                        : -1;
    };
    for (const DefinedNameEntry& name : names) {
        std::vector<NameArea> areas;
        if (!parseNameAreas(name.formula, areas)) continue;
        int scope = name.localSheet >= 0 ? localSheet(name.localSheet) : libxl::SCOPE_WORKBOOK;
        if (name.localSheet >= 0 && scope < 0) continue;  // local to a sheet that was not loaded
        bool printArea = equalNoCase(name.name, L"_xlnm.Print_Area");
        bool printTitles = equalNoCase(name.name, L"_xlnm.Print_Titles");
        if (printArea || printTitles) {
            libxl::Sheet* sheet = scope >= 0 ? book.getSheet(scope) : nullptr;
            if (!sheet) continue;
            for (const NameArea& a : areas) {
                if (printArea) {
                    sheet->setPrintArea(a.rowFirst, a.rowLast, a.colFirst, a.colLast);
                    break;
                }
                if (a.colFirst == 0 && a.colLast == kMaxCols - 1)
                    sheet->setPrintRepeatRows(a.rowFirst, a.rowLast);
                else if (a.rowFirst == 0 && a.rowLast == kMaxRows - 1)
                    sheet->setPrintRepeatCols(a.colFirst, a.colLast);
            }
            continue;
        }
        if (name.name.rfind(L"_xlnm.", 0) == 0 || areas.size() != 1) continue;
        const NameArea& a = areas[0];
        libxl::Sheet* sheet = a.sheet.empty() ? nullptr : sheetNamed(book, a.sheet);
        if (!sheet) continue;
        sheet->setNamedRange(name.name.c_str(), a.rowFirst, a.rowLast, a.colFirst, a.colLast, scope,
                             name.hidden);
    }
}

}  // namespace kit::xlsx
