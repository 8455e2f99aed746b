/*
 * Replaces a file by writing its new contents to a uniquely named temporary file beside it. On
 * Commit, the temporary file gets the old file's permission bits, is synced and closed, and is
 * renamed over the target; the folder is then synced so the rename itself lasts. Calls go Begin,
 * then Write any number of times, then Commit. A failed Write sets m_Failed, after which further
 * writes are skipped and Commit discards. Discard runs from the destructor and at the start of
 * Begin, and unlinks whatever temporary file m_TempPath still names.
 */
#include "FileReplacer.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/filename.h>

namespace
{
// Makes the rename itself durable; a folder that cannot be opened or synced is no failure
// of the replacement.
void SyncFolder(const wxString& path)
{
    wxString folder = wxFileName(path).GetPath();
    if (folder.empty())
        folder = ".";
    const int fd = ::open(folder.utf8_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        ::fsync(fd);
        ::close(fd);
    }
}
} // namespace

kvFileReplacer::~kvFileReplacer()
{
    Discard();
}

bool kvFileReplacer::Begin(const wxString& path)
{
    Discard();
    m_Path = path;
    m_Failed = false;
    // The created file gets 0666 less the process's mask, as the log itself would.
    for (int attempt = 0; attempt < 100 && m_Fd < 0; ++attempt)
    {
        // The name carries the process id and the attempt number. O_EXCL makes an existing name
        // fail with EEXIST, which moves on to the next name; any other error stops at once.
        m_TempPath = wxString::Format("%s.tmp-%ld-%d", path, static_cast<long>(::getpid()), attempt);
        m_Fd = ::open(m_TempPath.utf8_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_Fd < 0 && errno != EEXIST)
            break;
    }
    if (m_Fd < 0)
        m_TempPath.clear();
    return m_Fd >= 0;
}

bool kvFileReplacer::WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool kvFileReplacer::Write(const std::string& bytes)
{
    if (m_Fd >= 0 && !m_Failed && !WriteAll(m_Fd, bytes))
        m_Failed = true;
    return m_Fd >= 0 && !m_Failed;
}

bool kvFileReplacer::Commit()
{
    if (m_Fd < 0 || m_Failed)
    {
        Discard();
        return false;
    }
    struct stat old;
    if (::stat(m_Path.utf8_str(), &old) == 0)
        ::fchmod(m_Fd, old.st_mode & 07777);
    const bool synced = ::fsync(m_Fd) == 0;
    const bool closed = ::close(m_Fd) == 0;
    // The descriptor counts as gone even when close failed, so Discard never closes it a second
    // time.
    m_Fd = -1;
    if (!synced || !closed || ::rename(m_TempPath.utf8_str(), m_Path.utf8_str()) != 0)
    {
        Discard();
        return false;
    }
    // Once renamed, the temporary name is cleared so that the destructor's Discard unlinks
    // nothing.
    m_TempPath.clear();
    SyncFolder(m_Path);
    return true;
}

void kvFileReplacer::Discard()
{
    if (m_Fd >= 0)
        ::close(m_Fd);
    m_Fd = -1;
    if (!m_TempPath.empty())
        ::unlink(m_TempPath.utf8_str());
    m_TempPath.clear();
}
