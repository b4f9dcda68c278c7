// Paths that name something other than a plain file: a named pipe nobody
// writes to, a device, a folder, a symbolic link. Loading never waits on
// them; saving never replaces them with a file of its own, and saving
// through a link updates the file the link names.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "book_fixture.h"

using namespace kit_model_test;

namespace {

std::wstring wide(const std::string& s) {
    return std::wstring(s.begin(), s.end());
}

class SpecialFiles : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        folder =
            ::testing::TempDir() + "kit_special_" + std::to_string(getpid()) + "_" + bookTypeName(GetParam());
        ASSERT_EQ(std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str()), 0);
        fifo = folder + "/pipe";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    }
    void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }

    BookPtr bookWithSheet() {
        BookPtr book = makeBook(GetParam());
        book->addSheet(L"S")->writeNum(0, 0, 7);
        return book;
    }

    std::string folder, fifo;
};

INSTANTIATE_TEST_SUITE_P(Kit, SpecialFiles, ::testing::Bool(),
                         [](const auto& info) { return std::string(bookTypeName(info.param)); });

// Opening a pipe for reading would wait for a writer that never comes.
TEST_P(SpecialFiles, LoadingANamedPipeOrDeviceAnswersAtOnce) {
    for (const std::string& path : {fifo, std::string("/dev/zero"), std::string("/dev/null"), folder}) {
        SCOPED_TRACE(path);
        BookPtr book = bookWithSheet();
        EXPECT_FALSE(book->load(wide(path).c_str()));
        EXPECT_STRNE(book->errorMessage(), "ok");
        EXPECT_EQ(book->sheetCount(), 0);
        EXPECT_FALSE(book->loadInfo(wide(path).c_str()));
        EXPECT_EQ(book->addPicture(wide(path).c_str()), -1);
        EXPECT_STRNE(book->errorMessage(), "ok");
    }
}

TEST_P(SpecialFiles, SavingOverANamedPipeIsRefusedAndLeavesIt) {
    BookPtr book = bookWithSheet();
    EXPECT_FALSE(book->save(wide(fifo).c_str()));
    EXPECT_NE(std::string(book->errorMessage()).find("not a regular file"), std::string::npos)
        << book->errorMessage();
    struct stat st;
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe was replaced";
}

// The link stays a link; the file it names gets the new content.
TEST_P(SpecialFiles, SavingThroughASymbolicLinkUpdatesItsTarget) {
    const std::string target = folder + "/real.book";
    const std::string link = folder + "/link.book";
    BookPtr first = bookWithSheet();
    ASSERT_TRUE(first->save(wide(target).c_str())) << first->errorMessage();
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);

    BookPtr second = makeBook(GetParam());
    second->addSheet(L"Second")->writeStr(0, 0, L"new content");
    ASSERT_TRUE(second->save(wide(link).c_str())) << second->errorMessage();
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced by a file";

    BookPtr back = makeBook(GetParam());
    ASSERT_TRUE(back->load(wide(target).c_str())) << back->errorMessage();
    EXPECT_STREQ(back->getSheetName(0), L"Second");
}

// A link whose target does not exist yet gets its target created, as a plain open would.
TEST_P(SpecialFiles, SavingThroughADanglingLinkCreatesItsTarget) {
    const std::string target = folder + "/not-yet.book";
    const std::string link = folder + "/dangling.book";
    ASSERT_EQ(symlink("not-yet.book", link.c_str()), 0);  // relative to the link's folder
    BookPtr book = bookWithSheet();
    ASSERT_TRUE(book->save(wide(link).c_str())) << book->errorMessage();
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced by a file";
    ASSERT_EQ(lstat(target.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST_P(SpecialFiles, SavingThroughALinkLoopFailsAndKeepsTheLinks) {
    const std::string a = folder + "/a.book";
    const std::string b = folder + "/b.book";
    ASSERT_EQ(symlink(b.c_str(), a.c_str()), 0);
    ASSERT_EQ(symlink(a.c_str(), b.c_str()), 0);
    BookPtr book = bookWithSheet();
    EXPECT_FALSE(book->save(wide(a).c_str()));
    EXPECT_NE(std::string(book->errorMessage()).find("symbolic links"), std::string::npos)
        << book->errorMessage();
    struct stat st;
    ASSERT_EQ(lstat(a.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

}  // namespace
