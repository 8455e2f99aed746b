#include "LockFile.h"

#include "ProcessStart.h"
#include "TestSupport.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <wx/utils.h>

using namespace std::chrono_literals;

// Stops this process just before and just after it renames the given path, as breakpoints there
// would: its parent then acts in between as another copy and lets it go on with SIGCONT.
static std::string g_StopAroundRenameOf;

extern "C" int rename(const char* from, const char* to) noexcept
{
    const bool stop = !g_StopAroundRenameOf.empty() && g_StopAroundRenameOf == from;
    if (stop)
        ::raise(SIGSTOP);
    const int result = ::renameat(AT_FDCWD, from, AT_FDCWD, to);
    const int error = errno;
    if (stop)
        ::raise(SIGSTOP);
    errno = error;
    return result;
}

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
    EXPECT_EQ(other.LastObstacle(), kvLockFile::Obstacle::Held);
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
    EXPECT_EQ(lock.LastObstacle(), kvLockFile::Obstacle::CannotCreate);
    EXPECT_EQ(lock.LastError(), ENOENT);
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
        EXPECT_EQ(lock.LastObstacle(), kvLockFile::Obstacle::Held);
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

// Two copies found the same lock abandoned. The first took it over; the second, held up, then
// moved the first one's lock aside in its own take-over, and the first released meanwhile. The
// second must leave its own lock or none: a lock put back now would name a copy that still
// runs, and no copy of this host would write again while it runs.
TEST_F(LockFile, ATakeOverLeavesItsOwnLockOrNone)
{
    const auto [ended, started] = EndedProcess();
    ASSERT_GT(ended, 0);
    qbtest::WriteFile(path, LockOf(ThisHost(), ended, started));
    const pid_t late = ::fork();
    if (late == 0)
    {
        g_StopAroundRenameOf = path;
        kvLockFile lock;
        const bool took = lock.Acquire(lockPath);
        const bool ownOrNone = took ? lock.StillHeld() : !Exists(path);
        ::_exit(ownOrNone ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(late, &status, WUNTRACED), late);
    ASSERT_TRUE(WIFSTOPPED(status)) << "the late copy never tried to take the lock over";
    kvLockFile first;
    ASSERT_TRUE(first.Acquire(lockPath));
    ::kill(late, SIGCONT);
    ASSERT_EQ(::waitpid(late, &status, WUNTRACED), late);
    ASSERT_TRUE(WIFSTOPPED(status));
    EXPECT_FALSE(first.StillHeld()) << "its lock was moved aside";
    first.Release();
    ::kill(late, SIGCONT);
    ASSERT_EQ(::waitpid(late, &status, 0), late);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the late copy left a lock not its own";
    kvLockFile next;
    EXPECT_TRUE(next.Acquire(lockPath)) << qbtest::ReadFile(path);
}

// Nothing a person puts at the lock's path makes an attempt wait, and none of it is a lock to
// take over: it stays as it is.
TEST_F(LockFile, NothingAtItsPathMakesAnAttemptWait)
{
    qbtest::WriteFile(dir.File("elsewhere"), kvLockFile::Contents);
    const std::vector<std::pair<std::string, std::function<int()>>> kinds = {
        {"named pipe", [&] { return ::mkfifo(path.c_str(), 0666); }},
        {"folder", [&] { return ::mkdir(path.c_str(), 0777); }},
        {"link to a lock", [&] { return ::symlink(dir.File("elsewhere").c_str(), path.c_str()); }},
        {"link to nothing", [&] { return ::symlink(dir.File("nothing").c_str(), path.c_str()); }},
        {"link to a device", [&] { return ::symlink("/dev/zero", path.c_str()); }},
    };
    for (const auto& [kind, make] : kinds)
    {
        ASSERT_EQ(make(), 0) << kind;
        struct stat before;
        ASSERT_EQ(::lstat(path.c_str(), &before), 0);
        EXPECT_EQ(qbtest::RunInChild(
                      [&] {
                          kvLockFile lock(0ms);
                          EXPECT_FALSE(lock.AcquireWithin(lockPath, 200ms)) << kind;
                          EXPECT_FALSE(lock.Acquire(lockPath)) << kind;
                          EXPECT_EQ(lock.LastObstacle(), kvLockFile::Obstacle::NotALock) << kind;
                      },
                      3000),
                  0)
            << kind << " (-1 means it waited until killed)";
        struct stat after;
        ASSERT_EQ(::lstat(path.c_str(), &after), 0) << kind;
        EXPECT_EQ(after.st_ino, before.st_ino) << kind;
        EXPECT_EQ(qbtest::ReadFile(dir.File("elsewhere")), kvLockFile::Contents);
        std::filesystem::remove(path);
    }
}
