// xl/styles.xml: number formats, fonts, fills, borders and cell formats of a
// book, each deduplicated; cells refer to the index styleOf gives.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "libxl.h"

namespace kit::xlsx {

class StylesWriter {
public:
    explicit StylesWriter(libxl::Book& book);

    // The cellXfs index of a format of the book (0 for null or a stranger).
    int styleOf(const libxl::Format* format) const {
        if (!format) return 0;
        if (format == lastFormat_) return lastStyle_;
        auto it = styleByFormat_.find(format);
        lastFormat_ = format;
        lastStyle_ = it == styleByFormat_.end() ? 0 : it->second;
        return lastStyle_;
    }
    void write(std::string& out) const;

private:
    int fontIndex(const libxl::Font* font);
    std::string fillXml(const libxl::Format& f) const;
    std::string borderXml(const libxl::Format& f) const;
    std::string xfXml(const libxl::Format& f);

    libxl::Book& book_;
    std::vector<std::string> fonts_, fills_, borders_, xfs_;
    std::unordered_map<std::string, int> fontIds_, fillIds_, borderIds_, xfIds_;
    std::unordered_map<const libxl::Format*, int> styleByFormat_;
    mutable const libxl::Format* lastFormat_ = nullptr;
    mutable int lastStyle_ = 0;
};

}  // namespace kit::xlsx
