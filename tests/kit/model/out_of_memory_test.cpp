// Out of memory is an answer: a load, a save, a picture or a sheet copy that
// runs out answers its failure value with the reason, the book left as a
// failed call of its kind leaves it, and nothing leaves the kit as an
// exception (a program calling the kit directly would abort). Memory is made
// short in a forked child by limiting its address space, which an
// AddressSanitizer build cannot take: its shadow memory needs the space.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "book_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZXL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZXL_ADDRESS_SANITIZER 1
#endif
#endif

using namespace kit_model_test;

namespace {

std::size_t addressSpaceInUse() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// What check answers in a child whose address space may grow by headroom
// bytes from where it stands (without limit when headroom is 0), or what
// ended the child otherwise: an abort shows as its signal.
std::string inChild(std::size_t headroom, const std::function<std::string()>& check) {
    int ends[2];
    if (pipe(ends) != 0) return "no pipe";
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        close(ends[0]);
        std::string outcome;
        struct rlimit limit;
        limit.rlim_cur = limit.rlim_max = addressSpaceInUse() + headroom;
        try {
            outcome = headroom == 0 || setrlimit(RLIMIT_AS, &limit) == 0 ? check()
                                                                         : "cannot limit the address space";
        } catch (const std::exception& e) {
            // Caught here, or the child would go on running the other tests.
            outcome = std::string("an exception left the kit: ") + e.what();
        }
        const bool written = write(ends[1], outcome.data(), outcome.size()) == ssize_t(outcome.size());
        _exit(written ? 0 : 1);
    }
    close(ends[1]);
    std::string outcome;
    char buffer[512];
    for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) outcome.append(buffer, std::size_t(n));
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) return "the child died of signal " + std::to_string(WTERMSIG(status));
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? outcome : "the child failed";
}

constexpr int kRows = 65000, kCols = 16;

void fill(libxl::Sheet* sheet) {
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) sheet->writeNum(r, c, r * 0.37 + c);
}

class OutOfMemory : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
#ifdef ZXL_ADDRESS_SANITIZER
        GTEST_SKIP() << "an AddressSanitizer build cannot run under an address space limit";
#endif
        path = ::testing::TempDir() + "kit_oom_" + std::to_string(getpid()) + "." + bookTypeName(GetParam());
        // Made in a child, so that this process's heap has no free room left
        // behind by a large book, which the children would find unlimited.
        const bool xlsx = GetParam();
        const std::string target = path;
        ASSERT_EQ("", inChild(0, [xlsx, target] {
                      BookPtr book = makeBook(xlsx);
                      fill(book->addSheet(L"Big"));
                      std::wstring wide(target.begin(), target.end());
                      return book->save(wide.c_str()) ? std::string() : err(*book);
                  }));
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        fileBytes = static_cast<std::size_t>(in.tellg());
        ASSERT_GT(fileBytes, 1000000u);
    }
    void TearDown() override {
        std::remove(path.c_str());
    }

    std::string path;
    std::size_t fileBytes = 0;
};

INSTANTIATE_TEST_SUITE_P(Kit, OutOfMemory, ::testing::Bool(),
                         [](const auto& info) { return std::string(bookTypeName(info.param)); });

// Short of memory at different depths of the load (the file's bytes, the
// container, the cells): each a clean refusal leaving an empty, usable book.
TEST_P(OutOfMemory, ALoadAnswersFalseAndLeavesTheBookEmpty) {
    const bool xlsx = GetParam();
    const std::wstring wide(path.begin(), path.end());
    for (std::size_t headroom : {fileBytes / 2, fileBytes * 3 / 2, fileBytes * 5 / 2}) {
        SCOPED_TRACE(headroom);
        EXPECT_EQ("", inChild(headroom, [xlsx, wide] {
                      BookPtr book = makeBook(xlsx);
                      book->addSheet(L"Old");
                      if (book->load(wide.c_str())) return std::string("loaded in spite of the limit");
                      if (err(*book) != "not enough memory to load the file")
                          return "the reason: " + err(*book);
                      if (book->sheetCount() != 0) return std::string("the book was left half built");
                      libxl::Sheet* fresh = book->addSheet(L"Fresh");
                      if (!fresh || !fresh->writeNum(0, 0, 1)) return std::string("the book is not usable");
                      return std::string();
                  }));
    }
}

TEST_P(OutOfMemory, ASaveAnswersFalseAndKeepsTheBook) {
    const bool xlsx = GetParam();
    EXPECT_EQ(
        "", inChild(0, [xlsx] {
            BookPtr book = makeBook(xlsx);
            fill(book->addSheet(L"Big"));
            struct rlimit limit;
            limit.rlim_cur = limit.rlim_max = addressSpaceInUse() + (1u << 20);
            if (setrlimit(RLIMIT_AS, &limit) != 0) return std::string("cannot limit the address space");
            const char* data = nullptr;
            unsigned size = 0;
            if (book->saveRaw(&data, &size)) return std::string("saved in spite of the limit");
            if (err(*book) != "not enough memory to save the file") return "the reason: " + err(*book);
            libxl::Sheet* sheet = book->getSheet(0);
            if (book->sheetCount() != 1 || sheet->readNum(kRows - 1, kCols - 1) != (kRows - 1) * 0.37 + 15)
                return std::string("the book changed");
            return std::string();
        }));
}

// A picture too large for the memory left, and a copy of a sheet too large:
// the book gains neither, nor anything that would name them.
TEST_P(OutOfMemory, APictureOrASheetCopyAddsNothing) {
    const bool xlsx = GetParam();
    EXPECT_EQ("", inChild(0, [xlsx] {
                  BookPtr source = makeBook(xlsx);
                  libxl::Sheet* big = source->addSheet(L"Big");
                  fill(big);
                  big->setNamedRange(L"Local", 0, 1, 0, 1, libxl::SCOPE_UNDEFINED);
                  // A PNG signature and header, then bytes up to 24 MB.
                  std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0", 33);
                  png.resize(24u << 20, '\0');
                  BookPtr book = makeBook(xlsx);
                  book->addSheet(L"Kept");
                  struct rlimit limit;
                  limit.rlim_cur = limit.rlim_max = addressSpaceInUse() + (4u << 20);
                  if (setrlimit(RLIMIT_AS, &limit) != 0) return std::string("cannot limit the address space");
                  if (book->addPicture2(png.data(), unsigned(png.size())) != -1)
                      return std::string("the picture was added in spite of the limit");
                  if (err(*book) != "not enough memory to add the picture")
                      return "the reason: " + err(*book);
                  if (book->pictureSize() != 0) return std::string("a picture was left behind");
                  if (book->addSheet(L"Copy", big))
                      return std::string("the sheet was copied in spite of the limit");
                  if (err(*book) != "not enough memory to add the sheet") return "the reason: " + err(*book);
                  if (book->sheetCount() != 1 || book->definedNameSize() != 0)
                      return std::string("the copy left something behind");
                  return std::string();
              }));
}

}  // namespace
