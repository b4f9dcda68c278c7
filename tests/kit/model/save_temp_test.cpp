// The temporary file a save writes beside its target: its name fits beside a
// target whose name is as long as the folder allows, and the next save of the
// same target removes the one a killed save left, but never one that a save
// elsewhere is still writing, whether from a process gone from this pid
// namespace's view or from another pid namespace sharing the folder.
#include "model/save_temp.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>

#include "save_folder.h"

using namespace kit_model_test;

namespace {

// How the process writing a pending save's temporary file lives.
enum class Saver {
    killed,         // killed once the file is written
    live,           // a child of the test, waiting to finish
    handedOver,     // the file's creator has exited; a child of it holds the file and finishes
    otherPidSpace,  // in a pid namespace of its own, with a pid no process has here
};

// A save another process has started: its temporary file is written and
// locked, and it waits to be told to rename the file over its target.
struct PendingSave {
    std::string temp;  // empty when it could not be started
    std::string skipped;
    pid_t child = -1;
    int goOn = -1, done = -1;
};

bool writeAll(int fd, const std::string& text) {
    return write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

// A book with one sheet, "Pending", as a save writes it.
std::string pendingImage() {
    BookPtr book = makeBook(true);
    book->addSheet(L"Pending")->writeNum(0, 0, 1);
    const char* image = nullptr;
    unsigned size = 0;
    return book->saveRaw(&image, &size) ? std::string(image, size) : std::string();
}

// In the saving process: writes image to a temporary file, sends its name,
// and renames it over target when told.
[[noreturn]] void saveInSteps(const std::string& target, const std::string& image, Saver how, int ready,
                              int resume, int done) {
    std::string temp;
    const int fd = image.empty() ? -1 : kit::model::createSaveTemp(target, 0644, temp);
    if (fd < 0 || !writeAll(fd, image)) _exit(1);
    if (how == Saver::killed) {
        if (!writeAll(ready, temp + "\n")) _exit(1);
        raise(SIGKILL);
    }
    if (how == Saver::handedOver && fork() != 0) _exit(0);  // the child inherits the file and its lock
    if (!writeAll(ready, temp + "\n")) _exit(1);
    char c = 0;
    if (read(resume, &c, 1) != 1) _exit(1);
    c = rename(temp.c_str(), target.c_str()) == 0 ? 'y' : 'n';
    _exit(writeAll(done, std::string(1, c)) ? 0 : 1);
}

// A pid that no process has in the test's pid namespace.
pid_t unusedPid() {
    long max = 32768;
    if (FILE* f = fopen("/proc/sys/kernel/pid_max", "r")) {
        if (fscanf(f, "%ld", &max) != 1) max = 32768;
        fclose(f);
    }
    for (pid_t pid = static_cast<pid_t>(max) - 1; pid > 300; --pid)
        if (kill(pid, 0) != 0 && errno == ESRCH) return pid;
    return 0;
}

// In a child of the test: makes a pid namespace in which the saver gets the
// pid `pid`, and runs it there. Sends "skip: <reason>" when it cannot.
[[noreturn]] void saveInOtherPidSpace(const std::string& target, const std::string& image, pid_t pid,
                                      int ready, int resume, int done) {
    if (unshare(CLONE_NEWPID) != 0) _exit(writeAll(ready, "skip: cannot make a pid namespace\n") ? 0 : 1);
    const pid_t init = fork();
    if (init != 0) {
        int status = 0;
        _exit(init > 0 && waitpid(init, &status, 0) == init && WIFEXITED(status) ? WEXITSTATUS(status) : 1);
    }
    // The namespace's first process: its next child takes the pid after the last one handed out.
    std::ofstream last("/proc/sys/kernel/ns_last_pid");
    if (!(last << (pid - 1) << std::flush))
        _exit(writeAll(ready, "skip: cannot choose a pid in the namespace\n") ? 0 : 1);
    last.close();
    const pid_t saver = fork();
    if (saver == 0) saveInSteps(target, image, Saver::live, ready, resume, done);
    int status = 0;
    _exit(saver > 0 && waitpid(saver, &status, 0) == saver && WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

PendingSave startSave(const std::string& target, Saver how) {
    PendingSave pending;
    int ready[2], resume[2], done[2];
    if (pipe(ready) != 0 || pipe(resume) != 0 || pipe(done) != 0) return pending;
    const pid_t pid = how == Saver::otherPidSpace ? unusedPid() : 0;
    const std::string image = pendingImage();  // before the fork, which copies no thread of the kit's
    pending.child = fork();
    if (pending.child == 0) {
        close(ready[0]);
        close(resume[1]);  // so that the saver sees the end when the test is gone
        close(done[0]);
        if (how == Saver::otherPidSpace)
            saveInOtherPidSpace(target, image, pid, ready[1], resume[0], done[1]);
        saveInSteps(target, image, how, ready[1], resume[0], done[1]);
    }
    close(ready[1]);
    close(resume[0]);
    close(done[1]);
    std::string line;
    char c = 0;
    while (read(ready[0], &c, 1) == 1 && c != '\n') line += c;
    close(ready[0]);
    if (line.compare(0, 6, "skip: ") == 0)
        pending.skipped = line.substr(6);
    else
        pending.temp = line;
    pending.goOn = resume[1];
    pending.done = done[0];
    // The creator of a handed-over file is gone before anyone looks at it.
    if (how == Saver::killed || how == Saver::handedOver || !pending.skipped.empty())
        waitpid(pending.child, nullptr, 0);
    return pending;
}

// Tells the save to finish; answers whether its rename went through.
bool finish(PendingSave& pending) {
    char c = 0;
    const bool told = write(pending.goOn, "y", 1) == 1;
    const bool renamed = told && read(pending.done, &c, 1) == 1 && c == 'y';
    close(pending.goOn);
    close(pending.done);
    waitpid(pending.child, nullptr, 0);
    return renamed;
}

class SaveTemp : public SaveFolder {
protected:
    // A save elsewhere keeps its temporary file while another save of the
    // same target comes and goes, and then finishes itself.
    void expectTheLaterSaveFinishes(PendingSave pending) {
        if (!pending.skipped.empty()) GTEST_SKIP() << pending.skipped;
        ASSERT_FALSE(pending.temp.empty()) << "the save did not start";
        std::string error;
        ASSERT_TRUE(saveBook(target, L"Meanwhile", &error)) << error;
        EXPECT_EQ(sheetIn(target), L"Meanwhile");
        EXPECT_TRUE(finish(pending)) << "the pending save lost its temporary file";
        EXPECT_EQ(sheetIn(target), L"Pending");
        EXPECT_EQ(namesInFolder(), std::set<std::string>{"book.xlsx"});
    }
};

std::string baseOf(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

long nameMax(const std::string& folder) {
    const long max = pathconf(folder.c_str(), _PC_NAME_MAX);
    return max > 0 ? max : 255;
}

TEST_F(SaveTemp, ATargetNameAsLongAsTheFolderAllowsIsSaved) {
    const long max = nameMax(folder);
    for (long length : {max - 6, max}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(static_cast<std::size_t>(length) - 5, 'b') + ".xlsx";
        const std::string path = folder + "/" + name;
        std::string error;
        ASSERT_TRUE(saveBook(path, L"New", &error)) << error;
        ASSERT_TRUE(saveBook(path, L"Replaced", &error)) << error;
        EXPECT_EQ(sheetIn(path), L"Replaced");
        EXPECT_EQ(namesInFolder(), std::set<std::string>{name});
        unlink(path.c_str());
    }
}

TEST_F(SaveTemp, TheNextSaveRemovesTheTemporaryFilesOfKilledSavesOnly) {
    const std::string longName = folder + "/" + std::string(static_cast<std::size_t>(nameMax(folder)), 'b');
    for (const std::string& path : {target, longName}) {
        SCOPED_TRACE(path.size());
        ASSERT_TRUE(saveBook(path, L"Old"));
        const std::string other = folder + "/other.xlsx";
        ASSERT_TRUE(saveBook(other, L"Other"));
        const PendingSave killed = startSave(path, Saver::killed);
        const PendingSave killedOther = startSave(other, Saver::killed);
        ASSERT_FALSE(killed.temp.empty());
        ASSERT_FALSE(killedOther.temp.empty());
        // Names near the save's own are left alone.
        const std::string temp = baseOf(killed.temp);
        for (const std::string& name : {temp + "x", temp.substr(0, temp.size() - 1), "x" + temp,
                                        temp.substr(0, temp.size() - 5) + "X.tmp", std::string("notes.tmp")})
            ASSERT_TRUE(saveBook(folder + "/" + name, L"Unrelated"));
        PendingSave live = startSave(path, Saver::live);
        ASSERT_FALSE(live.temp.empty());
        const std::set<std::string> before = namesInFolder();

        ASSERT_TRUE(saveBook(path, L"Replaced"));
        std::set<std::string> expected = before;
        expected.erase(baseOf(killed.temp));
        EXPECT_EQ(namesInFolder(), expected) << "the killed save's temporary file, and that alone, is gone";
        EXPECT_EQ(sheetIn(path), L"Replaced");

        // The other target's leftover goes with that target's next save.
        ASSERT_TRUE(saveBook(other, L"Other again"));
        expected.erase(baseOf(killedOther.temp));
        EXPECT_EQ(namesInFolder(), expected);

        EXPECT_TRUE(finish(live));
        EXPECT_EQ(sheetIn(path), L"Pending");
        std::system(("rm -rf '" + folder + "'/* '" + folder + "'/.??*").c_str());
    }
}

TEST_F(SaveTemp, AFileHeldByASaveWhoseCreatorIsGoneIsKept) {
    ASSERT_TRUE(saveBook(target, L"Old"));
    expectTheLaterSaveFinishes(startSave(target, Saver::handedOver));
}

TEST_F(SaveTemp, ASaveInAnotherPidNamespaceKeepsItsFile) {
    if (geteuid() != 0) GTEST_SKIP() << "making a pid namespace takes root";
    ASSERT_TRUE(saveBook(target, L"Old"));
    expectTheLaterSaveFinishes(startSave(target, Saver::otherPidSpace));
}

}  // namespace
