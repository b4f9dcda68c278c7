#include "comments_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cell_ref.h"
#include "note_shapes.h"
#include "text/utf.h"
#include "xml_dom.h"
#include "xml_reader.h"
#include "xml_scanner.h"

namespace kit::xlsx {
namespace {

constexpr std::size_t kMaxAuthorChars = 255;

// A sheet's legacy drawing is read only for the sizes of its notes: Excel
// writes under a kilobyte a note, and a part far beyond what its notes need
// is refused, not inflated to the end.
constexpr std::uint64_t kMaxDrawingBytesPerNote = 16u << 10;

// The comments part read as a stream: authors and notes are gathered, and
// written once the part has parsed whole, so that the authors may come
// after the notes and a part refused midway leaves the sheet as it was.
// What is taken is what the element tree took: the root's first author
// list and first comment list; of each comment its first text, whose <t>
// texts outside phonetic runs are joined in document order.
//
// What is kept is what the sheet keeps: a later comment on a cell replaces
// an earlier one, and a text on many cells is held once. Only a kept
// comment's text is content (see ContentTally); one replaced, or on no cell,
// counts against the ratios as any markup does, and each distinct text held
// is charged to the archive's allowance for texts.
class CommentsHandler : public XmlHandler {
public:
    struct Note {
        int row = 0, col = 0;
        long authorId = -1;
        const std::wstring* text = nullptr;  // a key of texts_
        std::uint64_t credit = 0;            // its content, while it is kept
    };
    std::vector<std::wstring> authors;
    std::vector<Note> notes;  // one a cell, in the order the cells first come

    explicit CommentsHandler(ZipReader& zip) : zip_(zip) {}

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
        const std::uint64_t credit = tally_.end(name);
        if (depth_ > kText && inText_) {
            if (name == "rPh")
                --phonetic_;
            else if (!runs_.empty() && runs_.back().depth == depth_)
                endRun();
        } else if (depth_ == kText && inText_) {
            inText_ = false;
        } else if (depth_ == kItem && inComment_) {
            endComment(credit);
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
    void endComment(std::uint64_t credit) {
        inComment_ = false;
        if (!keep_) return;
        std::wstring text = decodedText(utf8_);
        if (text.size() > kMaxContentTextChars) text.resize(kMaxContentTextChars);
        auto [held, fresh] = texts_.try_emplace(std::move(text), 0);
        if (fresh && !zip_.keepText(held->first.size() * sizeof(wchar_t), fault)) return;
        ++held->second;
        note_.text = &held->first;
        note_.credit = credit;
        const std::uint64_t cell =
            static_cast<std::uint64_t>(note_.row) << 32 | static_cast<std::uint32_t>(note_.col);
        auto [at, first] = noteAt_.try_emplace(cell, notes.size());
        if (first) {
            notes.push_back(note_);
        } else {
            Note& replaced = notes[at->second];
            contentBytes -= replaced.credit;
            release(replaced.text);
            replaced = note_;
        }
        contentBytes += credit;
        note_ = {};
    }
    void release(const std::wstring* text) {
        auto held = texts_.find(*text);
        if (--held->second > 0) return;
        zip_.releaseText(held->first.size() * sizeof(wchar_t));
        texts_.erase(held);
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

    ZipReader& zip_;
    ContentTally tally_{{"comment", "t", "rPh", kMaxContentTextChars}};
    int depth_ = 0, phonetic_ = 0;
    bool authorsSeen_ = false, listSeen_ = false, inAuthors_ = false, inList_ = false, inAuthor_ = false;
    bool inComment_ = false, keep_ = false, textSeen_ = false, inText_ = false;
    Note note_;
    std::vector<Run> runs_;
    std::string utf8_;
    std::unordered_map<std::wstring, std::size_t> texts_;    // each text held, with the notes that hold it
    std::unordered_map<std::uint64_t, std::size_t> noteAt_;  // a cell's place in notes
};

}  // namespace

bool readComments(ZipReader& zip, const std::string& part, const std::string& vmlPart, libxl::Sheet& sheet,
                  std::string& error) {
    CommentsHandler handler(zip);
    if (!parseBulkXmlPart(zip, part, handler, error)) return false;
    NoteShapes shapes;
    if (!handler.notes.empty() && !vmlPart.empty() && zip.has(vmlPart)) {
        const std::uint64_t bound =
            std::max(kMaxSmallPartBytes, handler.notes.size() * kMaxDrawingBytesPerNote);
        const auto feed = [&](const char* data, std::size_t size) {
            shapes.feed(std::string_view(data, size));
            return true;
        };
        if (!zip.stream(vmlPart, feed, error, bound)) return false;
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
        auto size = shapes.sizes().find({note.row, note.col});
        if (size != shapes.sizes().end())
            sheet.writeComment(note.row, note.col, note.text->c_str(), author, size->second.first,
                               size->second.second);
        else
            sheet.writeComment(note.row, note.col, note.text->c_str(), author);
    }
    return true;
}

}  // namespace kit::xlsx
