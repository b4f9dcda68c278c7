#include "note_shapes.h"

#include <cstdlib>
#include <cstring>

namespace kit::xlsx {
namespace {

constexpr std::string_view kOpen = "<v:shape", kClose = "</v:shape>";

// A length of a VML style in pixels ("96pt", "128px", "1.5in"); -1 when absent.
int styleLength(const std::string& style, const char* property) {
    std::size_t pos = 0;
    std::string key = std::string(property) + ":";
    while ((pos = style.find(key, pos)) != std::string::npos) {
        if (pos == 0 || style[pos - 1] == ';' || style[pos - 1] == ' ') break;
        pos += key.size();
    }
    if (pos == std::string::npos) return -1;
    const char* start = style.c_str() + pos + key.size();
    char* end = nullptr;
    double value = std::strtod(start, &end);
    if (end == start || !(value >= 0) || value > 1e6) return -1;
    double px = value;
    if (std::strncmp(end, "pt", 2) == 0)
        px = value * 96 / 72;
    else if (std::strncmp(end, "in", 2) == 0)
        px = value * 96;
    else if (std::strncmp(end, "cm", 2) == 0)
        px = value * 96 / 2.54;
    else if (std::strncmp(end, "mm", 2) == 0)
        px = value * 96 / 25.4;
    return static_cast<int>(px + 0.5);
}

// The text between the first open in the shape and the close after it.
std::string between(std::string_view shape, std::string_view open, std::string_view close) {
    std::size_t a = shape.find(open);
    if (a == std::string_view::npos) return {};
    a += open.size();
    const std::size_t b = shape.find(close, a);
    if (b == std::string_view::npos) return {};
    return std::string(shape.substr(a, b - a));
}

bool endsName(char c) {
    return c == ' ' || c == '>' || c == '\n' || c == '\r' || c == '\t';
}

}  // namespace

void NoteShapes::feed(std::string_view bytes) {
    window_.append(bytes.data(), bytes.size());
    for (;;) {
        const void* found = std::memchr(window_.data() + scanned_, '<', window_.size() - scanned_);
        if (!found) {
            scanned_ = window_.size();
            break;
        }
        const std::size_t at = static_cast<const char*>(found) - window_.data();
        // Either tag may be cut off at the end: wait for the bytes that tell.
        if (window_.size() - at < kClose.size()) {
            scanned_ = at;
            break;
        }
        const std::string_view here = std::string_view(window_).substr(at, kClose.size());
        if (here.substr(0, kOpen.size()) == kOpen && endsName(here[kOpen.size()])) {
            openings_.push_back(base_ + at);
            scanned_ = at + kOpen.size();
        } else if (here == kClose) {
            scanned_ = at + kClose.size();
            close(base_ + at);
        } else {
            scanned_ = at + 1;
        }
    }
    // No close yet to come can reach an opening this far back.
    dropOpeningsBefore(base_ + scanned_);
    // The bytes before the oldest opening are done with; they are let go once
    // they outnumber the rest, so that each byte is moved at most once.
    const std::size_t keep =
        openings_.empty() ? scanned_ : static_cast<std::size_t>(openings_.front() - base_);
    if (keep >= window_.size() - keep) {
        window_.erase(0, keep);
        base_ += keep;
        scanned_ -= keep;
    }
}

void NoteShapes::dropOpeningsBefore(std::uint64_t closeAt) {
    while (!openings_.empty() && closeAt - openings_.front() > kMaxShapeBytes) openings_.pop_front();
}

// A close at the given place ends the shape of the oldest opening near
// enough; the openings inside that shape are passed over, and those too far
// back were never a note's.
void NoteShapes::close(std::uint64_t at) {
    dropOpeningsBefore(at);
    if (openings_.empty()) return;
    shape(static_cast<std::size_t>(openings_.front() - base_) + kOpen.size(),
          static_cast<std::size_t>(at - base_));
    openings_.clear();
}

// The shape whose opening tag's attributes start at from and which ends at to.
void NoteShapes::shape(std::size_t from, std::size_t to) {
    const std::string_view shape = std::string_view(window_).substr(from, to - from);
    const std::size_t tagEnd = shape.find('>');
    const std::string tag(shape.substr(0, tagEnd == std::string_view::npos ? 0 : tagEnd));
    std::string style;
    if (std::size_t s = tag.find("style="); s != std::string::npos && s + 6 < tag.size()) {
        const char quote = tag[s + 6];  // Excel writes single quotes here, others double
        const std::size_t e = tag.find(quote, s + 7);
        if ((quote == '"' || quote == '\'') && e != std::string::npos) style = tag.substr(s + 7, e - s - 7);
    }
    const std::string row = between(shape, "<x:Row>", "</x:Row>");
    const std::string col = between(shape, "<x:Column>", "</x:Column>");
    const int w = styleLength(style, "width"), h = styleLength(style, "height");
    if (!row.empty() && !col.empty() && w > 0 && h > 0)
        sizes_[{std::atoi(row.c_str()), std::atoi(col.c_str())}] = {w, h};
}

}  // namespace kit::xlsx
