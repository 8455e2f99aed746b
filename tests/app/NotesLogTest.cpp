#include "NotesLog.h"

#include "Entry.h"
#include "NotesLogDialogs.h"
#include "Recorder.h"
#include "SortedPool.h"
#include "TestSupport.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>
#include <wx/fileconf.h>

using namespace std::chrono_literals;

namespace
{
const std::string kHeader = "EPOCH Time,ISO Date,ISO Time,UID,Note,Showname,Fixture ID,Username\n";

// Answers the log's questions as a test sets them, and counts them.
struct Dialogs : kvNotesLogDialogs
{
    bool SelectLogFolder(wxString& chosen) override
    {
        ++asked;
        chosen = folder;
        return !folder.empty();
    }
    bool SelectSavePath(wxString& path) override
    {
        ++asked;
        path = savePath;
        return !savePath.empty();
    }
    bool SelectOpenPath(wxString& path) override
    {
        ++asked;
        path = openPath;
        return !openPath.empty();
    }
    int AskSaveChanges() override
    {
        ++asked;
        return saveChanges;
    }

    wxString folder, savePath, openPath;
    int saveChanges = wxNO;
    int asked = 0;
};

// One running copy of the program: its entry pool, registered notes log and dialogs.
struct Copy
{
    Copy()
    {
        pool.AddKey("GenericDescription");
        pool.AddKey("GenericTimestamp");
        pool.AddKey("GenericUID");
        pool.AddReference(&log);
        log.SetLockTimes(60s, 200ms);
    }
    ~Copy()
    {
        pool.RemoveAllReferences();
        pool.Clear(false, true, false);
    }

    // Start-up with "LastFile" naming the path.
    void Start(const std::string& path)
    {
        log.GetConfig()->Write("LastFile", wxString::FromUTF8(path));
        log.OpenLastFile();
    }

    kvEntry* Keep(const wxString& row)
    {
        kvEntry* entry = new kvEntry;
        entry->FromCSVLine(row);
        EXPECT_TRUE(log.KeepEntry(entry));
        return entry;
    }

    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        for (auto node = pool.GetList()->GetFirst(); node; node = node->GetNext())
        {
            wxString row = static_cast<kvEntry*>(node->GetData())->ToCSVLine();
            rows.push_back(row.RemoveLast().ToStdString(wxConvUTF8));
        }
        return rows;
    }

    qbSortedPool pool{2147483647};
    Dialogs dialogs;
    kvNotesLog log{pool, dialogs};
};

// Lowers the size up to which this process may write files, as a full disk would stop it.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_Old);
        struct rlimit limit = m_Old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &m_Old); }

private:
    struct rlimit m_Old;
};

class NotesLog : public ::testing::Test
{
protected:
    void SetUp() override { setenv("HOME", home.Path().c_str(), 1); }

    std::string LogPath() const { return dir.File("FixtureNotesLog.csv"); }
    std::string LockPath() const { return dir.File("FixtureNotesLog.lck"); }
    std::string Log() const { return qbtest::ReadFile(LogPath()); }
    static bool Exists(const std::string& path)
    {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0;
    }

    qbtest::TempDir home;
    qbtest::TempDir dir;
};

const std::string kRowA = "1000,1970-01-01,00:00:01,0123-456789AB,lamp off,Show A,12,Ann";
const std::string kRowB = "2000,1970-01-01,00:00:02,0123-456789AB,gobo stuck,Show A,13,Bob";
const std::string kRowC = "3000,1970-01-01,00:00:03,4567-00000001,fan loud,Show B,7,Cy";
} // namespace

TEST_F(NotesLog, LoadsRowsInKeyOrderWithinOneBulkChange)
{
    qbtest::WriteFile(LogPath(), kHeader + kRowB + "\n" + kRowA + "\n");
    Copy copy;
    qbtest::Recorder recorder;
    copy.pool.AddReference(&recorder);
    copy.Start(LogPath());
    EXPECT_EQ(copy.Rows(), (std::vector<std::string>{kRowA, kRowB}));
    EXPECT_EQ(recorder.Values(qbEVT_POOL), (std::vector<int>{6006, -1, -1, 6007}));
    EXPECT_EQ(copy.dialogs.asked, 0);
    EXPECT_TRUE(copy.log.GetPendingEntries().IsEmpty());
}

TEST_F(NotesLog, ReadsEveryLineEndAndSkipsHeadersAndLinesWithoutSeparator)
{
    const std::string expectedRow = "abc,,,,,,,";
    for (const std::string end : {"\n", "\r\n", "\r"})
    {
        qbtest::WriteFile(LogPath(), "\xEF\xBB\xBF" + kHeader.substr(0, kHeader.size() - 1) + end + "abc" +
                                         end + "EPOCH Time,ISO Date,ISO Time,UID,Note,whatever" + end +
                                         kRowA + end + end + "abc," + end + kRowB);
        Copy copy;
        copy.Start(LogPath());
        EXPECT_EQ(copy.Rows(), (std::vector<std::string>{kRowA, kRowB, expectedRow})) << end.size();
    }
}

TEST_F(NotesLog, KeepsLinesWithBadBytesAndReadsOn)
{
    qbtest::WriteFile(LogPath(), "1000,d,t,u,l\xE4mpchen,s,f,u\n" + kRowB + "\n");
    Copy copy;
    copy.Start(LogPath());
    ASSERT_EQ(copy.pool.GetList()->GetCount(), 2u);
    const kvEntry* first = static_cast<kvEntry*>(copy.pool.GetList()->GetFirst()->GetData());
    EXPECT_EQ(first->m_Message.GetValue().ToStdWstring(), L"l\uFFFDmpchen");
    EXPECT_EQ(copy.Rows()[1], kRowB);
}

TEST_F(NotesLog, WritesAndReadsBackValuesWithSeparatorsQuotesAndLineEnds)
{
    Copy writer;
    writer.Start(LogPath());
    kvEntry* entry = writer.Keep(kRowA);
    entry->m_Message.SetValue("red, blue\n\"second\" line");
    ASSERT_TRUE(writer.log.FlushPendingEntries());
    Copy reader;
    reader.Start(LogPath());
    ASSERT_EQ(reader.pool.GetList()->GetCount(), 1u);
    EXPECT_EQ(static_cast<kvEntry*>(reader.pool.GetList()->GetFirst()->GetData())->m_Message.GetValue(),
              "red, blue\n\"second\" line");
}

TEST_F(NotesLog, ImportSkipsRowsFoundFromTheFirstOnward)
{
    qbtest::WriteFile(LogPath(), kHeader + kRowA + "\n" + kRowB + "\n" + kRowC + "\n");
    const std::string import = dir.File("import.csv");
    Copy copy;
    copy.Start(LogPath());

    // All found, in pool order: nothing added, nothing queued.
    qbtest::WriteFile(import, kRowB + "\n" + kRowC + "\n");
    copy.dialogs.openPath = wxString::FromUTF8(import);
    wxCommandEvent event;
    copy.log.OnImportData(event);
    EXPECT_EQ(copy.pool.GetList()->GetCount(), 3u);
    EXPECT_TRUE(copy.log.GetPendingEntries().IsEmpty());

    // Found first, then a row before the match is looked up from the match onward: not found.
    qbtest::WriteFile(import, kRowB + "\n" + kRowA + "\n");
    copy.log.OnImportData(event);
    EXPECT_EQ(copy.pool.GetList()->GetCount(), 4u);
    EXPECT_EQ(copy.log.GetPendingEntries().GetCount(), 1u);
    EXPECT_EQ(copy.log.GetLogFile(), wxString::FromUTF8(LogPath()));
}

TEST_F(NotesLog, ImportWhoseFirstRowIsNewTakesEveryRowAndTheNextTickAppendsThem)
{
    qbtest::WriteFile(LogPath(), kHeader + kRowA + "\n");
    const std::string import = dir.File("import.csv");
    const std::string newRow = "500,1970-01-01,00:00:00,0000-00000009,new,Show C,1,Dee";
    qbtest::WriteFile(import, newRow + "\r\n" + kRowA + "\r\n");
    Copy copy;
    copy.Start(LogPath());
    copy.log.LoadLogFile(wxString::FromUTF8(import), true);
    EXPECT_EQ(copy.Rows(), (std::vector<std::string>{newRow, kRowA, kRowA}));
    EXPECT_EQ(copy.log.GetPendingEntries().GetCount(), 2u);
    ASSERT_TRUE(copy.log.FlushPendingEntries());
    EXPECT_EQ(Log(), kHeader + kRowA + "\n" + newRow + "\n" + kRowA + "\n");
}

TEST_F(NotesLog, TickAppendsKeptEntriesInOrderUnderTheLock)
{
    Copy copy;
    copy.Start(LogPath()); // no such file yet: it is created by the first append, without header
    copy.Keep(kRowB);
    copy.Keep(kRowA);
    ASSERT_TRUE(copy.log.FlushPendingEntries());
    EXPECT_EQ(Log(), kRowB + "\n" + kRowA + "\n");
    EXPECT_TRUE(copy.log.GetPendingEntries().IsEmpty());
    EXPECT_FALSE(Exists(LockPath()));
    EXPECT_TRUE(copy.log.FlushPendingEntries());
    EXPECT_EQ(Log(), kRowB + "\n" + kRowA + "\n");
}

TEST_F(NotesLog, TickWaitsWhileAnotherCopyHoldsTheLock)
{
    Copy copy;
    copy.Start(LogPath());
    copy.Keep(kRowA);
    qbtest::WriteFile(LockPath(), "In use by:\nKelvra Zib\n");
    EXPECT_FALSE(copy.log.FlushPendingEntries());
    EXPECT_FALSE(Exists(LogPath()));
    EXPECT_EQ(qbtest::ReadFile(LockPath()), "In use by:\nKelvra Zib\n");
    copy.Keep(kRowB);
    ::unlink(LockPath().c_str());
    ASSERT_TRUE(copy.log.FlushPendingEntries());
    EXPECT_EQ(Log(), kRowA + "\n" + kRowB + "\n");
}

TEST_F(NotesLog, TickTakesOverALockLeftByACopyThatDied)
{
    Copy copy;
    copy.Start(LogPath());
    copy.log.SetLockTimes(300ms, 0ms);
    copy.Keep(kRowA);
    qbtest::WriteFile(LockPath(), "In use by:\nKelvra Zib\n");
    EXPECT_FALSE(copy.log.FlushPendingEntries());
    testing::internal::CaptureStdout();
    EXPECT_TRUE(qbtest::WaitFor([&] { return copy.log.FlushPendingEntries(); }, 3000));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("abandoned lock"), std::string::npos);
    EXPECT_EQ(Log(), kRowA + "\n");
    EXPECT_FALSE(Exists(LockPath()));
}

TEST_F(NotesLog, EntriesStayPendingWhenTheLogCannotBeAppendedTo)
{
    Copy copy;
    ::mkdir(LogPath().c_str(), 0777); // a folder where the log should be
    copy.Start(LogPath());
    copy.Keep(kRowA);
    EXPECT_FALSE(copy.log.FlushPendingEntries());
    EXPECT_EQ(copy.log.GetPendingEntries().GetCount(), 1u);
    EXPECT_FALSE(Exists(LockPath()));
}

TEST_F(NotesLog, AppendStartsOnANewLineAfterARowCutOff)
{
    qbtest::WriteFile(LogPath(), kRowA + "\n2000,1970-01-01,00:0");
    Copy copy;
    copy.Start(LogPath());
    copy.Keep(kRowC);
    ASSERT_TRUE(copy.log.FlushPendingEntries());
    EXPECT_EQ(Log(), kRowA + "\n2000,1970-01-01,00:0\n" + kRowC + "\n");
}

TEST_F(NotesLog, RewriteWritesHeaderAndPoolInListOrderAndStoresLastFile)
{
    qbtest::WriteFile(LogPath(), kRowC + "\n" + kRowA + "\n");
    {
        Copy copy;
        copy.Start(LogPath());
        copy.Keep(kRowB);
        ASSERT_TRUE(copy.log.WriteLogFile(wxString::FromUTF8(LogPath())));
        EXPECT_EQ(Log(), kHeader + kRowA + "\n" + kRowC + "\n" + kRowB + "\n");
        // The kept entry was written by the rewrite: the next tick does not write it again.
        EXPECT_TRUE(copy.log.GetPendingEntries().IsEmpty());
        EXPECT_TRUE(copy.log.FlushPendingEntries());
        EXPECT_EQ(Log(), kHeader + kRowA + "\n" + kRowC + "\n" + kRowB + "\n");
    }
    // The settings store is written when the log component goes.
    EXPECT_NE(qbtest::ReadFile(home.File(".KelvraZib")).find("LastFile=" + LogPath()), std::string::npos);
}

TEST_F(NotesLog, WritesCutShortByAFullDiskLoseNothingAndCutNothing)
{
    const std::string stored = kHeader + kRowA + "\n" + kRowB + "\n";
    qbtest::WriteFile(LogPath(), stored);
    Copy copy;
    copy.Start(LogPath());
    copy.Keep(kRowC);
    {
        FileSizeLimit full(stored.size() + 10);
        EXPECT_FALSE(copy.log.FlushPendingEntries());
        EXPECT_EQ(Log(), stored);
        EXPECT_EQ(copy.log.GetPendingEntries().GetCount(), 1u);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(copy.log.WriteLogFile(wxString::FromUTF8(LogPath())));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not open file..\n");
        EXPECT_EQ(Log(), stored);
    }
    ASSERT_TRUE(copy.log.FlushPendingEntries());
    EXPECT_EQ(Log(), stored + kRowC + "\n");
    EXPECT_FALSE(Exists(LockPath()));
}

TEST_F(NotesLog, RewriteThatCannotWriteChangesNothing)
{
    qbtest::WriteFile(LogPath(), kRowA + "\n");
    Copy copy;
    copy.Start(LogPath());
    testing::internal::CaptureStdout();
    EXPECT_FALSE(copy.log.WriteLogFile(wxString::FromUTF8(dir.File("missing/FixtureNotesLog.csv"))));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not open file..\n");
    EXPECT_EQ(copy.log.GetConfig()->Read("LastFile"), wxString::FromUTF8(LogPath()));
    EXPECT_EQ(Log(), kRowA + "\n");
}

TEST_F(NotesLog, RewriteWaitsForTheLockAndIsMadeUpOnALaterTick)
{
    qbtest::WriteFile(LogPath(), kRowA + "\n" + kRowB + "\n");
    Copy copy;
    copy.Start(LogPath());
    qbtest::WriteFile(LockPath(), "In use by:\nKelvra Zib\n");
    copy.pool.Remove(copy.pool.GetList()->GetFirst()->GetData(), true, true, true);
    EXPECT_EQ(Log(), kRowA + "\n" + kRowB + "\n");
    ::unlink(LockPath().c_str());
    ASSERT_TRUE(copy.log.FlushPendingEntries());
    EXPECT_EQ(Log(), kHeader + kRowB + "\n");
    EXPECT_FALSE(Exists(LockPath()));
}

TEST_F(NotesLog, RewriteKeepsRowsThatAnotherCopyAppended)
{
    qbtest::WriteFile(LogPath(), kRowA + "\n" + kRowB + "\n");
    Copy mine;
    mine.Start(LogPath());
    Copy other;
    other.Start(LogPath());
    other.Keep(kRowC);
    ASSERT_TRUE(other.log.FlushPendingEntries());

    // Removing A rewrites the log: C, which this copy never saw, stays, and B too.
    mine.pool.Remove(mine.pool.GetList()->GetFirst()->GetData(), true, true, true);
    EXPECT_EQ(Log(), kHeader + kRowB + "\n" + kRowC + "\n");
    EXPECT_EQ(mine.Rows(), (std::vector<std::string>{kRowB, kRowC}));
    // The other copy, which still holds A, removes C: C goes, and A comes back from it.
    other.pool.Remove(other.pool.GetList()->GetLast()->GetData(), true, true, true);
    EXPECT_EQ(Log(), kHeader + kRowA + "\n" + kRowB + "\n");
}

TEST_F(NotesLog, RemovedPendingEntryLeavesThePendingList)
{
    Copy copy;
    copy.Start(LogPath());
    kvEntry* gone = copy.Keep(kRowA);
    copy.Keep(kRowB);
    qbtest::WriteFile(LockPath(), "In use by:\nKelvra Zib\n"); // the rewrite has to wait
    copy.pool.Remove(gone, true, true, true);                  // as the list's "Remove" does
    ASSERT_EQ(copy.log.GetPendingEntries().GetCount(), 1u);
    EXPECT_NE(copy.log.GetPendingEntries().GetFirst()->GetData(), gone);
    ::unlink(LockPath().c_str());
    EXPECT_TRUE(copy.log.FlushPendingEntries());
    EXPECT_EQ(Log(), kHeader + kRowB + "\n");
}

TEST_F(NotesLog, NewCreatesAnEmptyLogOnlyWhereThereIsNone)
{
    qbtest::TempDir other;
    Copy copy;
    copy.Start(LogPath());
    qbtest::WriteFile(other.File("FixtureNotesLog.csv"), kRowC + "\n");
    copy.dialogs.folder = other.WxPath();
    wxCommandEvent event;
    testing::internal::CaptureStdout();
    copy.log.OnNew(event);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), other.File("FixtureNotesLog.csv") + "\n");
    EXPECT_EQ(copy.log.GetLogFile(), wxString::FromUTF8(LogPath()));
    EXPECT_TRUE(copy.pool.GetList()->IsEmpty());

    copy.Keep(kRowA);
    copy.dialogs.folder = dir.WxPath();
    copy.log.OnNew(event);
    EXPECT_EQ(copy.log.GetLogFile(), wxString::FromUTF8(LogPath()));
    EXPECT_EQ(copy.log.GetConfig()->Read("LastFile"), wxString::FromUTF8(LogPath()));
    EXPECT_EQ(Log(), "");
    ASSERT_TRUE(copy.log.FlushPendingEntries());
    EXPECT_EQ(Log(), kRowA + "\n");
    EXPECT_EQ(qbtest::ReadFile(other.File("FixtureNotesLog.csv")), kRowC + "\n");
}

TEST_F(NotesLog, SaveAsMakesTheChosenFileTheWholeCurrentLog)
{
    qbtest::WriteFile(LogPath(), kRowA + "\n");
    const std::string saved = dir.File("saved.csv");
    qbtest::WriteFile(saved, kRowC + "\n"); // replaced, not taken in
    Copy copy;
    copy.Start(LogPath());
    copy.Keep(kRowB);
    copy.dialogs.savePath = wxString::FromUTF8(saved);
    wxCommandEvent event;
    copy.log.OnSaveAs(event);
    EXPECT_EQ(copy.log.GetLogFile(), wxString::FromUTF8(saved));
    EXPECT_EQ(qbtest::ReadFile(saved), kHeader + kRowA + "\n" + kRowB + "\n");
    EXPECT_EQ(copy.log.GetConfig()->Read("LastFile"), wxString::FromUTF8(saved));
    EXPECT_EQ(Log(), kRowA + "\n");
}

TEST_F(NotesLog, RemoveDuplicatesComparesNeighboursOnlyAndDeletesWhatItDrops)
{
    const std::string a2 = "1000,x,y,0123-456789AB,other text,S,1,Z";
    {
        Copy copy;
        copy.Start(LogPath());
        copy.Keep(kRowA);
        kvEntry* dropped = copy.Keep(a2);
        copy.Keep(kRowB);
        qbtest::Recorder watcher;
        dropped->AddReference(&watcher);
        EXPECT_TRUE(copy.log.RemoveDuplicates());
        EXPECT_EQ(watcher.Count(qbEVT_OBJECT_DELETED), 1u);
        EXPECT_EQ(copy.Rows(), (std::vector<std::string>{kRowA, kRowB}));
        ASSERT_TRUE(copy.log.FlushPendingEntries());
        EXPECT_EQ(Log(), kRowA + "\n" + kRowB + "\n");
    }
    {
        Copy copy;
        copy.Keep(kRowA);
        copy.Keep(kRowB);
        copy.Keep(a2);
        EXPECT_FALSE(copy.log.RemoveDuplicates());
        EXPECT_EQ(copy.pool.GetList()->GetCount(), 3u);
    }
}

TEST_F(NotesLog, DuplicatesShareTimestampAndUidExactly)
{
    kvEntry a, b;
    a.FromCSVLine("1000,d,t,0123-456789ab,m,s,f,u");
    b.FromCSVLine("1000,other,x,0123-456789ab,n,s2,f2,u2");
    EXPECT_TRUE(kvNotesLog::IsDuplicate(&a, &b));
    b.m_UID.SetValue("0123-456789AB");
    EXPECT_FALSE(kvNotesLog::IsDuplicate(&a, &b));
    EXPECT_FALSE(kvNotesLog::IsDuplicate(&a, nullptr));
    EXPECT_FALSE(kvNotesLog::IsDuplicate(nullptr, &a));
}

TEST_F(NotesLog, OpenAppendsPendingEntriesAndEmptiesThePoolWithoutRewriting)
{
    qbtest::WriteFile(LogPath(), kRowA + "\n");
    const std::string next = dir.File("next.csv");
    qbtest::WriteFile(next, kRowC + "\n");
    Copy copy;
    copy.Start(LogPath());
    copy.Keep(kRowB);
    copy.dialogs.openPath = wxString::FromUTF8(next);
    wxCommandEvent event;
    copy.log.OnOpen(event);
    EXPECT_EQ(Log(), kRowA + "\n" + kRowB + "\n");
    EXPECT_EQ(copy.Rows(), (std::vector<std::string>{kRowC}));
    EXPECT_EQ(copy.log.GetLogFile(), wxString::FromUTF8(next));
    EXPECT_EQ(copy.log.GetConfig()->Read("LastFile"), wxString::FromUTF8(next));
}

TEST_F(NotesLog, OpenAnswers)
{
    struct Case
    {
        int answer;
        bool chooseFile;
        std::string log;               // the current log afterwards
        std::vector<std::string> pool; // the pool afterwards
        int asked;
        bool otherIsCurrent;
    };
    const std::string other = dir.File("other.csv");
    const Case cases[] = {
        // Cancel: nothing changes, and no file dialog.
        {wxCANCEL, true, kRowA + "\n", {kRowA, kRowB}, 1, false},
        // Yes: the pool is written to the current log first.
        {wxYES, false, kHeader + kRowA + "\n" + kRowB + "\n", {kRowA, kRowB}, 2, false},
        // No, then the file dialog cancelled: the log is read back, so the pool matches it.
        {wxNO, false, kRowA + "\n", {kRowA}, 2, false},
        {wxNO, true, kRowA + "\n", {kRowC}, 2, true},
    };
    for (const Case& c : cases)
    {
        qbtest::WriteFile(LogPath(), kRowA + "\n");
        qbtest::WriteFile(other, kRowC + "\n");
        Copy copy;
        copy.Start(LogPath());
        copy.pool.qbPool::Add(new kvEntry, false, false);
        static_cast<kvEntry*>(copy.pool.GetList()->GetLast()->GetData())->FromCSVLine(kRowB);
        copy.dialogs.saveChanges = c.answer;
        copy.dialogs.openPath = c.chooseFile ? wxString::FromUTF8(other) : wxString();
        wxCommandEvent event;
        copy.log.OnOpen(event);
        EXPECT_EQ(Log(), c.log) << c.answer;
        EXPECT_EQ(copy.Rows(), c.pool) << c.answer;
        EXPECT_EQ(copy.dialogs.asked, c.asked) << c.answer;
        const wxString current = wxString::FromUTF8(c.otherIsCurrent ? other : LogPath());
        EXPECT_EQ(copy.log.GetLogFile(), current) << c.answer;
        EXPECT_EQ(copy.log.GetConfig()->Read("LastFile"), current) << c.answer;
    }
}

TEST_F(NotesLog, StartUpWithoutAUsableLogAsksForAFolder)
{
    Copy copy;
    copy.dialogs.folder = dir.WxPath();
    copy.log.OpenLastFile();
    EXPECT_EQ(copy.dialogs.asked, 1);
    EXPECT_EQ(copy.log.GetLogFile(), wxString::FromUTF8(LogPath()));
    EXPECT_TRUE(Exists(LogPath()));

    Copy stale;
    stale.Start(dir.File("gone.csv")); // folder dialog cancelled: the stale path stays
    EXPECT_EQ(stale.dialogs.asked, 1);
    EXPECT_EQ(stale.log.GetLogFile(), wxString::FromUTF8(dir.File("gone.csv")));
}
