// Test entry point shared by every test program. Each process gets a temporary
// folder of its own (TEST_TMPDIR, which testing::TempDir() answers), so tests
// that ctest runs side by side never write to the same file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zxl-test-XXXXXX").string();
    const char* dir = mkdtemp(pattern.data());
    if (dir) setenv("TEST_TMPDIR", (std::string(dir) + "/").c_str(), 1);
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    if (dir) {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    return result;
}
