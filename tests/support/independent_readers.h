// The independent readers that check the files the kit writes (openpyxl,
// xlrd, xlwt, LibreOffice, Spreadsheet::ParseExcel, gnumeric), and what a
// test does when one is missing: outside CI it skips with the package to
// install; under CI (CI set in the environment) it fails, so a machine set
// up without a reader cannot pass unnoticed.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zxl_test {

enum class Reader {
    Openpyxl,          // python3-openpyxl
    OpenpyxlPictures,  // python3-openpyxl with Pillow: without it openpyxl drops pictures silently
    Xlrd,              // python3-xlrd
    Xlwt,              // python3-xlwt (writes files the kit must read)
    LibreOffice,       // soffice from libreoffice-calc-nogui
    ParseExcel,        // perl's Spreadsheet::ParseExcel (libspreadsheet-parseexcel-perl)
    Gnumeric,          // ssconvert from gnumeric (writes files the kit must read)
};

// Empty when the reader is there; otherwise what is missing and the Debian
// package that brings it.
std::string missingReader(Reader reader);

// True when the tests run under CI.
bool underCi();

// The path of LibreOffice's command.
const char* sofficePath();

// The path of gnumeric's converter.
const char* ssconvertPath();

// The lines a command prints, each without its line end; its status from pclose in status.
std::vector<std::string> outputLines(const std::string& command, int& status);

}  // namespace zxl_test

// Ends the test when the reader is missing: a skip outside CI, a failure under CI.
#define ZXL_REQUIRE_READER(reader)                                        \
    do {                                                                  \
        const std::string zxlMissing = ::zxl_test::missingReader(reader); \
        if (!zxlMissing.empty()) {                                        \
            if (::zxl_test::underCi()) FAIL() << zxlMissing;              \
            GTEST_SKIP() << zxlMissing;                                   \
        }                                                                 \
    } while (0)
