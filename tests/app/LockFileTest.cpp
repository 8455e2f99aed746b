#include "LockFile.h"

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
    EXPECT_EQ(qbtest::ReadFile(path), "In use by:\nKelvra Zib\n");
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
    kvLockFile stalled(0ms);
    ASSERT_TRUE(stalled.Acquire(lockPath));
    // Another copy takes the lock over from this one, which looked dead to it.
    kvLockFile taker(0ms);
    EXPECT_FALSE(taker.Acquire(lockPath));
    EXPECT_TRUE(taker.Acquire(lockPath));
    EXPECT_FALSE(stalled.Release());
    EXPECT_TRUE(Exists(path));
    EXPECT_TRUE(taker.Release());
}

TEST_F(LockFile, TakesOverALockLeftUnchangedForTheAbandonPeriod)
{
    qbtest::WriteFile(path, "In use by:\nKelvra Zib\n");
    kvLockFile lock(300ms);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(lock.AcquireWithin(lockPath, 5s));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
    EXPECT_EQ(qbtest::ReadFile(path), "In use by:\nKelvra Zib\n");
    EXPECT_TRUE(lock.Release());
}

TEST_F(LockFile, WaitsAfreshWhenTheLockChanges)
{
    qbtest::WriteFile(path, "In use by:\nKelvra Zib\n");
    kvLockFile lock(400ms);
    EXPECT_FALSE(lock.Acquire(lockPath));
    wxMilliSleep(250);
    EXPECT_FALSE(lock.Acquire(lockPath));
    // A live copy released and took the lock again: a new file, so the waiting starts over.
    ::unlink(path.c_str());
    qbtest::WriteFile(path, "In use by:\nKelvra Zib\n");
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
