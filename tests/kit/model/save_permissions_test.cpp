// What a save does to the file system beyond the bytes: a new file's mode
// follows the umask, a replaced file keeps its mode and owner, a file the
// saver may not write is not replaced, and the temporary file of a killed save
// is removed by the next save of the same file (but not one still being written).
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "book_fixture.h"
#include "model/file_io.h"
#include "model/save_temp.h"

using namespace kit_model_test;

namespace {

constexpr uid_t kNobody = 65534;

std::wstring wide(const std::string& s) {
    return std::wstring(s.begin(), s.end());
}

class SavePermissions : public ::testing::Test {
protected:
    void SetUp() override {
        // Under /tmp, which every user may pass through, for the saves of another user.
        char pattern[] = "/tmp/kit_save_permissions_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        target = folder + "/book.xlsx";
    }
    void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }

    // Saves a book whose only sheet has the given name.
    static bool saveBook(const std::string& path, const wchar_t* sheet, std::string* error = nullptr) {
        BookPtr book = makeBook(true);
        book->addSheet(sheet)->writeNum(0, 0, 1);
        const bool saved = book->save(wide(path).c_str());
        if (error) *error = book->errorMessage();
        return saved;
    }
    static std::wstring sheetIn(const std::string& path) {
        BookPtr book = makeBook(true);
        if (!book->load(wide(path).c_str())) return L"(" + wide(book->errorMessage()) + L")";
        return book->getSheetName(0);
    }
    static struct stat statOf(const std::string& path) {
        struct stat st = {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        return st;
    }
    std::set<std::string> namesInFolder() const {
        std::set<std::string> names;
        DIR* dir = opendir(folder.c_str());
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') names.insert(entry->d_name);
        closedir(dir);
        return names;
    }

    std::string folder, target;
};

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

// Runs check as a user other than root: in a child that becomes nobody when
// the tests run as root. Answers what check answers (empty when it passed).
std::string asUnprivileged(const std::function<std::string()>& check) {
    if (geteuid() != 0) return check();
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return "no pipe";
    const pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        close(pipeEnds[0]);
        std::string outcome = setgid(kNobody) == 0 && setuid(kNobody) == 0 ? check() : "cannot become nobody";
        const bool written = write(pipeEnds[1], outcome.data(), outcome.size()) == ssize_t(outcome.size());
        _exit(written ? 0 : 1);
    }
    close(pipeEnds[1]);
    std::string outcome;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) outcome.append(buffer, n);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? outcome : "the child failed";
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

// A child that starts a save of path and stops before the rename: killed, or
// waiting until told to go on and then cleaning up.
pid_t startSave(const std::string& path, bool killed, int& goOn) {
    int ready[2], resume[2];
    if (pipe(ready) != 0 || pipe(resume) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        std::string name;
        const int fd = kit::model::createSaveTemp(path, 0600, name);
        const bool wrote = fd >= 0 && write(fd, "partial", 7) == 7;
        char c = wrote ? 'y' : 'n';
        if (write(ready[1], &c, 1) != 1 || !wrote) _exit(1);
        if (killed) raise(SIGKILL);
        if (read(resume[0], &c, 1) < 0) c = 0;
        unlink(name.c_str());
        _exit(0);
    }
    close(ready[1]);
    close(resume[0]);
    char c = 0;
    if (read(ready[0], &c, 1) != 1 || c != 'y') ADD_FAILURE() << "the child did not start its save";
    close(ready[0]);
    goOn = resume[1];
    return child;
}

TEST_F(SavePermissions, TheNextSaveRemovesTheTemporaryFileOfAKilledSave) {
    ASSERT_TRUE(saveBook(target, L"Old"));
    const std::string other = folder + "/other.xlsx";
    ASSERT_TRUE(saveBook(other, L"Other"));
    // Names that are not the save's own are left alone.
    for (const char* name : {"book.xlsx.tmp", "book.xlsx.tmp-zxl-", "book.xlsx.tmp-zxl-1x-2", "notes.tmp"})
        ASSERT_TRUE(saveBook(folder + "/" + name, L"Unrelated"));

    int unused = -1, goOn = -1;
    const pid_t killedSave = startSave(target, true, unused), killedOther = startSave(other, true, unused);
    int status = 0;
    waitpid(killedSave, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    waitpid(killedOther, &status, 0);
    const pid_t liveSave = startSave(target, false, goOn);
    const std::set<std::string> before = namesInFolder();
    ASSERT_EQ(before.size(), 9u);

    ASSERT_TRUE(saveBook(target, L"Replaced"));
    const std::set<std::string> after = namesInFolder();
    EXPECT_EQ(after.size(), 8u) << "the killed save's temporary file, and that alone, is gone";
    for (const std::string& name : after) EXPECT_EQ(before.count(name), 1u) << name;
    EXPECT_EQ(sheetIn(target), L"Replaced");

    // The other target's leftover goes with that target's next save.
    ASSERT_TRUE(saveBook(other, L"Other again"));
    EXPECT_EQ(namesInFolder().size(), 7u);

    ASSERT_EQ(write(goOn, "y", 1), 1);
    close(goOn);
    waitpid(liveSave, &status, 0);
    EXPECT_EQ(namesInFolder().size(), 6u);
}

}  // namespace
