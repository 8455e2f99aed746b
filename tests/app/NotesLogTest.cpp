#include "NotesLog.h"

#include "Entry.h"
#include "FileAccess.h"
#include "NotesLogDialogs.h"
#include "Recorder.h"
#include "SortedPool.h"
#include "TestSupport.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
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
        if (whileOpenIsAsked)
            whileOpenIsAsked();
        path = openPath;
        return !openPath.empty();
    }
    int AskSaveChanges() override
    {
        ++asked;
        return saveChanges;
    }
    void ShowWriteProblem(const wxString& message) override { problems.push_back(message); }

    wxString folder, savePath, openPath;
    int saveChanges = wxNO;
    int asked = 0;
    // What happens while the file dialog is up: the timer and the socket go on.
    std::function<void()> whileOpenIsAsked;
    std::vector<wxString> problems;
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
        log.SetLockAbandonAfter(60s);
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

    // The entry at that place of the pool's list.
    qbObjectWithProperties* At(size_t index) { return pool.GetList()->Item(index)->GetData(); }

    // As the list's "Remove" takes a selection out of the pool.
    void Remove(const std::vector<qbObjectWithProperties*>& entries)
    {
        pool.BeginUpdate();
        for (qbObjectWithProperties* entry : entries)
            pool.Remove(entry, true, true, true);
        pool.EndUpdate();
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

    // Forks a copy that runs the body and exits with 0, and stops it once it holds the lock
    // while unwritten() still holds; a copy too quick for that is killed and run again, each
    // time after prepare(). The stopped copy's process id; 0 when it was never caught, -1 when
    // it could not be given a host name of its own.
    pid_t StopInsideWrite(bool otherHost, const std::function<void()>& prepare, const std::function<void()>& body,
                          const std::function<bool()>& unwritten)
    {
        for (int attempt = 0; attempt < 10; ++attempt)
        {
            prepare();
            const pid_t child = ::fork();
            if (child == 0)
            {
                if (otherHost && (::unshare(CLONE_NEWUTS) != 0 || ::sethostname("elsewhere", 9) != 0))
                    ::_exit(2);
                body();
                ::_exit(0);
            }
            int status = 0;
            struct stat lock;
            while ((::stat(LockPath().c_str(), &lock) != 0 || lock.st_size == 0) &&
                   ::waitpid(child, &status, WNOHANG) == 0)
                ::sched_yield();
            ::kill(child, SIGSTOP);
            if (Exists(LockPath()) && unwritten())
                return child;
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            if (WIFEXITED(status) && WEXITSTATUS(status) == 2)
                return -1;
            ::unlink(LockPath().c_str());
        }
        return 0;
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

// Values whose later lines hold as many commas as a whole row, or a whole row itself: each
// entry reads back as written, and a removal takes out exactly its own row.
TEST_F(NotesLog, ValuesWithLineEndsReadBackWholeAndAreRemovedExactly)
{
    struct Values
    {
        const char* message;
        const char* show;
        const char* user;
    };
    const Values values[] = {
        {"Check list:\nlens, gobo, prism, iris, zoom", "Gala", "Ann"},
        {"Line one\nline two", "Gala, Act 1, Scene 2, Cue 3, 4", "Bob"},
        {"planted?\n9000,1970-01-01,00:00:09,0000-00000009,planted,S,9,Eve", "S", "Cy"},
        {"a,b,c,d\r\n\"e\",f,g,h,i\rj", "\"Gala\"", "D\xC3\xA9 e,\n"},
    };
    Copy writer;
    writer.Start(LogPath());
    writer.Keep(kRowA);
    std::vector<std::string> rows;
    for (size_t i = 0; i < std::size(values); ++i)
    {
        kvEntry* entry = writer.Keep(kRowB);
        entry->m_Timestamp.SetValue(std::to_string(1100 + 100 * i)); // between A and C
        entry->m_Message.SetValue(wxString::FromUTF8(values[i].message));
        entry->m_Show.SetValue(wxString::FromUTF8(values[i].show));
        entry->m_User.SetValue(wxString::FromUTF8(values[i].user));
        rows.push_back(entry->ToCSVLine().ToStdString(wxConvUTF8));
    }
    writer.Keep(kRowC);
    ASSERT_TRUE(writer.log.FlushPendingEntries());

    Copy reader;
    reader.Start(LogPath());
    ASSERT_EQ(reader.pool.GetList()->GetCount(), 2 + std::size(values));
    for (size_t i = 0; i < std::size(values); ++i)
    {
        const qbObjectWithProperties* entry = reader.At(1 + i); // A sorts first, C last
        EXPECT_EQ(entry->GetPropertyValue("GenericMessage"), wxString::FromUTF8(values[i].message)) << i;
        EXPECT_EQ(entry->GetPropertyValue("GenericShow"), wxString::FromUTF8(values[i].show)) << i;
        EXPECT_EQ(entry->GetPropertyValue("GenericUser"), wxString::FromUTF8(values[i].user)) << i;
    }
    reader.Remove({reader.At(1), reader.At(3)});
    EXPECT_EQ(Log(), kHeader + kRowA + "\n" + rows[1] + rows[3] + kRowC + "\n");
    reader.Remove({reader.At(1), reader.At(2)});
    EXPECT_EQ(Log(), kHeader + kRowA + "\n" + kRowC + "\n");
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
    copy.log.SetLockAbandonAfter(300ms);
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
    testing::internal::CaptureStdout();
    EXPECT_FALSE(copy.log.FlushPendingEntries());
    EXPECT_FALSE(copy.log.FlushPendingEntries());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not open file..\n");
    EXPECT_EQ(copy.log.GetPendingEntries().GetCount(), 1u);
    EXPECT_FALSE(Exists(LockPath()));
    // Told once, not once a second.
    ASSERT_EQ(copy.dialogs.problems.size(), 1u);
    EXPECT_NE(copy.dialogs.problems[0].find(wxString::FromUTF8(LogPath())), wxString::npos);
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

// For the current log WriteLogFile writes what this copy owes it; another file gets the header
// and the whole pool in list order.
TEST_F(NotesLog, WriteLogFileBringsTheLogUpToDateOrWritesThePoolAndStoresLastFile)
{
    qbtest::WriteFile(LogPath(), kRowC + "\n" + kRowA + "\n");
    const std::string other = dir.File("other.csv");
    {
        Copy copy;
        copy.Start(LogPath());
        copy.Keep(kRowB);
        ASSERT_TRUE(copy.log.WriteLogFile(wxString::FromUTF8(other)));
        EXPECT_EQ(qbtest::ReadFile(other), kHeader + kRowA + "\n" + kRowC + "\n" + kRowB + "\n");
        EXPECT_EQ(copy.log.GetPendingEntries().GetCount(), 1u);
        EXPECT_EQ(copy.log.GetConfig()->Read("LastFile"), wxString::FromUTF8(other));

        ASSERT_TRUE(copy.log.WriteLogFile(wxString::FromUTF8(LogPath())));
        EXPECT_EQ(Log(), kRowC + "\n" + kRowA + "\n" + kRowB + "\n");
        EXPECT_TRUE(copy.log.GetPendingEntries().IsEmpty());
        EXPECT_TRUE(copy.log.FlushPendingEntries());
        EXPECT_EQ(Log(), kRowC + "\n" + kRowA + "\n" + kRowB + "\n");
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
        testing::internal::CaptureStdout();
        EXPECT_FALSE(copy.log.FlushPendingEntries());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Could not open file..\n");
        EXPECT_EQ(Log(), stored);
        EXPECT_EQ(copy.log.GetPendingEntries().GetCount(), 1u);
    }
    ASSERT_TRUE(copy.log.FlushPendingEntries());
    EXPECT_EQ(Log(), stored + kRowC + "\n");
    EXPECT_FALSE(Exists(LockPath()));
}

// A Remove that cannot be written is shown once, tried again every tick until it is written, and
// shown again only when a later write fails anew.
TEST_F(NotesLog, AFailedRemovalIsShownOnceAndWrittenOnALaterTick)
{
    const std::string stored = kRowA + "\n" + kRowB + "\n" + kRowC + "\n";
    qbtest::WriteFile(LogPath(), stored);
    Copy copy;
    copy.Start(LogPath());
    {
        FileSizeLimit full(10);
        copy.Remove({copy.At(0)});
        for (int tick = 0; tick < 3; ++tick)
            EXPECT_FALSE(copy.log.FlushPendingEntries());
        EXPECT_EQ(Log(), stored);
        EXPECT_EQ(copy.dialogs.problems.size(), 1u);
    }
    EXPECT_TRUE(copy.log.FlushPendingEntries());
    EXPECT_EQ(Log(), kHeader + kRowB + "\n" + kRowC + "\n");
    {
        FileSizeLimit full(10);
        copy.Remove({copy.At(0)});
        EXPECT_EQ(copy.dialogs.problems.size(), 2u);
    }
    EXPECT_TRUE(copy.log.FlushPendingEntries());
    EXPECT_EQ(Log(), kHeader + kRowC + "\n");
    EXPECT_EQ(copy.dialogs.problems.size(), 2u);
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
    EXPECT_FALSE(copy.log.FlushPendingEntries());
    ::unlink(LockPath().c_str());
    ASSERT_TRUE(copy.log.FlushPendingEntries());
    EXPECT_EQ(Log(), kHeader + kRowB + "\n");
    EXPECT_FALSE(Exists(LockPath()));
    EXPECT_TRUE(copy.dialogs.problems.empty()) << "a busy lock is no problem to tell";
}

// Each copy takes out only the rows of the entries it removed: rows another copy appended stay,
// and a row one copy removed does not come back from a copy that still lists it.
TEST_F(NotesLog, ARewriteChangesOnlyWhatThisCopyRemoved)
{
    qbtest::WriteFile(LogPath(), kRowA + "\n" + kRowB + "\n");
    Copy mine;
    mine.Start(LogPath());
    Copy other;
    other.Start(LogPath());
    other.Keep(kRowC);
    ASSERT_TRUE(other.log.FlushPendingEntries());

    mine.Remove({mine.At(0)});
    EXPECT_EQ(Log(), kHeader + kRowB + "\n" + kRowC + "\n");
    EXPECT_EQ(mine.Rows(), (std::vector<std::string>{kRowB}));
    // The other copy, which still lists A, removes C: C goes, and A stays gone.
    other.Remove({other.pool.GetList()->GetLast()->GetData()});
    EXPECT_EQ(Log(), kHeader + kRowB + "\n");
    other.Remove({other.At(0)});
    EXPECT_EQ(Log(), kHeader + kRowB + "\n");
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
    EXPECT_EQ(Log(), kRowB + "\n");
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

// Saved onto itself, the current log gets the header and every listed entry that it lacks: those
// listed before New made it, those still pending, and those another copy took out; every other
// copy's row stays as it stands.
TEST_F(NotesLog, SaveAsOntoTheCurrentLogWritesTheHeaderAndEveryListedEntry)
{
    qbtest::TempDir former;
    qbtest::WriteFile(former.File("FixtureNotesLog.csv"), kRowA + "\n");
    Copy mine;
    mine.Start(former.File("FixtureNotesLog.csv"));
    mine.dialogs.folder = dir.WxPath();
    wxCommandEvent event;
    mine.log.OnNew(event);
    ASSERT_EQ(Log(), "");
    mine.Keep(kRowB);
    Copy other;
    other.Start(LogPath());
    other.Keep(kRowC);
    ASSERT_TRUE(other.log.FlushPendingEntries());

    mine.dialogs.savePath = wxString::FromUTF8(LogPath());
    mine.log.OnSaveAs(event);
    EXPECT_EQ(Log(), kHeader + kRowC + "\n" + kRowA + "\n" + kRowB + "\n");
    EXPECT_TRUE(mine.log.GetPendingEntries().IsEmpty());
    EXPECT_EQ(mine.log.GetConfig()->Read("LastFile"), wxString::FromUTF8(LogPath()));
    mine.log.OnSaveAs(event);
    EXPECT_EQ(Log(), kHeader + kRowC + "\n" + kRowA + "\n" + kRowB + "\n");

    // The rows the save wrote are this copy's own: a removal takes them out again.
    Copy third;
    third.Start(LogPath());
    third.Remove({third.At(0)}); // A
    EXPECT_EQ(Log(), kHeader + kRowC + "\n" + kRowB + "\n");
    mine.Remove({mine.At(1)}); // B
    EXPECT_EQ(Log(), kHeader + kRowC + "\n");
    mine.log.OnSaveAs(event);
    EXPECT_EQ(Log(), kHeader + kRowC + "\n" + kRowA + "\n");
    EXPECT_EQ(qbtest::ReadFile(former.File("FixtureNotesLog.csv")), kRowA + "\n");

    // The same file under another name is the current log all the same.
    qbtest::TempDir elsewhere;
    const std::string link = elsewhere.File("link.csv");
    ASSERT_EQ(::symlink(LogPath().c_str(), link.c_str()), 0);
    other.Keep(kRowB);
    ASSERT_TRUE(other.log.FlushPendingEntries());
    mine.dialogs.savePath = wxString::FromUTF8(link);
    mine.log.OnSaveAs(event);
    EXPECT_EQ(Log(), kHeader + kRowC + "\n" + kRowA + "\n" + kRowB + "\n");
    EXPECT_EQ(mine.log.GetLogFile(), wxString::FromUTF8(LogPath()));
}

// A Save As that waits for another copy's lock is written by a later tick; from then on the
// saved file is the one the next start opens.
TEST_F(NotesLog, SaveAsWrittenOnALaterTickStoresLastFile)
{
    qbtest::WriteFile(LogPath(), kRowA + "\n");
    qbtest::TempDir other;
    const std::string saved = other.File("saved.csv");
    qbtest::WriteFile(other.File("FixtureNotesLog.lck"), "In use by:\nKelvra Zib\n");
    Copy copy;
    copy.Start(LogPath());
    copy.dialogs.savePath = wxString::FromUTF8(saved);
    wxCommandEvent event;
    copy.log.OnSaveAs(event);
    EXPECT_FALSE(Exists(saved));
    ::unlink(other.File("FixtureNotesLog.lck").c_str());
    ASSERT_TRUE(copy.log.FlushPendingEntries());
    EXPECT_EQ(qbtest::ReadFile(saved), kHeader + kRowA + "\n");
    EXPECT_EQ(copy.log.GetConfig()->Read("LastFile"), wxString::FromUTF8(saved));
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
        bool withLog;    // a current log, or none (the folder dialog was cancelled at start)
        bool chooseFile; // the open dialog confirmed
        std::vector<std::string> pool;
        int asked;
        bool otherIsCurrent;
    };
    const std::string other = dir.File("other.csv");
    const std::string saved = dir.File("saved.csv");
    const Case cases[] = {
        // Cancel: nothing changes, and no file dialog.
        {wxCANCEL, true, true, {kRowA, kRowB}, 1, false},
        // The file dialog cancelled: nothing changes either.
        {wxYES, true, false, {kRowA, kRowB}, 2, false},
        {wxNO, true, false, {kRowA, kRowB}, 2, false},
        // Yes and No both write what the current log is owed; then the chosen log is read.
        {wxYES, true, true, {kRowC}, 2, true},
        {wxNO, true, true, {kRowC}, 2, true},
        // Without a log, Yes saves the entries to a chosen file first; No lets them go.
        {wxYES, false, true, {kRowC}, 3, true},
        {wxNO, false, true, {kRowC}, 2, true},
    };
    for (const Case& c : cases)
    {
        const std::string what = std::to_string(c.answer) + (c.withLog ? " log" : " no log") +
                                 (c.chooseFile ? " chosen" : " cancelled");
        qbtest::WriteFile(LogPath(), kRowA + "\n");
        qbtest::WriteFile(other, kRowC + "\n");
        ::unlink(saved.c_str());
        Copy copy;
        if (c.withLog)
            copy.Start(LogPath());
        else
            copy.Keep(kRowA);
        copy.Keep(kRowB);
        copy.dialogs.saveChanges = c.answer;
        copy.dialogs.savePath = wxString::FromUTF8(saved);
        copy.dialogs.openPath = c.chooseFile ? wxString::FromUTF8(other) : wxString();
        wxCommandEvent event;
        copy.log.OnOpen(event);
        EXPECT_EQ(copy.Rows(), c.pool) << what;
        EXPECT_EQ(copy.dialogs.asked, c.asked) << what;
        const bool opened = c.chooseFile && c.answer != wxCANCEL;
        EXPECT_EQ(Log(), kRowA + "\n" + (c.withLog && opened ? kRowB + "\n" : "")) << what;
        EXPECT_EQ(qbtest::ReadFile(saved),
                  c.answer == wxYES && !c.withLog ? kHeader + kRowA + "\n" + kRowB + "\n" : "")
            << what;
        const wxString current = c.otherIsCurrent ? wxString::FromUTF8(other)
                                 : c.withLog      ? wxString::FromUTF8(LogPath())
                                                  : wxString();
        EXPECT_EQ(copy.log.GetLogFile(), current) << what;
        EXPECT_EQ(copy.log.GetConfig()->Read("LastFile"), current) << what;
    }
}

// The timer and the socket go on while the file dialog is up: what arrives then, and is
// appended, is listed once when the dialog is cancelled.
TEST_F(NotesLog, ACancelledOpenChangesNothingWhileTheTimerAppends)
{
    qbtest::WriteFile(LogPath(), kRowA + "\n" + kRowB + "\n");
    Copy copy;
    copy.Start(LogPath());
    copy.dialogs.whileOpenIsAsked = [&]
    {
        copy.Keep(kRowC);
        EXPECT_TRUE(copy.log.FlushPendingEntries());
    };
    wxCommandEvent event;
    copy.log.OnOpen(event);
    EXPECT_EQ(copy.Rows(), (std::vector<std::string>{kRowA, kRowB, kRowC}));
    EXPECT_EQ(Log(), kRowA + "\n" + kRowB + "\n" + kRowC + "\n");
    EXPECT_EQ(copy.log.GetLogFile(), wxString::FromUTF8(LogPath()));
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

// Removing a selection is one bulk change of the pool: the log is rewritten once, at its end.
TEST_F(NotesLog, RemovalsOfOneBulkChangeRewriteTheLogOnceAtItsEnd)
{
    qbtest::WriteFile(LogPath(), kHeader + kRowA + "\n" + kRowB + "\n" + kRowC + "\n");
    Copy copy;
    copy.Start(LogPath());
    struct stat before;
    ASSERT_EQ(::stat(LogPath().c_str(), &before), 0);
    copy.pool.BeginUpdate();
    copy.pool.Remove(copy.At(2), true, true, true);
    copy.pool.Remove(copy.At(0), true, true, true);
    struct stat during;
    ASSERT_EQ(::stat(LogPath().c_str(), &during), 0);
    EXPECT_EQ(during.st_ino, before.st_ino);
    copy.pool.EndUpdate();
    EXPECT_EQ(Log(), kHeader + kRowB + "\n");
    EXPECT_TRUE(copy.log.FlushPendingEntries());
}

// Every row a copy does not remove stays as it stands, whoever wrote it and however: bad bytes,
// a ninth field, lines without a separator, quotes the original wrote, other line ends, a
// header in the middle and a last row without its line end.
TEST_F(NotesLog, ARewriteKeepsEveryOtherRowByteForByte)
{
    const std::string before = kHeader + "1000,d,t,u,l\xE4mpchen,s,f,u\n" +
                               "1001,d,t,u,red, blue,Show A,12,Ann\n" + "a line without separator\n\n" +
                               kRowA + "\r\n" + "1002,d,t,u,\"quoted\",s,f,u\n" +
                               "1003,d,t,u,\"say \"\"hi\"\" there\",s,f,u\r" + kHeader + "1004,d,t,u,x,s,f,u";
    const std::string removed = kRowB + "\n";
    qbtest::WriteFile(LogPath(), removed + before);
    Copy copy;
    copy.Start(LogPath());
    ASSERT_EQ(copy.pool.GetList()->GetCount(), 7u);
    copy.Remove({copy.At(6)}); // kRowB sorts last
    EXPECT_EQ(Log(), before);
    // What is kept afterwards is appended on a line of its own.
    copy.Keep(kRowC);
    for (qbObjectWithProperties* entry : *copy.pool.GetList())
        if (static_cast<kvEntry*>(entry)->m_Message.GetValue().EndsWith("mpchen"))
        {
            copy.Remove({entry});
            break;
        }
    EXPECT_EQ(Log(), kHeader + before.substr(before.find('\n', kHeader.size()) + 1) + "\n" + kRowC + "\n");
}

// The reader of entries passes over the fields after the eighth; the rewrite, which keeps none,
// must find the same rows, also where such a field spans lines.
TEST_F(NotesLog, ARewriteFindsRowsWhoseLaterFieldsSpanLines)
{
    const std::string spanning = "1000,d,t,U1,m,S,1,Ann,\"more\nlines, and more\",x";
    const std::string kept = "2000,d,t,U2,m,S,2,Bob,\"tail";
    qbtest::WriteFile(LogPath(), kHeader + spanning + "\n" + kept + "\n");
    Copy copy;
    copy.Start(LogPath());
    ASSERT_EQ(copy.pool.GetList()->GetCount(), 2u);
    EXPECT_EQ(copy.At(0)->GetPropertyValue("GenericUser"), "Ann");
    copy.Remove({copy.At(0)});
    EXPECT_EQ(Log(), kHeader + kept + "\n");
}

// Rows are counted: identical rows stay as many as there are, less one per removed entry.
TEST_F(NotesLog, IdenticalRowsAreCountedNotCollapsed)
{
    qbtest::WriteFile(LogPath(), kRowA + "\n" + kRowB + "\n" + kRowB + "\n");
    Copy mine;
    mine.Start(LogPath());
    Copy other;
    other.Start(LogPath());
    other.Keep(kRowC);
    other.Keep(kRowC);
    ASSERT_TRUE(other.log.FlushPendingEntries());
    mine.Remove({mine.At(0)});
    EXPECT_EQ(Log(), kHeader + kRowB + "\n" + kRowB + "\n" + kRowC + "\n" + kRowC + "\n");
    mine.Remove({mine.At(0)});
    EXPECT_EQ(Log(), kHeader + kRowB + "\n" + kRowC + "\n" + kRowC + "\n");
}

// A row that reads like another but was written differently is its own row: two copies that
// each remove an entry leave it once, as it was, and neither lists it twice.
TEST_F(NotesLog, RowsWrittenDifferentlyStayOnceAsTheyStand)
{
    const std::string quoted = "1500,d,t,0123-456789AB,\"lamp\",s,f,u";
    qbtest::WriteFile(LogPath(), kRowA + "\n" + quoted + "\n" + kRowC + "\n");
    Copy first;
    first.Start(LogPath());
    Copy second;
    second.Start(LogPath());
    first.Remove({first.At(0)});
    second.Remove({second.At(2)});
    EXPECT_EQ(Log(), kHeader + quoted + "\n");
    EXPECT_EQ(first.pool.GetList()->GetCount(), 2u);
    EXPECT_EQ(second.pool.GetList()->GetCount(), 2u);
    EXPECT_EQ(static_cast<kvEntry*>(first.At(0))->m_Message.GetValue(), "\"lamp\"");
    // The copy that still lists the row removes it: it goes.
    second.Remove({second.At(1)});
    EXPECT_EQ(Log(), kHeader);
}

// The original quotes nothing: texts that begin or end with a quote are read as they stand,
// one entry per line, and removing one takes out that line alone.
TEST_F(NotesLog, ReadsAnOldLogLineByLineWhateverItsQuotes)
{
    const std::vector<std::string> rows = {
        "1000,d,t,U1,\"start of a quote,S,1,Ann", "2000,d,t,U2,middle,S,2,Bob",
        "3000,d,t,U3,end of a quote\",S,3,Cy", "4000,d,t,U4,\"quoted\",S,4,Dee"};
    std::string log;
    for (const std::string& row : rows)
        log += row + "\n";
    qbtest::WriteFile(LogPath(), log);
    Copy copy;
    copy.Start(LogPath());
    EXPECT_EQ(copy.pool.GetList()->GetCount(), 4u);
    EXPECT_EQ(static_cast<kvEntry*>(copy.At(0))->m_Message.GetValue(), "\"start of a quote");
    EXPECT_EQ(static_cast<kvEntry*>(copy.At(0))->m_User.GetValue(), "Ann");
    EXPECT_EQ(static_cast<kvEntry*>(copy.At(3))->m_Message.GetValue(), "\"quoted\"");
    copy.Remove({copy.At(0)});
    EXPECT_EQ(Log(), kHeader + rows[1] + "\n" + rows[2] + "\n" + rows[3] + "\n");
}

// Never replace what could not be read or may not be written: a log this user may only write
// to keeps every row (and gets this copy's appends), and the removal waits until it can be
// read; a read-only log of another user is left as it is, owner and all.
TEST_F(NotesLog, NeverReplacesALogItCannotReadOrMayNotWrite)
{
    const std::string stored = kRowA + "\n" + kRowB + "\n";
    {
        qbtest::WriteFile(LogPath(), stored);
        Copy copy;
        copy.Start(LogPath());
        ::chmod(LogPath().c_str(), 0200);
        AsOrdinaryUser user;
        copy.Keep(kRowC);
        ASSERT_TRUE(copy.log.FlushPendingEntries()); // appended without being read
        copy.Remove({copy.At(0)});
        EXPECT_FALSE(copy.log.FlushPendingEntries());
        EXPECT_EQ(copy.dialogs.problems.size(), 1u);
        ::chmod(LogPath().c_str(), 0600);
        EXPECT_TRUE(copy.log.FlushPendingEntries());
    }
    EXPECT_EQ(Log(), kHeader + kRowB + "\n" + kRowC + "\n");

    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make a file of another user";
    qbtest::WriteFile(LogPath(), stored);
    ::chmod(LogPath().c_str(), 0444);
    ASSERT_EQ(::chown(LogPath().c_str(), 65534, 65534), 0);
    Copy copy;
    copy.Start(LogPath());
    {
        AsOrdinaryUser user;
        copy.Remove({copy.At(0)});
        EXPECT_FALSE(copy.log.FlushPendingEntries());
    }
    EXPECT_EQ(Log(), stored);
    struct stat st;
    ASSERT_EQ(::stat(LogPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    EXPECT_EQ(copy.dialogs.problems.size(), 1u);
    EXPECT_FALSE(Exists(LockPath()));
}

// A log reached through a link is rewritten where it lies, under the lock beside it, and keeps
// its permissions and owner.
TEST_F(NotesLog, ALinkedLogIsRewrittenWhereItLiesWithItsModeAndOwner)
{
    qbtest::TempDir share;
    const std::string real = share.File("FixtureNotesLog.csv");
    qbtest::WriteFile(real, kRowA + "\n" + kRowB + "\n");
    ::chmod(real.c_str(), 0666);
    const bool root = ::geteuid() == 0;
    if (root)
    {
        ASSERT_EQ(::chown(real.c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(::symlink(real.c_str(), LogPath().c_str()), 0);
    Copy copy;
    copy.Start(LogPath());
    qbtest::WriteFile(share.File("FixtureNotesLog.lck"), "In use by:\nKelvra Zib\n");
    copy.Remove({copy.At(0)});
    EXPECT_EQ(qbtest::ReadFile(real), kRowA + "\n" + kRowB + "\n");
    ::unlink(share.File("FixtureNotesLog.lck").c_str());
    ASSERT_TRUE(copy.log.FlushPendingEntries());
    EXPECT_EQ(qbtest::ReadFile(real), kHeader + kRowB + "\n");
    struct stat st;
    ASSERT_EQ(::lstat(LogPath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666u);
    if (root)
    {
        EXPECT_EQ(st.st_uid, 65534u);
    }
}

// Nothing waits for a lock that another copy holds, but closing: Remove and Open come back at
// once, and what they could not do is done on the next tick after the lock is free.
TEST_F(NotesLog, NothingButClosingWaitsForALockHeldElsewhere)
{
    qbtest::WriteFile(LogPath(), kRowA + "\n" + kRowB + "\n");
    const std::string next = dir.File("next.csv");
    qbtest::WriteFile(next, kRowC + "\n");
    Copy copy;
    copy.Start(LogPath());
    copy.Keep(kRowC);
    // Held by a copy that runs on this host: never taken over, however long it is held.
    qbtest::WriteFile(LockPath(), kvLockFile::Contents + kvLockFile::HolderLine().utf8_string());
    copy.log.SetLockAbandonAfter(0ms);
    const auto start = std::chrono::steady_clock::now();
    copy.Remove({copy.At(0)});
    copy.dialogs.openPath = wxString::FromUTF8(next);
    wxCommandEvent event;
    copy.log.OnOpen(event);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_EQ(copy.Rows(), (std::vector<std::string>{kRowB, kRowC}));
    EXPECT_FALSE(copy.log.FlushPendingEntries());
    EXPECT_EQ(Log(), kRowA + "\n" + kRowB + "\n");

    const auto closing = std::chrono::steady_clock::now();
    EXPECT_FALSE(copy.log.Close(300ms));
    EXPECT_GE(std::chrono::steady_clock::now() - closing, 300ms);

    copy.log.OnOpen(event);
    ::unlink(LockPath().c_str());
    EXPECT_TRUE(copy.log.FlushPendingEntries());
    EXPECT_EQ(Log(), kHeader + kRowB + "\n" + kRowC + "\n");
    EXPECT_EQ(copy.log.GetLogFile(), wxString::FromUTF8(next));
    EXPECT_EQ(copy.Rows(), (std::vector<std::string>{kRowC}));
    // Kept longer than an abandoned lock may stay (0 ms here): told once.
    EXPECT_EQ(copy.dialogs.problems.size(), 1u);
}

// A running copy that keeps the lock keeps everything here waiting: the user is told once it has
// been kept as long as an abandoned lock may stay, not at every tick, and not before.
TEST_F(NotesLog, ALockKeptByARunningCopyIsToldOnce)
{
    Copy copy;
    copy.log.SetLockAbandonAfter(300ms);
    copy.Start(LogPath());
    copy.Keep(kRowA);
    qbtest::WriteFile(LockPath(), kvLockFile::Contents + kvLockFile::HolderLine().utf8_string());
    EXPECT_FALSE(copy.log.FlushPendingEntries());
    EXPECT_FALSE(copy.log.FlushPendingEntries());
    EXPECT_TRUE(copy.dialogs.problems.empty());
    std::this_thread::sleep_for(350ms);
    EXPECT_FALSE(copy.log.FlushPendingEntries());
    EXPECT_FALSE(copy.log.FlushPendingEntries());
    ASSERT_EQ(copy.dialogs.problems.size(), 1u);
    EXPECT_NE(copy.dialogs.problems[0].Find(wxString::FromUTF8(LockPath())), wxNOT_FOUND);
    ::unlink(LockPath().c_str());
    EXPECT_TRUE(copy.log.FlushPendingEntries());
    EXPECT_EQ(Log(), kRowA + "\n");
}

// A copy paused inside a rewrite: a copy of the same host never takes its lock, however long it
// is away; one of another host takes it over once it looks abandoned and appends, and the
// paused copy, going on, finds the lock no longer its own and renames nothing over that row.
TEST_F(NotesLog, APausedCopyNeverWritesOverWhatOthersWroteMeanwhile)
{
    std::string rows;
    for (int i = 0; i < 100000; ++i)
        rows += std::to_string(5000000 + i) + ",d,t,U,row " + std::to_string(i) + ",S,1,Ann\n";
    const std::string first = rows.substr(0, rows.find('\n') + 1);
    for (bool otherHost : {false, true})
    {
        // Stopped while it holds the lock and has not renamed yet.
        struct stat original = {};
        const pid_t child = StopInsideWrite(
            otherHost,
            [&] {
                qbtest::WriteFile(LogPath(), rows);
                ::stat(LogPath().c_str(), &original);
            },
            [&] {
                Copy paused;
                paused.Start(LogPath());
                paused.Remove({paused.At(0)});
                while (!paused.log.FlushPendingEntries())
                    ::usleep(10000);
            },
            [&] {
                struct stat now;
                return ::stat(LogPath().c_str(), &now) == 0 && now.st_ino == original.st_ino;
            });
        if (child < 0)
            GTEST_SKIP() << "needs root to give a process a host name of its own";
        ASSERT_NE(child, 0) << "the copy was never caught inside its rewrite";

        Copy here;
        here.Start(LogPath());
        here.log.SetLockAbandonAfter(100ms);
        here.Keep(kRowC);
        const bool appended = qbtest::WaitFor([&] { return here.log.FlushPendingEntries(); }, 1000);
        EXPECT_EQ(appended, otherHost);
        ::kill(child, SIGCONT);
        EXPECT_TRUE(qbtest::WaitFor([&] { return here.log.FlushPendingEntries(); }, 10000));
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const std::string log = Log();
        EXPECT_NE(log.find(kRowC), std::string::npos)
            << "the row appended meanwhile, other host " << otherHost;
        EXPECT_TRUE(log == kHeader + rows.substr(first.size()) + kRowC + "\n") << "other host " << otherHost;
    }
}

// The same for an append: a copy of another host paused after it took the lock, before it
// appended, finds the lock taken over when it goes on, and appends nothing while the other copy
// holds it; once the lock is free, its rows are appended once.
TEST_F(NotesLog, APausedCopyAppendsNothingUnderALockNoLongerItsOwn)
{
    const int count = 200000;
    const std::string before = kHeader + kRowA + "\n";
    const pid_t child = StopInsideWrite(
        true, [&] { qbtest::WriteFile(LogPath(), before); },
        [&] {
            Copy paused;
            paused.Start(LogPath());
            for (int i = 0; i < count; ++i)
                paused.Keep(wxString::Format("%d,d,t,U,appended %d,S,1,Bo", 5000000 + i, i));
            while (!paused.log.FlushPendingEntries())
                ::usleep(10000);
        },
        [&] { return Log() == before; });
    if (child < 0)
        GTEST_SKIP() << "needs root to give a process a host name of its own";
    ASSERT_NE(child, 0) << "the copy was never caught between taking the lock and appending";

    Copy here;
    here.Start(LogPath());
    here.log.SetLockAbandonAfter(100ms);
    ASSERT_TRUE(qbtest::WaitFor([&] { return here.log.LockLogFile(true); }, 3000));
    ::kill(child, SIGCONT);
    // Time enough for the resumed copy to reach its write, were it to write.
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(Log(), before) << "appended under a lock that was not its own";
    ASSERT_TRUE(here.log.LockLogFile(false));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string log = Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), count + 2);
    EXPECT_EQ(log.find(kRowA), kHeader.size());
}

// A pipe or a device at the lock's or the log's path, or chosen to be read, never holds up the
// window: every call returns, nothing is taken as written, and the user learns what is there.
TEST_F(NotesLog, NothingAtTheLockOrTheLogPathStallsTheWindow)
{
    const std::string pipe = dir.File("pipe.csv");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
    ASSERT_EQ(::mkfifo(LockPath().c_str(), 0666), 0);
    EXPECT_EQ(qbtest::RunInChild([&] {
                  Copy copy;
                  copy.Start(LogPath());
                  copy.Keep(kRowA);
                  EXPECT_FALSE(copy.log.FlushPendingEntries());
                  EXPECT_FALSE(copy.log.FlushPendingEntries());
                  EXPECT_FALSE(copy.log.Close(200ms));
                  EXPECT_EQ(copy.log.GetPendingEntries().GetCount(), 1u);
                  ASSERT_EQ(copy.dialogs.problems.size(), 1u);
                  EXPECT_NE(copy.dialogs.problems[0].Find("named pipe"), wxNOT_FOUND) << copy.dialogs.problems[0];
              }),
              0)
        << "a pipe at the lock's path (-1 means it waited until killed)";
    ::unlink(LockPath().c_str());
    EXPECT_EQ(qbtest::RunInChild([&] {
                  Copy copy;
                  copy.Start(pipe);
                  copy.Keep(kRowA);
                  EXPECT_FALSE(copy.log.FlushPendingEntries());
                  copy.Remove({copy.At(0)});
                  copy.Keep(kRowB);
                  EXPECT_FALSE(copy.log.Close(200ms));
                  EXPECT_EQ(copy.log.GetPendingEntries().GetCount(), 1u);
                  ASSERT_EQ(copy.dialogs.problems.size(), 1u);
                  EXPECT_NE(copy.dialogs.problems[0].Find("named pipe"), wxNOT_FOUND) << copy.dialogs.problems[0];
                  copy.log.LoadLogFile(wxString::FromUTF8(pipe), true);
                  copy.dialogs.openPath = wxString::FromUTF8(pipe);
                  wxCommandEvent event;
                  copy.log.OnImportData(event);
                  EXPECT_EQ(copy.pool.GetList()->GetCount(), 1u);
              }),
              0)
        << "a pipe as the log (-1 means it waited until killed)";
    EXPECT_FALSE(Exists(LockPath()));
}

// A row counts as written only once it stands in a regular file at the log's path: a pipe (even
// with a reader at its other end) or a link to a device put there while the copy runs takes
// none, and the rows wait until a file is back.
TEST_F(NotesLog, ALogReplacedByAPipeOrADeviceTakesNoRow)
{
    Copy copy;
    copy.Start(LogPath());
    copy.Keep(kRowA);
    ASSERT_TRUE(copy.log.FlushPendingEntries());
    ::unlink(LogPath().c_str());
    ASSERT_EQ(::mkfifo(LogPath().c_str(), 0666), 0);
    const int reader = ::open(LogPath().c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    copy.Keep(kRowB);
    EXPECT_FALSE(copy.log.FlushPendingEntries());
    char received[256];
    EXPECT_LE(::read(reader, received, sizeof received), 0);
    ::close(reader);
    ::unlink(LogPath().c_str());
    ASSERT_EQ(::symlink("/dev/null", LogPath().c_str()), 0);
    EXPECT_FALSE(copy.log.FlushPendingEntries());
    EXPECT_EQ(copy.log.GetPendingEntries().GetCount(), 1u);
    ASSERT_EQ(copy.dialogs.problems.size(), 1u);
    EXPECT_NE(copy.dialogs.problems[0].Find("named pipe"), wxNOT_FOUND) << copy.dialogs.problems[0];
    ::unlink(LogPath().c_str());
    qbtest::WriteFile(LogPath(), kRowA + "\n");
    ASSERT_TRUE(copy.log.FlushPendingEntries());
    EXPECT_EQ(Log(), kRowA + "\n" + kRowB + "\n");
    EXPECT_TRUE(copy.log.GetPendingEntries().IsEmpty());
}

// Something at the lock's path that no copy can take over is named as what it is, once, not
// passed off as another copy keeping the lock.
TEST_F(NotesLog, WhatKeepsTheLockFromBeingTakenIsNamedOnce)
{
    const std::string shared = dir.File("shared");
    const std::string sharedLog = shared + "/FixtureNotesLog.csv";
    const std::string sharedLock = shared + "/FixtureNotesLog.lck";
    struct Case
    {
        std::string name;
        std::function<bool()> make; // false when this process cannot set the case up
        std::string told;
    };
    const std::vector<Case> cases = {
        {"a pipe", [&] { return ::mkfifo(sharedLock.c_str(), 0666) == 0; }, "named pipe"},
        {"a folder", [&] { return ::mkdir(sharedLock.c_str(), 0777) == 0; }, "folder"},
        {"a link",
         [&] {
             qbtest::WriteFile(dir.File("lock"), kvLockFile::Contents);
             return ::symlink(dir.File("lock").c_str(), sharedLock.c_str()) == 0;
         },
         "symbolic link"},
        {"an unreadable lock",
         [&] {
             qbtest::WriteFile(sharedLock, kvLockFile::Contents);
             return ::chmod(sharedLock.c_str(), 0) == 0;
         },
         "cannot be read"},
        // Left by a copy of another user in a folder where only a file's owner may remove it.
        {"another user's lock in a sticky folder",
         [&] {
             qbtest::WriteFile(sharedLock, kvLockFile::Contents);
             return ::geteuid() == 0 && ::chown(sharedLock.c_str(), 65534, 65534) == 0 &&
                    ::chown(shared.c_str(), 65534, 65534) == 0 && ::chmod(shared.c_str(), 01777) == 0;
         },
         "may not remove"},
    };
    for (const Case& c : cases)
    {
        std::filesystem::remove_all(shared);
        ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
        if (!c.make())
        {
            std::printf("skipped %s: needs root\n", c.name.c_str());
            continue;
        }
        EXPECT_EQ(qbtest::RunInChild([&] {
                      Copy copy;
                      copy.log.SetLockAbandonAfter(0ms);
                      copy.Start(sharedLog);
                      copy.Keep(kRowA);
                      AsOrdinaryUser user;
                      for (int tick = 0; tick < 4; ++tick)
                          EXPECT_FALSE(copy.log.FlushPendingEntries());
                      ASSERT_EQ(copy.dialogs.problems.size(), 1u) << c.name;
                      const wxString told = copy.dialogs.problems[0];
                      EXPECT_NE(told.Find(wxString::FromUTF8(c.told)), wxNOT_FOUND) << c.name << ": " << told;
                      EXPECT_NE(told.Find(wxString::FromUTF8(sharedLock)), wxNOT_FOUND) << told;
                      EXPECT_EQ(told.Find("Another copy"), wxNOT_FOUND) << told;
                      EXPECT_EQ(copy.log.GetPendingEntries().GetCount(), 1u);
                  }),
                  0)
            << c.name << " (-1 means it waited until killed)";
    }
}

// The lock goes beside the path in use, where copies of the original look for it; a log that a
// link keeps in another folder is guarded by the lock beside the file itself as well. One folder
// reached two ways has one lock, which the copy does not take for another copy's.
TEST_F(NotesLog, ALinkedLogHonoursTheLocksBesideTheLinkAndBesideTheFile)
{
    qbtest::TempDir share;
    const std::string real = share.File("FixtureNotesLog.csv");
    const std::string besideFile = share.File("FixtureNotesLog.lck");
    qbtest::WriteFile(real, kRowA + "\n");
    ASSERT_EQ(::symlink(real.c_str(), LogPath().c_str()), 0);
    Copy copy;
    copy.Start(LogPath());
    copy.Keep(kRowB);
    for (const std::string& lock : {LockPath(), besideFile})
    {
        qbtest::WriteFile(lock, kvLockFile::Contents);
        EXPECT_FALSE(copy.log.FlushPendingEntries()) << lock;
        EXPECT_EQ(qbtest::ReadFile(real), kRowA + "\n") << lock;
        EXPECT_EQ(qbtest::ReadFile(lock), kvLockFile::Contents);
        ::unlink(lock.c_str());
    }
    ASSERT_TRUE(copy.log.LockLogFile(true));
    const std::string ours = kvLockFile::Contents + kvLockFile::HolderLine().utf8_string();
    EXPECT_EQ(qbtest::ReadFile(LockPath()), ours);
    EXPECT_EQ(qbtest::ReadFile(besideFile), ours);
    EXPECT_TRUE(copy.log.LockLogFile(false));
    EXPECT_FALSE(Exists(LockPath()));
    EXPECT_FALSE(Exists(besideFile));
    ASSERT_TRUE(copy.log.FlushPendingEntries());
    EXPECT_EQ(qbtest::ReadFile(real), kRowA + "\n" + kRowB + "\n");

    // The share reached through a folder link, and the log's link naming the file by its other path.
    ASSERT_EQ(::symlink(share.Path().c_str(), dir.File("alias").c_str()), 0);
    ASSERT_EQ(::symlink(real.c_str(), share.File("link.csv").c_str()), 0);
    Copy viaAlias;
    viaAlias.Start(dir.File("alias/link.csv"));
    viaAlias.Keep(kRowC);
    ASSERT_TRUE(viaAlias.log.FlushPendingEntries());
    EXPECT_EQ(qbtest::ReadFile(real), kRowA + "\n" + kRowB + "\n" + kRowC + "\n");
    EXPECT_FALSE(Exists(besideFile));
}
