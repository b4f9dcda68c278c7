/*
 * Collects the texts of the shared-string part and writes the sst part. find escapes a text,
 * hashes the escaped bytes with its space-preserve flag, and deduplicates it through a
 * linear-probing table over arena_. addNew records a pointer to the caller's wide text without
 * searching. write emits every entry in index order and escapes borrowed texts only then. release
 * frees everything and restores the initial 1024 empty slots.
 */
#include "shared_strings_writer.h"

#include <algorithm>

#include "package_names.h"
#include "xml_writer.h"

namespace kit::xlsx {
namespace {

std::uint32_t hashOf(std::string_view text, std::uint32_t flag) {
    // Mixing the flag into the seed makes a text that needs space preservation hash differently
    // from one that does not.
    std::uint32_t h = 2166136261u ^ flag;  // FNV-1a
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

}  // namespace

SharedStringsWriter::SharedStringsWriter() : slots_(1024, 0) {}

void SharedStringsWriter::grow() {
    std::vector<std::uint32_t> slots(slots_.size() * 2, 0);
    std::size_t mask = slots.size() - 1;
    for (std::uint32_t i = 0; i < entries_.size(); ++i) {
        // Borrowed entries are never placed in slots, so find never matches them.
        if (entries_[i].length & kBorrowed) continue;
        std::size_t pos = entries_[i].hash & mask;
        while (slots[pos] != 0) pos = (pos + 1) & mask;
        slots[pos] = i + 1;
    }
    slots_.swap(slots);
}

std::uint32_t SharedStringsWriter::add(std::wstring_view text) {
    // references_ counts only calls through add and is written as the count attribute.
    ++references_;
    return find(text);
}

// A book interns each text once, so a new id is a new text: no search. (A
// text also added without its id may then appear twice, which readers accept.)
std::uint32_t SharedStringsWriter::addNew(std::uint32_t id, std::wstring_view text) {
    // byId_ at least doubles when it grows and maps an id to its entry index plus one.
    if (id >= byId_.size())
        byId_.resize(std::max<std::size_t>(static_cast<std::size_t>(id) + 1, byId_.size() * 2), 0);
    auto index = static_cast<std::uint32_t>(entries_.size());
    Entry e;
    e.wide = text.data();
    e.length =
        static_cast<std::uint32_t>(text.size()) | (needsSpacePreserve(text) ? kPreserve : 0) | kBorrowed;
    e.hash = 0;
    entries_.push_back(e);
    byId_[id] = index + 1;
    return index;
}

std::uint32_t SharedStringsWriter::find(std::wstring_view text) {
    scratch_.clear();
    appendEscaped(scratch_, text, false);
    std::uint32_t flag = needsSpacePreserve(text) ? kPreserve : 0;
    std::uint32_t h = hashOf(scratch_, flag);
    std::size_t mask = slots_.size() - 1;
    std::size_t pos = h & mask;
    while (std::uint32_t slot = slots_[pos]) {
        const Entry& e = entries_[slot - 1];
        // Masking with kPreserve|kBorrowed keeps a text with the preserve flag from matching the
        // same text without it.
        if (e.hash == h && (e.length & (kPreserve | kBorrowed)) == flag && escaped(e) == scratch_)
            return slot - 1;
        pos = (pos + 1) & mask;
    }
    auto index = static_cast<std::uint32_t>(entries_.size());
    Entry e;
    e.offset = arena_.size();
    e.length = static_cast<std::uint32_t>(scratch_.size()) | flag;
    e.hash = h;
    entries_.push_back(e);
    arena_ += scratch_;
    slots_[pos] = index + 1;
    // Growth happens after an insertion once more than half the slots are used, counting borrowed
    // entries too; e.g. the 513th entry with 1024 slots grows the table to 2048.
    if (entries_.size() * 2 > slots_.size()) grow();
    return index;
}

void SharedStringsWriter::write(std::string& out, const std::function<void(std::string&)>* spill,
                                std::size_t spillSize) const {
    XmlWriter w(out);
    if (spill)
        w.spillTo(spill, spillSize);
    else
        out.reserve(out.size() + arena_.size() + entries_.size() * 32 + 256);
    w.declaration();
    w.open("sst");
    w.attr("xmlns", ns::kMain);
    w.attr("count", static_cast<long long>(references_));
    w.attr("uniqueCount", static_cast<long long>(entries_.size()));
    w.close();
    for (const Entry& e : entries_) {
        // An entry flagged kPreserve gets xml:space="preserve" so its spaces survive reading.
        out.append((e.length & kPreserve) ? "<si><t xml:space=\"preserve\">" : "<si><t>");
        if (e.length & kBorrowed)
            appendEscaped(out, std::wstring_view(e.wide, e.length & kLength), false);
        else
            out.append(escaped(e));
        out.append("</t></si>");
        w.checkpoint();
    }
    w.end("sst");
}

void SharedStringsWriter::release() {
    // Swapping with empty containers gives their memory back, unlike clear.
    std::string().swap(arena_);
    std::vector<Entry>().swap(entries_);
    std::vector<std::uint32_t>().swap(byId_);
    std::vector<std::uint32_t>(1024, 0).swap(slots_);
}

}  // namespace kit::xlsx
