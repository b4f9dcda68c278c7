// A copy of a sheet of this or another book. Formats, fonts, custom number
// formats and pictures of another book are carried into this one.
#include <algorithm>
#include <map>

#include "formula/adjust_references.h"
#include "model/book_impl.h"
#include "model/left_out.h"

namespace kit::model {

bool BookImpl::canCopy(const SheetImpl* source) const {
    if (!source || !source->alive() || !source->book()->ownsSheet(source)) {
        return fail("the sheet to copy no longer belongs to its book");
    }
    if (!source->fitsLimits(limits_))
        return fail("the sheet to copy holds cells beyond this book's rows or columns");
    if (source->book() == this) return true;
    std::string tooLong = copyTextReason(*source);
    if (!tooLong.empty()) return fail(tooLong);
    std::string outsideDates = copyDateReason(*source);
    if (!outsideDates.empty()) return fail(outsideDates);
    for (const PicturePlacement& placement : source->pictures_) {
        const PictureEntry* picture = source->book()->pictureAt(placement.pictureId);
        if (picture && !canStore(picture->type)) {
            return fail("the sheet to copy holds a picture this book type cannot store");
        }
    }
    return true;
}

std::vector<FormatIndex> BookImpl::formatMapFor(const SheetImpl& source) {
    const BookImpl* from = source.book();
    std::vector<FormatIndex> map(static_cast<std::size_t>(from->formatSize()), kNoFormat);
    if (from == this) {
        for (std::size_t i = 0; i < map.size(); ++i) map[i] = static_cast<FormatIndex>(i);
        return map;
    }
    // Only the formats the sheet uses are carried over.
    auto carry = [&](FormatIndex index) {
        if (index == kNoFormat || index >= map.size() || map[index] != kNoFormat) return;
        FormatData data = from->formatAt(index)->data();
        data.font = adoptFont(data.font);
        if (data.numFormat >= kFirstCustomNumFormat) {
            // canCopy has measured the code against this book's limits.
            const std::wstring* code = from->customFormatText(data.numFormat);
            data.numFormat = code ? addCustomNumFormat(code->c_str()) : 0;
        }
        map[index] = newFormat(data)->index();
    };
    source.cells().forEach([&](int, const Cell& c) { carry(c.format); });
    source.cols_.forEach([&](const ColumnSpan& span) {
        if (span.first < limits_.maxCols) carry(span.settings.format);
    });
    for (auto& entry : source.rows_) carry(entry.second.format);
    return map;
}

std::string BookImpl::copySheet(const SheetImpl& source, SheetImpl& copy) {
    const BookImpl* from = source.book();
    // Only an xls book has fewer columns than another book's sheet may use.
    LeftOut clipped;
    source.cols_.forEach([&](const ColumnSpan& span) {
        if (span.last < limits_.maxCols) return;
        const ColSettings& setting = span.settings;
        addColumnsPastIv(
            clipped, copy.nameText().c_str(), span.first, span.last,
            {setting.width, setting.format != kNoFormat, setting.hidden, setting.level, setting.collapsed});
    });
    copy.copyFrom(source, formatMapFor(source));
    if (from != this) {
        std::map<int, int> carried;  // picture id there -> id here
        for (auto& placement : copy.pictures_) {
            auto known = carried.find(placement.pictureId);
            if (known == carried.end()) {
                const PictureEntry* picture = from->pictureAt(placement.pictureId);
                int id = picture ? storePicture(picture->data.data(), picture->data.size()) : -1;
                known = carried.emplace(placement.pictureId, id).first;
            }
            placement.pictureId = known->second;
        }
        auto& pictures = copy.pictures_;
        pictures.erase(std::remove_if(pictures.begin(), pictures.end(),
                                      [](const PicturePlacement& p) { return p.pictureId < 0; }),
                       pictures.end());
    }
    // Names local to the source sheet come along, as a sheet copy in Excel
    // does; in their formulas the source sheet becomes the copy.
    std::vector<DefinedName> names;
    for (const DefinedName& n : from->names()) {
        if (!comesWithCopy(n, source)) continue;
        DefinedName local = n;
        local.scope = &copy;
        if (n.sheet) local.sheet = &copy;
        std::wstring renamed;
        if (!n.sheet &&
            kit::formula::renameSheetReferences(n.formula, source.nameText(), copy.nameText(), renamed))
            local.formula = renamed;
        names.push_back(std::move(local));
    }
    for (DefinedName& n : names) putName(std::move(n));
    return describeColumnsPastIv(clipped, "copied");
}

}  // namespace kit::model
