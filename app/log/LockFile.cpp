#include "LockFile.h"

#include "ProcessStart.h"
#include "Trace.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/utils.h>

const char* const kvLockFile::Contents = "In use by:\nKelvra Zib\n";

namespace
{
// A copy that stopped trying for longer than this starts its observation afresh: only a lock
// watched without a break counts as abandoned.
const kvLockFile::Clock::duration kObservationBreak = std::chrono::seconds(5);

// More than any lock file holds; a longer one is no lock of this program's.
const size_t kLockFileMaxSize = 4096;

long long Nanoseconds(const struct timespec& ts)
{
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

std::string HostName()
{
    char name[256] = "";
    if (::gethostname(name, sizeof name - 1) != 0)
        return std::string();
    return name;
}

// Written where the start time cannot be told.
const char* const kUnknownStart = "-";

std::string OwnStartTime()
{
    // Asked on every lock taken; a forked process asks afresh.
    static pid_t asked = 0;
    static std::string started;
    if (asked != ::getpid())
    {
        asked = ::getpid();
        started = ProcessStartTime(asked).utf8_string();
        if (started.empty())
            started = kUnknownStart;
    }
    return started;
}

// The holder named by a lock file's contents; none when it names no holder.
struct Holder
{
    std::string host;
    long pid = 0;
    std::string started;

    static Holder From(const std::string& contents)
    {
        Holder holder;
        const size_t prefix = std::strlen(kvLockFile::Contents);
        if (contents.compare(0, prefix, kvLockFile::Contents) != 0)
            return holder;
        std::istringstream in(contents.substr(prefix));
        std::string hostKey, pidKey, startedKey;
        if (!(in >> hostKey >> holder.host >> pidKey >> holder.pid >> startedKey >> holder.started) ||
            hostKey != "host" || pidKey != "process" || startedKey != "started" || holder.pid <= 0 ||
            holder.pid > std::numeric_limits<pid_t>::max())
            return Holder();
        return holder;
    }

    // Its process id names a process seen here: the host name is this one's, and the start time,
    // where both tell it, names this start of the system and this process id space (machines made
    // from one image share their host name).
    bool IsOnThisHost() const
    {
        if (pid <= 0 || host.empty() || host != HostName())
            return false;
        const std::string own = OwnStartTime();
        const size_t ownMark = own.rfind('+'), mark = started.rfind('+');
        return ownMark == std::string::npos || mark == std::string::npos ||
               own.compare(0, ownMark, started, 0, mark) == 0;
    }

    // A process with the holder's id that started when the holder did: a paused process runs
    // too. Where the start time cannot be told, any process with that id counts.
    bool Runs() const
    {
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            return false;
        const std::string now = ProcessStartTime(pid).utf8_string();
        return now.empty() || started == kUnknownStart || now == started;
    }
};

bool ReadSmallFile(int fd, std::string& contents)
{
    char buffer[kLockFileMaxSize];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0)
        return false;
    contents.assign(buffer, static_cast<size_t>(got));
    return true;
}
} // namespace

wxString kvLockFile::HolderLine()
{
    return wxString::FromUTF8("host " + HostName() + " process " + std::to_string(::getpid()) + " started " +
                              OwnStartTime() + "\n");
}

bool kvLockFile::Identity::SameFile(const Identity& other) const
{
    return device == other.device && inode == other.inode && size == other.size &&
           modifiedNs == other.modifiedNs;
}

bool kvLockFile::Identity::operator==(const Identity& other) const
{
    return SameFile(other) && changedNs == other.changedNs;
}

kvLockFile::kvLockFile(Clock::duration abandonAfter) : m_AbandonAfter(abandonAfter)
{
}

kvLockFile::~kvLockFile()
{
    if (m_Held)
        Release();
}

kvLockFile::Identity kvLockFile::Identity::Of(const struct stat& st)
{
    Identity identity;
    identity.device = st.st_dev;
    identity.inode = st.st_ino;
    identity.size = st.st_size;
    identity.modifiedNs = Nanoseconds(st.st_mtim);
    identity.changedNs = Nanoseconds(st.st_ctim);
    return identity;
}

bool kvLockFile::IdentityOf(const wxString& path, Identity& identity)
{
    struct stat st;
    if (::lstat(path.utf8_str(), &st) != 0)
        return false;
    identity = Identity::Of(st);
    return true;
}

bool kvLockFile::Fails(Obstacle obstacle, int error)
{
    m_LastObstacle = obstacle;
    m_LastError = error;
    return false;
}

bool kvLockFile::Create(const wxString& path)
{
    const int fd = ::open(path.utf8_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return Fails(errno == EEXIST ? Obstacle::Held : Obstacle::CannotCreate, errno);
    const std::string contents = Contents + std::string(HolderLine().utf8_str());
    const ssize_t written = ::write(fd, contents.data(), contents.size());
    // A write cut short without an error has met the end of the space.
    int error = written < 0 ? errno : static_cast<size_t>(written) < contents.size() ? ENOSPC : 0;
    ::close(fd);
    if (error == 0 && !IdentityOf(path, m_Own))
        error = errno;
    if (error != 0)
    {
        ::unlink(path.utf8_str());
        return Fails(Obstacle::CannotCreate, error);
    }
    m_Held = true;
    m_Path = path;
    m_WaitPath.clear();
    m_LastObstacle = Obstacle::None;
    return true;
}

bool kvLockFile::Acquire(const wxString& path)
{
    if (m_Held)
        return false;
    if (Create(path))
        return true;
    return m_LastObstacle == Obstacle::Held && MayTakeOver(path) && TakeOver(path);
}

bool kvLockFile::AcquireWithin(const wxString& path, Clock::duration wait)
{
    const Clock::time_point end = Clock::now() + wait;
    for (;;)
    {
        if (Acquire(path))
            return true;
        // An unreadable lock may be another user's copy appending.
        const bool mayGo = m_LastObstacle == Obstacle::Held || m_LastObstacle == Obstacle::Unreadable;
        if (m_Held || !mayGo || Clock::now() >= end)
            return false;
        wxMilliSleep(10);
    }
}

bool kvLockFile::ReadLock(const wxString& path, Identity& identity, std::string& contents)
{
    // Looked at before it is opened, so that only a regular file is; O_NONBLOCK keeps a FIFO put
    // there in between from making the open wait. What changes meanwhile is looked at afresh by
    // the next attempt.
    struct stat seen;
    if (::lstat(path.utf8_str(), &seen) != 0)
        return Fails(Obstacle::Held);
    if (!S_ISREG(seen.st_mode))
        return Fails(Obstacle::NotALock);
    const int fd = ::open(path.utf8_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == EACCES || errno == EPERM ? Fails(Obstacle::Unreadable, errno) : Fails(Obstacle::Held);
    // Identity and contents from the same open file.
    struct stat st;
    const bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ReadSmallFile(fd, contents);
    ::close(fd);
    if (!read)
        return Fails(Obstacle::Held);
    identity = Identity::Of(st);
    return true;
}

bool kvLockFile::MayTakeOver(const wxString& path)
{
    Identity seen;
    std::string contents;
    if (!ReadLock(path, seen, contents))
        return false;
    const Holder holder = Holder::From(contents);
    if (!holder.IsOnThisHost())
        return IsAbandoned(path, seen, contents);
    m_WaitPath.clear();
    if (holder.Runs())
        return false;
    // A holder that ended after releasing its lock left another lock (or none) behind: only
    // the very file it names is stale. A file made afterwards may have the same inode, size
    // and times, so the contents count too.
    Identity again;
    std::string againContents;
    if (!ReadLock(path, again, againContents) || !again.SameFile(seen) || againContents != contents)
        return false;
    m_WaitIdentity = seen;
    m_WaitContents = contents;
    return true;
}

bool kvLockFile::IsAbandoned(const wxString& path, const Identity& seen, const std::string& contents)
{
    const Clock::time_point now = Clock::now();
    const bool watching = path == m_WaitPath && seen == m_WaitIdentity && contents == m_WaitContents &&
                          now - m_LastAttempt <= kObservationBreak;
    m_LastAttempt = now;
    if (!watching)
    {
        m_WaitPath = path;
        m_WaitIdentity = seen;
        m_WaitContents = contents;
        m_WaitSince = now;
        return false;
    }
    return now - m_WaitSince >= m_AbandonAfter;
}

bool kvLockFile::TakeOver(const wxString& path)
{
    // Moving the lock aside first makes the take-over atomic: of two copies that both found it
    // abandoned, only one moves the abandoned file. The other moves what stands there by then,
    // most likely the first one's fresh lock, and removes it rather than putting it back: the
    // first may have finished and released meanwhile, and a lock put back then would name a
    // copy that still runs, so no copy of this host would write while it runs. The first notices
    // the loss before its next write (StillHeld) and writes on a later attempt.
    const wxString aside = wxString::Format("%s.abandoned.%ld", path, static_cast<long>(::getpid()));
    if (::rename(path.utf8_str(), aside.utf8_str()) != 0)
        return errno == ENOENT ? Fails(Obstacle::Held) : Fails(Obstacle::Irremovable, errno);
    // The rename itself changes the file's status time, so only the rest is compared.
    Identity moved;
    std::string contents;
    const bool isAbandoned =
        ReadLock(aside, moved, contents) && moved.SameFile(m_WaitIdentity) && contents == m_WaitContents;
    ::unlink(aside.utf8_str());
    m_WaitPath.clear();
    if (!isAbandoned)
        return Fails(Obstacle::Held);
    PrintTrace(("Took over the abandoned lock file " + path + "\n").utf8_str());
    return Create(path);
}

bool kvLockFile::StillHeld() const
{
    Identity now;
    return m_Held && IdentityOf(m_Path, now) && now.SameFile(m_Own);
}

bool kvLockFile::Release()
{
    if (!m_Held)
        return false;
    m_Held = false;
    // The inode number alone is no proof: a lock made right after this one was removed may
    // get the same number.
    Identity now;
    if (!IdentityOf(m_Path, now) || !now.SameFile(m_Own))
        return false;
    return ::unlink(m_Path.utf8_str()) == 0;
}
