// What a save does to the file system beyond the bytes: a new file's mode
// follows the umask, a replaced file keeps its mode and owner, and a file the
// saver may not write is not replaced.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "model/file_io.h"
#include "save_folder.h"
#include "unprivileged.h"

using namespace kit_model_test;

namespace {

using SavePermissions = SaveFolder;

TEST_F(SavePermissions, NewFilesTakeTheirModeFromTheUmask) {
    const std::pair<mode_t, mode_t> cases[] = {{077, 0600}, {022, 0644}, {002, 0664}, {0, 0666}, {027, 0640}};
    for (const auto& [mask, mode] : cases) {
        SCOPED_TRACE(mask);
        const std::string path = folder + "/new" + std::to_string(mask) + ".xlsx";
        const mode_t before = ::umask(mask);
        const bool saved = saveBook(path, L"New");
        ::umask(before);
        ASSERT_TRUE(saved);
        EXPECT_EQ(statOf(path).st_mode & 07777, mode);
    }
}

TEST_F(SavePermissions, AReplacedFileKeepsItsMode) {
    for (mode_t mode : {0600, 0640, 0604, 0660, 0755}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(saveBook(target, L"Old"));
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        const mode_t before = ::umask(077);  // the umask is for new files only
        std::string error;
        const bool saved = saveBook(target, L"Replaced", &error);
        ::umask(before);
        ASSERT_TRUE(saved) << error;
        EXPECT_EQ(statOf(target).st_mode & 07777, mode);
        EXPECT_EQ(sheetIn(target), L"Replaced");
    }
}

// Only root may give a file to another user.
TEST_F(SavePermissions, AReplacedFileKeepsItsOwnerAndGroup) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may keep another user's ownership";
    ASSERT_TRUE(saveBook(target, L"Old"));
    ASSERT_EQ(::chown(target.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(target.c_str(), 02664), 0);  // a set-id bit, which a change of owner clears
    ASSERT_TRUE(saveBook(target, L"Replaced"));
    const struct stat st = statOf(target);
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_EQ(st.st_gid, kNobody);
    EXPECT_EQ(st.st_mode & 07777, 02664u);
    EXPECT_EQ(sheetIn(target), L"Replaced");
}

// A folder the saver may write is enough for a rename; the file's own
// permission is what says whether it may be replaced. The saver is not root
// here (root may write any file, so it replaces any).
TEST_F(SavePermissions, AFileTheSaverMayNotWriteIsRefusedWithTheReason) {
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    const std::vector<unsigned char> bytes(100, 'x');
    // 0644 is read-only only to a user other than the owner: the saver, when the tests run as root.
    const std::vector<mode_t> modes =
        geteuid() == 0 ? std::vector<mode_t>{0444, 0644, 0400} : std::vector<mode_t>{0444, 0400};
    for (mode_t mode : modes) {
        SCOPED_TRACE(mode);
        ::unlink(target.c_str());  // the last round's, which may not be replaced
        ASSERT_TRUE(saveBook(target, L"Old"));
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);  // another user's when the tests run as root
        const std::string outcome = asUnprivileged([&] {
            std::string error;
            if (kit::model::replaceFile(target, bytes, error)) return std::string("replaced");
            if (error.find("'" + target + "' is read-only: no permission to write it") == std::string::npos)
                return "unclear reason: " + error;
            // Where the saver may write, the same save goes through.
            if (!kit::model::replaceFile(folder + "/mine.xlsx", bytes, error)) return "own file: " + error;
            return std::string();
        });
        EXPECT_EQ(outcome, "");
        EXPECT_EQ(sheetIn(target), L"Old");
        EXPECT_EQ(statOf(target).st_mode & 07777, mode);
        EXPECT_EQ(namesInFolder(), (std::set<std::string>{"book.xlsx", "mine.xlsx"}));
        ::unlink((folder + "/mine.xlsx").c_str());
    }
}

// A folder the saver may not write in, or not even reach, is named in the
// reason. Modes that refuse everybody but root; as root, nobody saves.
TEST_F(SavePermissions, AFolderTheSaverMayNotUseIsNamedInTheReason) {
    const std::string inner = folder + "/private/inner";
    ASSERT_EQ(std::system(("mkdir -p '" + inner + "'").c_str()), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    ASSERT_EQ(::chmod((folder + "/private").c_str(), 0), 0);
    const std::pair<std::string, std::string> cases[] = {
        {folder + "/book.xlsx", "no permission to write in the folder " + folder},
        {inner + "/book.xlsx", "no permission to reach the folder " + inner},
    };
    const std::vector<unsigned char> bytes(100, 'x');
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        const std::string outcome = asUnprivileged([&] {
            std::string error;
            if (kit::model::replaceFile(path, bytes, error)) return std::string("saved");
            return error == "cannot save '" + path + "': " + reason ? std::string()
                                                                    : "unclear reason: " + error;
        });
        EXPECT_EQ(outcome, "");
    }
    ::chmod(folder.c_str(), 0700);
    ::chmod((folder + "/private").c_str(), 0700);
}

// Root may write a read-only file, so a save replaces it, as writing it in
// place would; the file stays read-only.
TEST_F(SavePermissions, RootReplacesAReadOnlyFile) {
    if (geteuid() != 0) GTEST_SKIP() << "root only";
    ASSERT_TRUE(saveBook(target, L"Old"));
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    std::string error;
    ASSERT_TRUE(saveBook(target, L"Replaced", &error)) << error;
    EXPECT_EQ(statOf(target).st_mode & 07777, 0444u);
    EXPECT_EQ(sheetIn(target), L"Replaced");
}

}  // namespace
