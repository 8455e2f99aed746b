/*
 * Tests kvFileReplacer through its Begin, Write and Commit sequence: written data reaches the
 * target only at Commit, and Commit must keep the file's mode, its owner and any symbolic links
 * that name it. Each test counts the regular files left in the folder, so anything the replacement
 * leaves behind shows up as an extra file. When Begin fails, the later Write and Commit calls must
 * fail too. An object dropped without Commit must leave the old contents in place.
 */
#include "FileReplacer.h"

#include "FileAccess.h"
#include "TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{
// Counts regular files only, so folders and symbolic links are not counted, but any other file the
// replacer leaves behind raises the count.
size_t FilesIn(const std::string& folder)
{
    size_t count = 0;
    for (const auto& item : std::filesystem::directory_iterator(folder))
        count += item.is_regular_file();
    return count;
}
} // namespace

TEST(FileReplacer, ReplacesTheWholeFileAndKeepsItsPermissionsAndOwner)
{
    qbtest::TempDir dir;
    const std::string path = dir.File("log.csv");
    qbtest::WriteFile(path, "old\n");
    ::chmod(path.c_str(), 0660);
    // Changing the owner needs root, so when the test is not root it skips the owner check and
    // tests only the mode and the contents.
    const bool root = ::geteuid() == 0;
    if (root)
    {
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    }
    kvFileReplacer file;
    ASSERT_TRUE(file.Begin(wxString::FromUTF8(path)));
    EXPECT_TRUE(file.Write("new\n"));
    // Written data stays out of the target until Commit.
    EXPECT_EQ(qbtest::ReadFile(path), "old\n");
    EXPECT_TRUE(file.Write("rows\n"));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(qbtest::ReadFile(path), "new\nrows\n");
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0660u);
    if (root)
    {
        EXPECT_EQ(st.st_uid, 65534u);
    }
    // A count of one means the replacement left nothing beside the log.
    EXPECT_EQ(FilesIn(dir.Path()), 1u);
}

// The shared log is often a link in each user's folder to the one file on a share.
TEST(FileReplacer, ReplacesTheFileALinkNamesAndKeepsTheLink)
{
    qbtest::TempDir dir;
    ASSERT_EQ(::mkdir(dir.File("share").c_str(), 0777), 0);
    qbtest::WriteFile(dir.File("share/log.csv"), "old\n");
    ASSERT_EQ(::symlink("share/log.csv", dir.File("link.csv").c_str()), 0);
    // second.csv links to link.csv, which links into share, so Begin must follow two links to
    // reach the real file.
    ASSERT_EQ(::symlink(dir.File("link.csv").c_str(), dir.File("second.csv").c_str()), 0);
    kvFileReplacer file;
    ASSERT_TRUE(file.Begin(wxString::FromUTF8(dir.File("second.csv"))));
    EXPECT_TRUE(file.Write("new\n"));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(qbtest::ReadFile(dir.File("share/log.csv")), "new\n");
    struct stat st;
    ASSERT_EQ(::lstat(dir.File("link.csv").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::lstat(dir.File("second.csv").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    // Only the real file is in share, so nothing was created beside it there.
    EXPECT_EQ(FilesIn(dir.File("share")), 1u);
}

// Renaming over it would replace even a file this process may not write, or a folder's entry
// that is no file at all.
TEST(FileReplacer, NeverReplacesWhatItMayNotWrite)
{
    qbtest::TempDir dir;
    const std::string readOnly = dir.File("read-only.csv");
    qbtest::WriteFile(readOnly, "old\n");
    ::chmod(readOnly.c_str(), 0444);
    if (::geteuid() == 0)
    {
        ASSERT_EQ(::chown(readOnly.c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(::mkdir(dir.File("folder.csv").c_str(), 0777), 0);
    // Drops the file-permission override for the rest of the test, so a root run meets the 0444
    // mode as any user would.
    AsOrdinaryUser user;
    for (const std::string& path : {readOnly, dir.File("folder.csv")})
    {
        kvFileReplacer file;
        EXPECT_FALSE(file.Begin(wxString::FromUTF8(path))) << path;
        EXPECT_FALSE(file.Write("new\n"));
        EXPECT_FALSE(file.Commit());
    }
    EXPECT_EQ(qbtest::ReadFile(readOnly), "old\n");
    // Only read-only.csv counts here, because folder.csv is a folder.
    EXPECT_EQ(FilesIn(dir.Path()), 1u);
}

TEST(FileReplacer, LeavesTheOldFileWhenNotCommitted)
{
    qbtest::TempDir dir;
    const std::string path = dir.File("log.csv");
    qbtest::WriteFile(path, "old\n");
    {
        kvFileReplacer file;
        ASSERT_TRUE(file.Begin(wxString::FromUTF8(path)));
        // The result of Write is ignored, and the object goes out of scope without Commit.
        file.Write("half");
    }
    EXPECT_EQ(qbtest::ReadFile(path), "old\n");
    EXPECT_EQ(FilesIn(dir.Path()), 1u);
}

TEST(FileReplacer, FailsInAFolderThatDoesNotExist)
{
    qbtest::TempDir dir;
    kvFileReplacer file;
    EXPECT_FALSE(file.Begin(wxString::FromUTF8(dir.File("missing/log.csv"))));
    EXPECT_FALSE(file.Write("x"));
    EXPECT_FALSE(file.Commit());
}
