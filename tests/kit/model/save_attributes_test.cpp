// A save replaces the file by renaming a new one over it; the new file takes
// the old one's extended attributes, its ACL among them, as it takes its
// mode and owner.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "save_folder.h"
#include "unprivileged.h"

using namespace kit_model_test;

namespace {

using SaveAttributes = SaveFolder;

// An access ACL as the kernel stores it: version 2, then (tag, permissions,
// id) entries in order of tag. user::rw- user:nobody:r-- group::r-- mask::r-- other::---
std::string accessAcl() {
    struct Entry {
        std::uint16_t tag, perm;
        std::uint32_t id;
    };
    const std::uint32_t none = 0xffffffffu;
    const Entry entries[] = {
        {0x01, 6, none}, {0x02, 4, kNobody}, {0x04, 4, none}, {0x10, 4, none}, {0x20, 0, none}};
    std::string value;
    auto put = [&](const void* data, std::size_t size) {
        value.append(static_cast<const char*>(data), size);
    };
    const std::uint32_t version = 2;
    put(&version, sizeof version);
    for (const Entry& e : entries) {
        put(&e.tag, sizeof e.tag);
        put(&e.perm, sizeof e.perm);
        put(&e.id, sizeof e.id);
    }
    return value;
}

std::string attributeOf(const std::string& path, const char* name) {
    std::vector<char> value(4096);
    const ssize_t n = getxattr(path.c_str(), name, value.data(), value.size());
    return n < 0 ? "(none: " + std::string(std::strerror(errno)) + ")"
                 : std::string(value.data(), std::size_t(n));
}

TEST_F(SaveAttributes, TheReplacementKeepsTheOldFilesAttributesAndAcl) {
    ASSERT_TRUE(saveBook(target, L"First"));
    const std::string user = "kept across saves";
    if (setxattr(target.c_str(), "user.origin", user.data(), user.size(), 0) != 0) {
        ASSERT_TRUE(errno == ENOTSUP || errno == EOPNOTSUPP) << std::strerror(errno);
        GTEST_SKIP() << "the file system of /tmp has no user extended attributes";
    }
    const std::string acl = accessAcl();
    if (setxattr(target.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0) {
        ASSERT_TRUE(errno == ENOTSUP || errno == EOPNOTSUPP) << std::strerror(errno);
        GTEST_SKIP() << "the file system of /tmp has no POSIX ACLs";
    }
    const mode_t mode = statOf(target).st_mode;

    std::string error;
    ASSERT_TRUE(saveBook(target, L"Second", &error)) << error;
    EXPECT_EQ(sheetIn(target), L"Second");
    EXPECT_EQ(attributeOf(target, "user.origin"), user);
    EXPECT_EQ(attributeOf(target, "system.posix_acl_access"), acl);
    EXPECT_EQ(statOf(target).st_mode, mode);
    EXPECT_EQ(namesInFolder(), std::set<std::string>{"book.xlsx"});
}

}  // namespace
