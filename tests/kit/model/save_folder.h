// A fresh folder under /tmp for tests of what a save does to the file
// system, with the book saves and folder listings they share.
#pragma once
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <set>
#include <string>

#include "book_fixture.h"

namespace kit_model_test {

inline std::wstring wideName(const std::string& s) {
    return std::wstring(s.begin(), s.end());
}

class SaveFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // Under /tmp, which every user may pass through, for the saves of another user.
        char pattern[] = "/tmp/kit_save_folder_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        target = folder + "/book.xlsx";
    }
    void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }

    // Saves a book whose only sheet has the given name.
    static bool saveBook(const std::string& path, const wchar_t* sheet, std::string* error = nullptr) {
        BookPtr book = makeBook(true);
        book->addSheet(sheet)->writeNum(0, 0, 1);
        const bool saved = book->save(wideName(path).c_str());
        if (error) *error = book->errorMessage();
        return saved;
    }
    static std::wstring sheetIn(const std::string& path) {
        BookPtr book = makeBook(true);
        if (!book->load(wideName(path).c_str())) return L"(" + wideName(book->errorMessage()) + L")";
        return book->getSheetName(0);
    }
    static struct stat statOf(const std::string& path) {
        struct stat st = {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        return st;
    }
    // Every name, hidden ones too: a save's temporary files start with a dot.
    static std::set<std::string> namesIn(const std::string& path) {
        std::set<std::string> names;
        DIR* dir = opendir(path.c_str());
        if (!dir) return names;
        while (dirent* entry = readdir(dir))
            if (std::string(".") != entry->d_name && std::string("..") != entry->d_name)
                names.insert(entry->d_name);
        closedir(dir);
        return names;
    }
    std::set<std::string> namesInFolder() const { return namesIn(folder); }

    std::string folder, target;
};

}  // namespace kit_model_test
