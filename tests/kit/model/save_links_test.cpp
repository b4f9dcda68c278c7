// A save through a symbolic link follows it only where the kernel's
// protection for shared folders would: in a sticky folder every user may
// write to, another user's link (unless the folder is theirs) is refused, so
// it cannot lead the saver to overwrite or create a file of the saver's,
// whether it is the last name of the path or a folder on the way.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <set>
#include <string>

#include "save_folder.h"
#include "unprivileged.h"

using namespace kit_model_test;

namespace {

using SaveLinks = SaveFolder;

// lstat examines the link itself rather than its target, and a missing path answers false.
bool isLink(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

TEST_F(SaveLinks, OnlyLinksTheKernelWouldFollowInASharedFolderAreFollowed) {
    // lchown to another user, like chown to kNobody, needs root.
    if (geteuid() != 0) GTEST_SKIP() << "links of another user can only be made by root";
    struct Case {
        const char* what;
        mode_t folderMode;
        uid_t folderOwner, linkOwner;
        bool dangling, followed;
    };
    // 01777 is sticky and writable by all. Only that mode refuses a link, and only when the link's
    // owner is neither the saver (uid 0) nor the folder's owner. Case 5 (01775) and case 6 (0777)
    // fail that test, so they are followed, the dangling one in case 6 included.
    const Case cases[] = {
        {"another user's link in a shared folder", 01777, 0, kNobody, false, false},
        {"another user's dangling link in a shared folder", 01777, 0, kNobody, true, false},
        {"the saver's own link there", 01777, 0, 0, false, true},
        {"the folder owner's link there", 01777, kNobody, kNobody, false, true},
        {"another user's link in a sticky folder not all may write", 01775, 0, kNobody, false, true},
        {"another user's link in a folder all may write, not sticky", 0777, 0, kNobody, true, true},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets numbered names because the test folder is not emptied between cases.
        const std::string shared = folder + "/shared" + std::to_string(++round);
        const std::string mine = folder + "/mine" + std::to_string(round) + ".xlsx";
        const std::string link = shared + "/book.xlsx";
        ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
        ASSERT_EQ(chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(chmod(shared.c_str(), c.folderMode), 0);
        // For a dangling case mine is never made, so a followed save would create it through the
        // link.
        if (!c.dangling) {
            ASSERT_TRUE(saveBook(mine, L"Mine"));
        }
        ASSERT_EQ(symlink(mine.c_str(), link.c_str()), 0);
        // Changes the owner of the link itself, not of mine.
        ASSERT_EQ(lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);

        // Directly, and through a link of the saver's own that leads to it.
        for (const std::string& path : {link, folder + "/to" + std::to_string(round)}) {
            // The second path is the saver's own link to the planted one. The rule must still
            // judge the planted link when it is reached indirectly.
            if (path != link) {
                ASSERT_EQ(symlink(link.c_str(), path.c_str()), 0);
            }
            std::string error;
            const bool saved = saveBook(path, L"Saved", &error);
            EXPECT_EQ(saved, c.followed) << path << ": " << error;
            // A followed save writes through to mine; the refusal checks below apply only when it
            // is refused.
            if (c.followed) {
                EXPECT_EQ(sheetIn(mine), L"Saved");
                continue;
            }
            // The reason names the planted link and its folder, not the path that was asked for.
            EXPECT_EQ(error, "'" + link + "' is a symbolic link of another user in the shared folder " +
                                 shared +
                                 ", and links there are followed only when they are the saver's or the "
                                 "folder owner's");
            // A refused save must neither create a dangling link's target nor overwrite an
            // existing one.
            if (c.dangling)
                EXPECT_NE(access(mine.c_str(), F_OK), 0) << "the link's target was created";
            else
                EXPECT_EQ(sheetIn(mine), L"Mine");
        }
        EXPECT_TRUE(isLink(link));
        // Neither the link nor any temporary file may be replaced or left beside it in the shared
        // folder.
        EXPECT_EQ(namesIn(shared), std::set<std::string>{"book.xlsx"});
    }
}

// Runs the saves of a test from another working folder, and goes back.
class WorkingFolder {
public:
    // entered_ is true only if the old folder was recorded and the chdir succeeded, so the
    // destructor never changes to an empty or unknown path.
    explicit WorkingFolder(const std::string& path) {
        if (getcwd(previous_, sizeof previous_) == nullptr) previous_[0] = 0;
        entered_ = previous_[0] && chdir(path.c_str()) == 0;
    }
    ~WorkingFolder() {
        // A destructor cannot use ASSERT, so a failed return becomes a recorded failure.
        if (entered_ && chdir(previous_) != 0) ADD_FAILURE() << "cannot go back to " << previous_;
    }
    bool entered() const { return entered_; }

private:
    char previous_[PATH_MAX];
    bool entered_ = false;
};

TEST_F(SaveLinks, ALinkToAFolderOnThePathFollowsTheSameRule) {
    if (geteuid() != 0) GTEST_SKIP() << "links of another user can only be made by root";
    struct Case {
        const char* what;
        uid_t folderOwner, linkOwner;
        bool followed;
    };
    const Case cases[] = {
        {"another user's link to a folder, planted in a shared folder", 0, kNobody, false},
        {"the saver's own link there", 0, 0, true},
        {"the folder owner's link there", kNobody, kNobody, true},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string n = std::to_string(++round);
        // elsewhere: a folder of the saver's that the link's owner cannot write.
        const std::string shared = "shared" + n, elsewhere = folder + "/elsewhere" + n;
        const std::string link = shared + "/dirlink";
        ASSERT_EQ(mkdir((folder + "/" + shared).c_str(), 0700), 0);
        ASSERT_EQ(chown((folder + "/" + shared).c_str(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(chmod((folder + "/" + shared).c_str(), 01777), 0);
        ASSERT_EQ(mkdir(elsewhere.c_str(), 0755), 0);
        ASSERT_EQ(symlink(elsewhere.c_str(), (folder + "/" + link).c_str()), 0);
        ASSERT_EQ(lchown((folder + "/" + link).c_str(), c.linkOwner, c.linkOwner), 0);
        // A link of the saver's own to the shared folder, relative to where it is.
        ASSERT_EQ(symlink(shared.c_str(), (folder + "/via" + n).c_str()), 0);

        // working is the folder to save from (empty means stay). refusedLink and refusedIn are
        // what the reason must name.
        struct Path {
            std::string asked, working, refusedLink, refusedIn;
        };
        // The second and third paths are relative, the third with "./" and a doubled slash; the
        // reason still names "shared1/dirlink" in "shared1". The fourth goes through via1, yet the
        // reason names the link where it really lies.
        const Path paths[] = {
            {folder + "/" + link + "/mid.xlsx", "", folder + "/" + link, folder + "/" + shared},
            {link + "/mid.xlsx", folder, link, shared},
            {"./" + link + "//mid.xlsx", folder, link, shared},
            {folder + "/via" + n + "/dirlink/mid.xlsx", "", folder + "/" + link, folder + "/" + shared},
        };
        for (const Path& p : paths) {
            SCOPED_TRACE(p.asked);
            std::string error;
            bool saved;
            {
                // The block ends the WorkingFolder before the checks, so sheetIn and namesIn run
                // from the original folder.
                WorkingFolder working(p.working.empty() ? "." : p.working);
                ASSERT_TRUE(working.entered());
                saved = saveBook(p.asked, L"Saved", &error);
            }
            EXPECT_EQ(saved, c.followed) << error;
            if (c.followed) {
                EXPECT_EQ(sheetIn(elsewhere + "/mid.xlsx"), L"Saved");
                continue;
            }
            EXPECT_EQ(error, "'" + p.refusedLink +
                                 "' is a symbolic link of another user in the shared folder " + p.refusedIn +
                                 ", and links there are followed only when they are the saver's or the "
                                 "folder owner's");
            // A refused save must put nothing in elsewhere, not even a temporary file.
            EXPECT_EQ(namesIn(elsewhere), std::set<std::string>{}) << "written through the planted link";
        }
        EXPECT_EQ(namesIn(folder + "/" + shared), std::set<std::string>{"dirlink"});
    }
}

}  // namespace
