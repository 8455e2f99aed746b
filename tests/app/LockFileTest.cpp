#include "LockFile.h"

#include "ProcessStart.h"
#include "TestSupport.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/utils.h>

using namespace std::chrono_literals;

namespace
{
bool Exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::string ThisHost()
{
    char name[256] = "";
    ::gethostname(name, sizeof name - 1);
    return name;
}

// A lock file as a copy of this program writes it for the given holder.
std::string LockOf(const std::string& host, long pid, const std::string& started)
{
    return std::string(kvLockFile::Contents) + "host " + host + " process " + std::to_string(pid) +
           " started " + started + "\n";
}

// The id and start time of a process that has ended.
std::pair<pid_t, std::string> EndedProcess()
{
    int ready[2];
    if (::pipe(ready) != 0)
        return {0, ""};
    const pid_t child = ::fork();
    if (child == 0)
    {
        char c;
        ::read(ready[0], &c, 1);
        ::_exit(0);
    }
    const std::string started = ProcessStartTime(child).utf8_string();
    ::write(ready[1], "x", 1);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    return {child, started};
}
} // namespace

// A lock file in a fresh folder, by its byte path and by the text the lock takes.
class LockFile : public testing::Test
{
protected:
    qbtest::TempDir dir;
    const std::string path = dir.File("FixtureNotesLog.lck");
    const wxString lockPath = wxString::FromUTF8(path);
};

TEST_F(LockFile, HoldsTheLockWithItsContentsUntilReleased)
{
    kvLockFile mine;
    kvLockFile other;
    ASSERT_TRUE(mine.Acquire(lockPath));
    EXPECT_EQ(qbtest::ReadFile(path),
              LockOf(ThisHost(), ::getpid(), ProcessStartTime(::getpid()).utf8_string()));
    EXPECT_TRUE(mine.StillHeld());
    EXPECT_FALSE(other.Acquire(lockPath));
    EXPECT_TRUE(other.LastAttemptFoundLock());
    EXPECT_TRUE(mine.Release());
    EXPECT_FALSE(Exists(path));
    EXPECT_FALSE(mine.Release());
    EXPECT_TRUE(other.Acquire(lockPath));
}

TEST_F(LockFile, FailsAtOnceWhereNoLockCanBeMade)
{
    kvLockFile lock;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(lock.AcquireWithin(wxString::FromUTF8(dir.File("missing/FixtureNotesLog.lck")), 2s));
    EXPECT_FALSE(lock.LastAttemptFoundLock());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

TEST_F(LockFile, NeverRemovesALockItNoLongerOwns)
{
    kvLockFile stalled;
    ASSERT_TRUE(stalled.Acquire(lockPath));
    // A copy of another host took the lock over from this one, which looked dead to it.
    ASSERT_EQ(::rename(path.c_str(), (path + ".aside").c_str()), 0);
    qbtest::WriteFile(path, LockOf("elsewhere", 4242, "1"));
    EXPECT_FALSE(stalled.StillHeld());
    EXPECT_FALSE(stalled.Release());
    EXPECT_EQ(qbtest::ReadFile(path), LockOf("elsewhere", 4242, "1"));
}

// Locks that name no holder (as the original writes them), locks of other hosts, and of another
// machine or process id space that bears this host's name (there this process id means nothing),
// and a process id no process can have.
TEST_F(LockFile, TakesOverALockLeftUnchangedForTheAbandonPeriod)
{
    const std::string own = ProcessStartTime(::getpid()).utf8_string();
    const std::string elsewhere = "another-boot/pid:[1]" + own.substr(own.rfind('+'));
    for (const std::string& contents : {std::string(kvLockFile::Contents), LockOf("elsewhere", ::getpid(), "1"),
                                        LockOf(ThisHost(), ::getpid(), elsewhere),
                                        LockOf(ThisHost(), 4294967295L, own)})
    {
        qbtest::WriteFile(path, contents);
        kvLockFile lock(300ms);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(lock.AcquireWithin(lockPath, 5s));
        EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
        EXPECT_TRUE(lock.StillHeld());
        EXPECT_TRUE(lock.Release());
    }
}

// However old it is: a copy on this host that was only paused would come back and write.
TEST_F(LockFile, NeverTakesOverALockWhoseHolderOnThisHostStillRuns)
{
    for (const std::string& started : {ProcessStartTime(::getpid()).utf8_string(), std::string("-")})
    {
        qbtest::WriteFile(path, LockOf(ThisHost(), ::getpid(), started));
        kvLockFile lock(0ms);
        EXPECT_FALSE(lock.AcquireWithin(lockPath, 300ms)) << started;
        EXPECT_TRUE(lock.LastAttemptFoundLock());
        EXPECT_EQ(qbtest::ReadFile(path), LockOf(ThisHost(), ::getpid(), started));
    }
}

// A holder that ended, or a process that only got the same id later, holds nothing.
TEST_F(LockFile, TakesOverAtOnceALockWhoseHolderOnThisHostHasEnded)
{
    const auto [ended, started] = EndedProcess();
    ASSERT_GT(ended, 0);
    for (const std::string& contents :
         {LockOf(ThisHost(), ended, started), LockOf(ThisHost(), ::getpid(), started + "0")})
    {
        qbtest::WriteFile(path, contents);
        kvLockFile lock;
        testing::internal::CaptureStdout();
        EXPECT_TRUE(lock.Acquire(lockPath)) << contents;
        EXPECT_NE(testing::internal::GetCapturedStdout().find("Took over"), std::string::npos);
        EXPECT_TRUE(lock.StillHeld());
        EXPECT_TRUE(lock.Release());
    }
}

TEST_F(LockFile, WaitsAfreshWhenTheLockChanges)
{
    qbtest::WriteFile(path, kvLockFile::Contents);
    kvLockFile lock(400ms);
    EXPECT_FALSE(lock.Acquire(lockPath));
    wxMilliSleep(250);
    EXPECT_FALSE(lock.Acquire(lockPath));
    // A live copy released and took the lock again: a new file, so the waiting starts over.
    ::unlink(path.c_str());
    qbtest::WriteFile(path, kvLockFile::Contents);
    wxMilliSleep(250);
    EXPECT_FALSE(lock.Acquire(lockPath));
    wxMilliSleep(250);
    EXPECT_FALSE(lock.Acquire(lockPath));
    wxMilliSleep(250);
    EXPECT_TRUE(lock.Acquire(lockPath));
}

TEST_F(LockFile, NoTwoProcessesHoldItAtOnce)
{
    struct Shared
    {
        std::atomic<int> holders;
        std::atomic<int> overlaps;
        std::atomic<int> taken;
        std::atomic<bool> start;
    };
    void* memory = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    Shared* shared = new (memory) Shared{{0}, {0}, {0}, {false}};
    const int processes = 8;
    const int rounds = 200;
    for (int p = 0; p < processes; ++p)
    {
        if (::fork() == 0)
        {
            kvLockFile lock;
            while (!shared->start)
                ;
            for (int round = 0; round < rounds;)
            {
                if (!lock.Acquire(lockPath))
                    continue;
                if (shared->holders.fetch_add(1) != 0)
                    shared->overlaps.fetch_add(1);
                ++shared->taken;
                ::usleep(100); // the others pile up waiting for the release
                shared->holders.fetch_sub(1);
                lock.Release();
                ++round;
            }
            ::_exit(0);
        }
    }
    shared->start = true;
    for (int p = 0; p < processes; ++p)
        ::wait(nullptr);
    EXPECT_EQ(shared->taken.load(), processes * rounds);
    EXPECT_EQ(shared->overlaps.load(), 0);
    ::munmap(memory, sizeof(Shared));
}
