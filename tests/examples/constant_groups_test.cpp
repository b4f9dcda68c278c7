// The reference generator's reading of constant texts and its grouping.
#include <gtest/gtest.h>

#include <sstream>

#include "Catalogue.h"
#include "ConstantGroups.h"
#include "Markdown.h"

namespace {

using reference::groupConstants;
using reference::parseConstantText;

TEST(ConstantTextTest, ReadsNameAndValue) {
    struct Case {
        const char* text;
        bool ok;
        const char* name;
        long value;
    };
    const Case cases[] = {
        {"~PaperA4:10", true, "PaperA4", 10},
        {"~ColorRed:3:extra", true, "ColorRed", 3},
        {"~Negative:-2", true, "Negative", -2},
        {"PaperA4:10", false, "", 0},  // no tilde
        {"~PaperA4", false, "", 0},    // no value
        {"~:4", false, "", 0},         // no name
        {"~Name:", false, "", 0},
        {"~Name:12a", false, "", 0},
        {"", false, "", 0},
    };
    for (const Case& c : cases) {
        std::string name;
        long value = 0;
        EXPECT_EQ(parseConstantText(c.text, name, value), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(name, c.name) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(ConstantGroupsTest, SplitsOnGapsAndOnValuesStartingOver) {
    auto groups = groupConstants({{100, "~CellTypeEmpty:1"},
                                  {101, "~CellTypeNumber:2"},
                                  {102, "~ErrorTypeNull:1"},  // adjacent id, values start over
                                  {103, "~ErrorTypeValue:2"},
                                  {110, "~Paper10x14:1"},  // gap in ids
                                  {111, "~PaperA4:2"},
                                  {112, "not a constant"},
                                  {113, "~Lonely:1"}});
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].name, "CellType");
    EXPECT_EQ(groups[0].firstId, 100);
    EXPECT_EQ(groups[0].lastId, 101);
    EXPECT_EQ(groups[1].name, "ErrorType");
    EXPECT_EQ(groups[2].name, "Paper");
    EXPECT_EQ(groups[2].constants.size(), 2u);
    EXPECT_EQ(groups[3].name, "Lonely");
    EXPECT_EQ(groups[3].firstId, 113);
}

TEST(ConstantGroupsTest, NameEndsAtAWordBoundary) {
    // "Border" and "BorderS..." share "BorderS", which ends inside a word.
    auto groups =
        groupConstants({{1, "~BorderStyleNone:1"}, {2, "~BorderSlant:2"}, {3, "~BorderStyleThin:3"}});
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].name, "Border");
    // Nothing shared at all: the group is named after its first resource.
    groups = groupConstants({{7, "~Alpha:1"}, {8, "~Beta:2"}});
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].name, "Constants 7");
}

// The reference of the built bundle names every method the host lists, with
// optional and written-back parameters marked, and links each constant-valued
// property to its group.
TEST(ReferenceTest, ListsTheBundleAsTheHostSeesIt) {
    zxltest::TestHost host(ZXL_BUNDLE_PATH);
    std::ostringstream text;
    reference::writeMarkdown(reference::readCatalogue(host), text);
    std::string md = text.str();
    for (const zxltest::ClassInfo& c : host.classes()) {
        EXPECT_NE(md.find("\n## " + reference::utf8(c.name) + "\n"), std::string::npos);
        for (const zxltest::MethodInfo& m : host.methods(c.id)) {
            EXPECT_NE(md.find("| `" + reference::utf8(m.name) + "` | " + std::to_string(m.id) + " |"),
                      std::string::npos)
                << reference::utf8(m.name);
        }
    }
    for (const char* row :
         {"| `$initialize` | 2000 | `bookType` Integer, optional | none |",
          "| `$saveraw` | 2004 | `binary` Binary, written back; `size` Number, written back | Boolean |",
          "| `$errorMessage` | 2500 | Character | no |  |", "| `$activeSheet` | 2504 | Integer | yes |  |",
          "| `$paper` | 3506 | Constant | yes | [Paper constants](#paper-constants): `kPaperDefault` … "
          "`kPaperFanfoldGermanLegal` |",
          "| `kPaperA4` | 10 |"}) {
        EXPECT_NE(md.find(row), std::string::npos) << row;
    }
}

}  // namespace
