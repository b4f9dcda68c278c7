// The book's text pool: one copy per distinct text, addresses that never move.
#include "model/string_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kit::model::StringPool;

TEST(KitStringPool, StoresEachTextOnceAndKeepsAddresses) {
    StringPool pool;
    const std::wstring longText(40000, L'y');  // past a chunk: a block of its own
    const std::vector<std::wstring> samples = {L"", L"a", L"ab", L"é€𝄞", longText, std::wstring(16383, L'z')};
    std::vector<StringPool::Id> ids;
    std::vector<const wchar_t*> addresses;
    for (const std::wstring& text : samples) {
        ids.push_back(pool.intern(text));
        addresses.push_back(pool.text(ids.back()));
    }
    // Enough texts to grow the index and the chunks many times over.
    for (int i = 0; i < 100000; ++i) pool.intern(L"text " + std::to_wstring(i));
    EXPECT_EQ(pool.size(), samples.size() + 100000);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pool.intern(samples[i]), ids[i]);
        EXPECT_EQ(pool.text(ids[i]), addresses[i]);
        EXPECT_EQ(std::wstring(pool.text(ids[i])), samples[i]);
        EXPECT_EQ(pool.view(ids[i]), samples[i]);
    }
    EXPECT_EQ(pool.intern(L"text 99999"), pool.intern(std::wstring(L"text 99999")));
    EXPECT_EQ(pool.size(), samples.size() + 100000);
}

TEST(KitStringPool, TextsThatShareAPrefixStayApart) {
    StringPool pool;
    const wchar_t* buffer = L"abcabc";
    StringPool::Id whole = pool.intern(std::wstring_view(buffer, 6));
    StringPool::Id half = pool.intern(std::wstring_view(buffer, 3));
    EXPECT_NE(whole, half);
    EXPECT_STREQ(pool.text(half), L"abc");
    EXPECT_EQ(pool.intern(std::wstring_view(buffer + 3, 3)), half);
}

}  // namespace
