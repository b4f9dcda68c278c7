/*
 * Checks that a book of each type writes to disk and reads back, and that loading the wrong input
 * fails cleanly. Each test gets a fresh folder named after its book type, and the file path inside
 * it uses the same type's extension. Counting the folder's entries shows that a save leaves
 * exactly one file behind. The load test also checks that loadInfo, run after a full load, keeps
 * only sheet names and swaps out the earlier sheet objects.
 */
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "book_fixture.h"

using namespace kit_model_test;

namespace {

class Files : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        folder = ::testing::TempDir() + "kit_model_files_" + bookTypeName(GetParam());
        // The folder is wiped and created again, so files from an earlier run cannot change the
        // file count.
        std::string cmd = "rm -rf '" + folder + "' && mkdir -p '" + folder + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        path = folder + "/book." + bookTypeName(GetParam());
        wpath.assign(path.begin(), path.end());
    }
    void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }

    int filesInFolder() const {
        int count = 0;
        DIR* dir = opendir(folder.c_str());
        while (dirent* entry = readdir(dir)) count += entry->d_name[0] != '.';
        closedir(dir);
        return count;
    }

    BookPtr book = makeBook(GetParam());
    std::string folder, path;
    std::wstring wpath;
};

INSTANTIATE_TEST_SUITE_P(Kit, Files, ::testing::Bool(),
                         [](const auto& info) { return std::string(bookTypeName(info.param)); });

TEST_P(Files, SaveThenLoadAndLoadInfo) {
    book->addSheet(L"First")->writeNum(2, 1, 42);
    book->addSheet(L"Second")->writeStr(0, 0, L"x");
    ASSERT_TRUE(book->save(wpath.c_str())) << book->errorMessage();
    EXPECT_STREQ(book->errorMessage(), "ok");
    EXPECT_EQ(filesInFolder(), 1);  // no temporary file left behind
    // Saving again replaces the file.
    ASSERT_TRUE(book->save(wpath.c_str())) << book->errorMessage();
    EXPECT_EQ(filesInFolder(), 1);

    BookPtr loaded = makeBook(GetParam());
    ASSERT_TRUE(loaded->load(wpath.c_str())) << loaded->errorMessage();
    ASSERT_EQ(loaded->sheetCount(), 2);
    EXPECT_EQ(loaded->getSheet(0)->readNum(2, 1), 42);

    // This pointer is taken before loadInfo so the test can check afterwards whether that sheet
    // object still belongs to the book.
    libxl::Sheet* stale = loaded->getSheet(0);
    ASSERT_TRUE(loaded->loadInfo(wpath.c_str())) << loaded->errorMessage();
    ASSERT_EQ(loaded->sheetCount(), 2);
    EXPECT_STREQ(loaded->getSheetName(0), L"First");
    EXPECT_STREQ(loaded->getSheetName(1), L"Second");
    // nextRow(-1) returns -1 here, so the sheet has no rows and loadInfo brought in names but no
    // cells.
    EXPECT_EQ(loaded->getSheet(0)->nextRow(-1), -1);  // names only
    EXPECT_FALSE(loaded->ownsSheet(stale));
}

TEST_P(Files, LoadOfAFileOfTheOtherTypeFailsCleanly) {
    // The other book type writes to this type's path, so the file's contents do not match its
    // extension.
    BookPtr other = makeBook(!GetParam());
    other->addSheet(L"S")->writeNum(0, 0, 1);
    ASSERT_TRUE(other->save(wpath.c_str())) << other->errorMessage();
    book->addSheet(L"Mine");
    EXPECT_FALSE(book->load(wpath.c_str()));
    EXPECT_STRNE(book->errorMessage(), "ok");
    // The failed load also drops the sheet "Mine" added before it, leaving one format, and the
    // book still accepts a new sheet.
    EXPECT_EQ(book->sheetCount(), 0);
    EXPECT_EQ(book->formatSize(), 1);
    EXPECT_NE(book->addSheet(L"Usable"), nullptr);
}

TEST_P(Files, LoadOfAFolderFails) {
    EXPECT_FALSE(book->load(std::wstring(folder.begin(), folder.end()).c_str()));
    EXPECT_NE(std::string(book->errorMessage()).find("directory"), std::string::npos) << book->errorMessage();
}

}  // namespace
