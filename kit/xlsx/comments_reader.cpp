#include "comments_reader.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "cell_ref.h"
#include "text/utf.h"
#include "xml_dom.h"
#include "xml_reader.h"
#include "xml_scanner.h"

namespace kit::xlsx {
namespace {

using CellKey = std::pair<int, int>;
using BoxSize = std::pair<int, int>;

constexpr std::size_t kMaxAuthorChars = 255;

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

std::string between(const std::string& text, std::size_t from, std::size_t to, const char* open,
                    const char* close) {
    std::size_t a = text.find(open, from);
    if (a == std::string::npos || a >= to) return {};
    a += std::strlen(open);
    std::size_t b = text.find(close, a);
    if (b == std::string::npos || b > to) return {};
    return text.substr(a, b - a);
}

// Note shapes of the VML part, by the cell they belong to. VML written by
// Excel is not always well-formed XML, so it is scanned as text.
std::map<CellKey, BoxSize> noteSizes(const std::string& vml) {
    std::map<CellKey, BoxSize> sizes;
    std::size_t pos = 0;
    while ((pos = vml.find("<v:shape", pos)) != std::string::npos) {
        std::size_t after = pos + 8;
        if (after >= vml.size() || !(vml[after] == ' ' || vml[after] == '>' || vml[after] == '\n' ||
                                     vml[after] == '\r' || vml[after] == '\t')) {
            pos = after;
            continue;
        }
        std::size_t end = vml.find("</v:shape>", after);
        if (end == std::string::npos) break;
        std::size_t tagEnd = vml.find('>', after);
        std::string tag = vml.substr(after, tagEnd == std::string::npos || tagEnd > end ? 0 : tagEnd - after);
        std::string style;
        if (std::size_t s = tag.find("style="); s != std::string::npos && s + 6 < tag.size()) {
            char quote = tag[s + 6];  // Excel writes single quotes here, others double
            std::size_t e = tag.find(quote, s + 7);
            if ((quote == '"' || quote == '\'') && e != std::string::npos)
                style = tag.substr(s + 7, e - s - 7);
        }
        std::string row = between(vml, after, end, "<x:Row>", "</x:Row>");
        std::string col = between(vml, after, end, "<x:Column>", "</x:Column>");
        int w = styleLength(style, "width"), h = styleLength(style, "height");
        if (!row.empty() && !col.empty() && w > 0 && h > 0)
            sizes[{std::atoi(row.c_str()), std::atoi(col.c_str())}] = {w, h};
        pos = end;
    }
    return sizes;
}

// The comments part read as a stream: authors and notes are gathered, and
// written once the part has parsed whole, so that the authors may come
// after the notes and a part refused midway leaves the sheet as it was.
// What is taken is what the element tree took: the root's first author
// list and first comment list; of each comment its first text, whose <t>
// texts outside phonetic runs are joined in document order.
class CommentsHandler : public XmlHandler {
public:
    struct Note {
        int row = 0, col = 0;
        long authorId = -1;
        std::wstring text;
    };
    std::vector<std::wstring> authors;
    std::vector<Note> notes;

    void startElement(std::string_view name, const char** attrs) override {
        tally_.start(name);
        ++depth_;
        if (depth_ == kList) {
            if (name == "authors" && !authorsSeen_) inAuthors_ = authorsSeen_ = true;
            if (name == "commentList" && !listSeen_) inList_ = listSeen_ = true;
        } else if (depth_ == kItem && inAuthors_ && name == "author") {
            inAuthor_ = true;
            utf8_.clear();
        } else if (depth_ == kItem && inList_ && name == "comment") {
            startComment(attrs);
        } else if (depth_ == kText && inComment_ && name == "text" && !textSeen_) {
            inText_ = textSeen_ = true;
        } else if (depth_ > kText && inText_) {
            if (name == "rPh")
                ++phonetic_;
            else if (name == "t" && phonetic_ == 0)
                runs_.push_back({depth_, {}, {}});
        }
    }
    void endElement(std::string_view name) override {
        contentBytes += tally_.end(name);
        if (depth_ > kText && inText_) {
            if (name == "rPh")
                --phonetic_;
            else if (!runs_.empty() && runs_.back().depth == depth_)
                endRun();
        } else if (depth_ == kText && inText_) {
            inText_ = false;
        } else if (depth_ == kItem && inComment_) {
            endComment();
        } else if (depth_ == kItem && inAuthor_) {
            inAuthor_ = false;
            authors.push_back(decodedText(utf8_));
        } else if (depth_ == kList) {
            inAuthors_ = inList_ = false;
        }
        --depth_;
    }
    void characters(const char* s, int len, std::size_t spelled) override {
        tally_.text(static_cast<std::size_t>(len), spelled);
        if (inAuthor_ && depth_ == kItem)
            utf8_.append(s, len);
        else if (!runs_.empty() && runs_.back().depth == depth_)
            runs_.back().text.append(s, len);
    }

private:
    // Depths of the lists, their items and a comment's text; the root is 1.
    static constexpr int kList = 2, kItem = 3, kText = 4;

    void startComment(const char** attrs) {
        inComment_ = true;
        utf8_.clear();
        const char* ref = attrOf(attrs, "ref");
        keep_ = ref && parseCellRef(ref, note_.row, note_.col);
        textSeen_ = !keep_;  // a comment on no cell is skipped: its text is not gathered
        const char* id = attrOf(attrs, "authorId");
        note_.authorId = id ? std::atol(id) : -1;
    }
    void endComment() {
        inComment_ = false;
        if (!keep_) return;
        note_.text = toWide(utf8_);
        decodeEscapes(note_.text);
        if (note_.text.size() > kMaxContentTextChars) note_.text.resize(kMaxContentTextChars);
        notes.push_back(std::move(note_));
        note_ = {};
    }
    // A <t> inside another (never written, but the tree read it so) comes
    // after all of its parent's own text.
    void endRun() {
        std::string text = std::move(runs_.back().text) + runs_.back().nested;
        runs_.pop_back();
        if (runs_.empty())
            utf8_ += text;
        else
            runs_.back().nested += text;
    }

    struct Run {
        int depth;
        std::string text, nested;
    };

    ContentTally tally_{{"comment", "t", "rPh", kMaxContentTextChars}};
    int depth_ = 0, phonetic_ = 0;
    bool authorsSeen_ = false, listSeen_ = false, inAuthors_ = false, inList_ = false, inAuthor_ = false;
    bool inComment_ = false, keep_ = false, textSeen_ = false, inText_ = false;
    Note note_;
    std::vector<Run> runs_;
    std::string utf8_;
};

}  // namespace

bool readComments(ZipReader& zip, const std::string& part, const std::string& vmlPart, libxl::Sheet& sheet,
                  std::string& error) {
    CommentsHandler handler;
    if (!parseBulkXmlPart(zip, part, handler, error)) return false;
    std::map<CellKey, BoxSize> sizes;
    if (!vmlPart.empty() && zip.has(vmlPart)) {
        std::string vml;  // some 600 bytes a note, scanned as text: no tree to bound
        if (!zip.read(vmlPart, vml, error)) return false;
        sizes = noteSizes(vml);
    }
    // The book keeps an author of at most kMaxAuthorChars characters: a longer
    // one is cut there rather than costing its comment.
    std::vector<std::wstring>& authors = handler.authors;
    for (std::wstring& author : authors)
        if (author.size() > kMaxAuthorChars) author.resize(kMaxAuthorChars);
    for (const CommentsHandler::Note& note : handler.notes) {
        const wchar_t* author = nullptr;
        if (note.authorId >= 0 && static_cast<std::size_t>(note.authorId) < authors.size() &&
            !authors[note.authorId].empty())
            author = authors[note.authorId].c_str();
        auto size = sizes.find({note.row, note.col});
        if (size != sizes.end())
            sheet.writeComment(note.row, note.col, note.text.c_str(), author, size->second.first,
                               size->second.second);
        else
            sheet.writeComment(note.row, note.col, note.text.c_str(), author);
    }
    return true;
}

}  // namespace kit::xlsx
