#include "shared_strings_writer.h"

#include "package_names.h"
#include "xml_writer.h"

namespace kit::xlsx {
namespace {

std::uint32_t hashOf(std::wstring_view text) {
    std::uint32_t h = 2166136261u;  // FNV-1a over the code points
    for (wchar_t c : text) {
        h ^= static_cast<std::uint32_t>(c);
        h *= 16777619u;
    }
    return h;
}

}  // namespace

SharedStringsWriter::SharedStringsWriter() : slots_(1024, 0) {}

void SharedStringsWriter::grow() {
    std::vector<std::uint32_t> slots(slots_.size() * 2, 0);
    std::size_t mask = slots.size() - 1;
    for (std::uint32_t i = 0; i < offsets_.size(); ++i) {
        std::size_t pos = hashes_[i] & mask;
        while (slots[pos] != 0) pos = (pos + 1) & mask;
        slots[pos] = i + 1;
    }
    slots_.swap(slots);
}

std::uint32_t SharedStringsWriter::add(std::wstring_view text) {
    ++references_;
    std::uint32_t h = hashOf(text);
    std::size_t mask = slots_.size() - 1;
    std::size_t pos = h & mask;
    while (std::uint32_t slot = slots_[pos]) {
        if (hashes_[slot - 1] == h && at(slot - 1) == text) return slot - 1;
        pos = (pos + 1) & mask;
    }
    auto index = static_cast<std::uint32_t>(offsets_.size());
    offsets_.push_back(arena_.size());
    lengths_.push_back(static_cast<std::uint32_t>(text.size()));
    hashes_.push_back(h);
    arena_.insert(arena_.end(), text.begin(), text.end());
    slots_[pos] = index + 1;
    if (offsets_.size() * 2 > slots_.size()) grow();
    return index;
}

void SharedStringsWriter::write(std::string& out) const {
    XmlWriter w(out);
    w.declaration();
    w.open("sst");
    w.attr("xmlns", ns::kMain);
    w.attr("count", static_cast<long long>(references_));
    w.attr("uniqueCount", static_cast<long long>(offsets_.size()));
    w.close();
    for (std::uint32_t i = 0; i < offsets_.size(); ++i) {
        w.raw("<si>");
        w.textElementW("t", at(i));
        w.raw("</si>");
    }
    w.end("sst");
}

}  // namespace kit::xlsx
