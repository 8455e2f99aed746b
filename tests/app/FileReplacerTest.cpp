#include "FileReplacer.h"

#include "TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{
size_t FilesIn(const std::string& folder)
{
    size_t count = 0;
    for (const auto& item : std::filesystem::directory_iterator(folder))
        count += item.is_regular_file();
    return count;
}
} // namespace

TEST(FileReplacer, ReplacesTheWholeFileAndKeepsItsPermissions)
{
    qbtest::TempDir dir;
    const std::string path = dir.File("log.csv");
    qbtest::WriteFile(path, "old\n");
    ::chmod(path.c_str(), 0640);
    kvFileReplacer file;
    ASSERT_TRUE(file.Begin(wxString::FromUTF8(path)));
    EXPECT_TRUE(file.Write("new\n"));
    EXPECT_EQ(qbtest::ReadFile(path), "old\n");
    EXPECT_TRUE(file.Write("rows\n"));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(qbtest::ReadFile(path), "new\nrows\n");
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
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
