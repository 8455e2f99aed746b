#include "LockFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/utils.h>

const char* const kvLockFile::Contents = "In use by:\nKelvra Zib\n";

namespace
{
// A copy that stopped trying for longer than this starts its observation afresh: only a lock
// watched without a break counts as abandoned.
const kvLockFile::Clock::duration kObservationBreak = std::chrono::seconds(5);

long long Nanoseconds(const struct timespec& ts)
{
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}
} // namespace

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

bool kvLockFile::IdentityOf(const wxString& path, Identity& identity)
{
    struct stat st;
    if (::lstat(path.utf8_str(), &st) != 0)
        return false;
    identity.device = st.st_dev;
    identity.inode = st.st_ino;
    identity.size = st.st_size;
    identity.modifiedNs = Nanoseconds(st.st_mtim);
    identity.changedNs = Nanoseconds(st.st_ctim);
    return true;
}

bool kvLockFile::Create(const wxString& path)
{
    const int fd = ::open(path.utf8_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const size_t length = std::strlen(Contents);
    const bool written = ::write(fd, Contents, length) == static_cast<ssize_t>(length);
    ::close(fd);
    if (!written || !IdentityOf(path, m_Own))
    {
        ::unlink(path.utf8_str());
        return false;
    }
    m_Held = true;
    m_Path = path;
    m_WaitPath.clear();
    return true;
}

bool kvLockFile::Acquire(const wxString& path)
{
    if (m_Held)
        return false;
    if (Create(path))
        return true;
    m_LastFoundLock = errno == EEXIST;
    return m_LastFoundLock && IsAbandoned(path) && TakeOver(path);
}

bool kvLockFile::AcquireWithin(const wxString& path, Clock::duration wait)
{
    const Clock::time_point end = Clock::now() + wait;
    for (;;)
    {
        if (Acquire(path))
            return true;
        if (m_Held || !m_LastFoundLock || Clock::now() >= end)
            return false;
        wxMilliSleep(10);
    }
}

bool kvLockFile::IsAbandoned(const wxString& path)
{
    const Clock::time_point now = Clock::now();
    Identity seen;
    if (!IdentityOf(path, seen))
        return false;
    const bool watching =
        path == m_WaitPath && seen == m_WaitIdentity && now - m_LastAttempt <= kObservationBreak;
    m_LastAttempt = now;
    if (!watching)
    {
        m_WaitPath = path;
        m_WaitIdentity = seen;
        m_WaitSince = now;
        return false;
    }
    return now - m_WaitSince >= m_AbandonAfter;
}

bool kvLockFile::TakeOver(const wxString& path)
{
    // Moving the lock aside first makes the take-over atomic: of two copies that both found
    // it abandoned, only one moves the abandoned file; the other moves a fresh lock and puts
    // it back.
    const wxString aside = wxString::Format("%s.abandoned.%ld", path, static_cast<long>(::getpid()));
    if (::rename(path.utf8_str(), aside.utf8_str()) != 0)
        return false;
    // The rename itself changes the file's status time, so only the rest is compared.
    Identity moved;
    const bool isAbandoned = IdentityOf(aside, moved) && moved.SameFile(m_WaitIdentity);
    if (!isAbandoned)
    {
        if (::link(aside.utf8_str(), path.utf8_str()) == 0 || errno == EEXIST)
            ::unlink(aside.utf8_str());
        return false;
    }
    ::unlink(aside.utf8_str());
    m_WaitPath.clear();
    std::printf("Took over the abandoned lock file %s\n", static_cast<const char*>(path.utf8_str()));
    std::fflush(stdout);
    return Create(path);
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
