// The constant texts of the ten kit-value groups as the host lists them: each
// group's host value n sits at resource first - 1 + n and carries n, and no
// name is used twice across the component's constants.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "TestHost.h"

namespace {

struct Range {
    const char* group;
    qlong first;
    qlong count;
};

// The colour group names its last two host values (59, 60) past the range
// that assignments scan (23150-23207).
const Range kRanges[] = {{"paper", 23050, 42},
                         {"colour", 23150, 60},
                         {"number format", 23250, 36},
                         {"horizontal alignment", 23300, 8},
                         {"vertical alignment", 23350, 5},
                         {"border style", 23400, 14},
                         {"diagonal border", 23450, 4},
                         {"fill pattern", 23500, 19},
                         {"script", 23550, 3},
                         {"underline", 23600, 5}};

TEST(ConstantsResources, EachGroupNumbersItsConstantsByPosition) {
    zxltest::TestHost host(ZXL_BUNDLE_PATH);
    std::map<qlong, std::wstring> texts;
    for (const auto& c : host.constants()) texts[c.id] = c.text;

    std::set<std::wstring> names;
    for (const auto& t : texts) {
        const std::wstring& text = t.second;
        const auto tilde = text.find(L'~');
        const auto colon = text.find(L':', tilde == std::wstring::npos ? 0 : tilde);
        const std::wstring name = text.substr(tilde + 1, colon - tilde - 1);
        EXPECT_TRUE(names.insert(name).second) << "resource " << t.first << " repeats a name";
    }

    for (const Range& r : kRanges) {
        SCOPED_TRACE(r.group);
        for (qlong n = 1; n <= r.count; ++n) {
            const qlong id = r.first - 1 + n;
            ASSERT_TRUE(texts.count(id)) << "no constant at " << id;
            const std::wstring& text = texts[id];
            EXPECT_EQ(text.rfind(L"~", 0), 0u) << id;
            EXPECT_EQ(text.substr(text.find(L':') + 1), std::to_wstring(n)) << id;
            // The host shows each name behind the common prefix.
            qlong value = 0;
            const std::wstring name = text.substr(1, text.find(L':') - 1);
            ASSERT_TRUE(host.constantValue(host.constantPrefix() + name, value)) << id;
            EXPECT_EQ(value, n);
        }
        EXPECT_FALSE(texts.count(r.first + r.count)) << "a constant past the group";
    }
}

}  // namespace
