// A save that fails, wherever it fails, answers false with the reason and
// leaves the file that was there byte for byte as it was, with no temporary
// file left beside it.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "book_fixture.h"

using namespace kit_model_test;

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SaveFailure : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        folder = ::testing::TempDir() + "kit_save_failure_" + std::to_string(getpid()) + "_" +
                 bookTypeName(GetParam());
        ASSERT_EQ(std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str()), 0);
        good = folder + "/good." + bookTypeName(GetParam());
        BookPtr first = makeBook(GetParam());
        first->addSheet(L"Good")->writeStr(0, 0, L"keep me");
        ASSERT_TRUE(first->save(wide(good).c_str())) << first->errorMessage();
        goodBytes = readAll(good);
        ASSERT_FALSE(goodBytes.empty());
    }
    void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }

    static std::wstring wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

    // A book larger than the good file, so a write limit between the two bites.
    BookPtr largeBook() {
        BookPtr book = makeBook(GetParam());
        libxl::Sheet* s = book->addSheet(L"Large");
        for (int r = 0; r < 4000; ++r)
            for (int c = 0; c < 4; ++c) s->writeStr(r, c, (L"cell " + std::to_wstring(r * 4 + c)).c_str());
        return book;
    }

    int entriesInFolder() const {
        int count = 0;
        DIR* dir = opendir(folder.c_str());
        // A save's temporary files start with a dot: every name counts.
        while (dirent* entry = readdir(dir))
            count += std::string(".") != entry->d_name && std::string("..") != entry->d_name;
        closedir(dir);
        return count;
    }

    void expectGoodFileKept() {
        EXPECT_EQ(readAll(good), goodBytes);
        EXPECT_EQ(entriesInFolder(), 1) << "no temporary file may stay behind";
    }

    std::string folder, good, goodBytes;
};

INSTANTIATE_TEST_SUITE_P(Kit, SaveFailure, ::testing::Bool(),
                         [](const auto& info) { return std::string(bookTypeName(info.param)); });

TEST_P(SaveFailure, PathsThatCannotBeWrittenAnswerFalseWithTheReason) {
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {folder + "/missing/book.x",
         "cannot save '" + folder + "/missing/book.x': the folder " + folder + "/missing does not exist"},
        {good + "/book.x", "cannot save '" + good + "/book.x': " + good + " is not a folder"},
        {folder + "/missing/deeper/book.x", "the folder " + folder + "/missing/deeper does not exist"},
        {folder, "is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        BookPtr book = largeBook();
        EXPECT_FALSE(book->save(wide(c.path).c_str()));
        EXPECT_NE(std::string(book->errorMessage()).find(c.reason), std::string::npos)
            << book->errorMessage();
        expectGoodFileKept();
        // The book itself is untouched and still saves elsewhere.
        EXPECT_EQ(book->sheetCount(), 1);
        EXPECT_TRUE(book->save(wide(folder + "/elsewhere").c_str())) << book->errorMessage();
        std::remove((folder + "/elsewhere").c_str());
    }
}

// /proc is there, but its file system makes no files on request: the
// reason says so rather than that the folder is missing.
TEST_P(SaveFailure, AFileSystemThatMakesNoFilesIsNamedAsTheReason) {
    if (access("/proc/version", R_OK) != 0) GTEST_SKIP() << "no /proc";
    for (const char* path : {"/proc/version", "/proc/book.x"}) {
        SCOPED_TRACE(path);
        BookPtr book = largeBook();
        EXPECT_FALSE(book->save(wide(path).c_str()));
        const std::string message = book->errorMessage();
        EXPECT_EQ(message.find("does not exist"), std::string::npos) << message;
        // Others than root are refused /proc/version before that, as read-only.
        if (geteuid() == 0 || std::string(path) == "/proc/book.x") {
            EXPECT_EQ(message,
                      "cannot save '" + std::string(path) +
                          "': the file system of the folder /proc does not allow files to be created in it");
        }
    }
}

// A relative path's folder is named in full, so it is clear which one is meant.
TEST_P(SaveFailure, ARelativePathNamesTheWholeFolder) {
    char* whole = realpath(folder.c_str(), nullptr);
    ASSERT_NE(whole, nullptr);
    const std::string absolute = whole;
    free(whole);
    char* before = getcwd(nullptr, 0);
    ASSERT_NE(before, nullptr);
    ASSERT_EQ(chdir(folder.c_str()), 0);
    for (const char* path : {"missing/book.x", "./missing/book.x"}) {
        SCOPED_TRACE(path);
        BookPtr book = largeBook();
        EXPECT_FALSE(book->save(wide(path).c_str()));
        EXPECT_EQ(std::string(book->errorMessage()), "cannot save '" + std::string(path) + "': the folder " +
                                                         absolute + "/missing does not exist");
    }
    EXPECT_EQ(chdir(before), 0);
    free(before);
    expectGoodFileKept();
}

// A disk that fills up mid-write, as a file-size limit makes it: the write
// fails part-way, and the good file in the same place survives.
TEST_P(SaveFailure, DiskFullKeepsTheOldFile) {
    BookPtr book = largeBook();
    struct rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    small.rlim_cur = goodBytes.size() + 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = book->save(wide(good).c_str());
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_NE(std::string(book->errorMessage()).find("cannot write"), std::string::npos)
        << book->errorMessage();
    expectGoodFileKept();
}

// The codec refuses the book before any byte reaches the disk.
TEST_P(SaveFailure, ABookTheCodecRefusesKeepsTheOldFile) {
    BookPtr empty = makeBook(GetParam());
    if (empty->save(wide(folder + "/probe").c_str())) {
        std::remove((folder + "/probe").c_str());
        GTEST_SKIP() << "this book type writes a book without sheets";
    }
    EXPECT_FALSE(empty->save(wide(good).c_str()));
    EXPECT_STRNE(empty->errorMessage(), "ok");
    expectGoodFileKept();
}

}  // namespace
