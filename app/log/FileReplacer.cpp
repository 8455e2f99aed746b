#include "FileReplacer.h"

#include "RegularFile.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/filename.h>

namespace
{
// More links than this in a row are a loop; the system gives up at about this many too.
const int kMaxLinks = 40;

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

wxString kvFileReplacer::ResolveLinks(const wxString& path)
{
    std::string current(path.utf8_str());
    for (int hop = 0; hop < kMaxLinks; ++hop)
    {
        struct stat st;
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), target, sizeof target);
        if (length <= 0 || static_cast<size_t>(length) >= sizeof target)
            break;
        std::string next(target, static_cast<size_t>(length));
        const size_t slash = current.rfind('/');
        if (next[0] != '/' && slash != std::string::npos)
            next = current.substr(0, slash + 1) + next;
        current = next;
    }
    return wxString::FromUTF8(current);
}

bool kvFileReplacer::Begin(const wxString& path)
{
    Discard();
    m_Path = ResolveLinks(path);
    m_Failed = false;
    m_Finished = false;
    struct stat old;
    m_HadFile = ::stat(m_Path.utf8_str(), &old) == 0;
    if (!m_HadFile && errno != ENOENT)
        return false;
    if (m_HadFile)
    {
        // A rename would put a file of this process even where it may not write.
        if (!S_ISREG(old.st_mode))
        {
            errno = kvRegularFile::NotRegular;
            return false;
        }
        if (::faccessat(AT_FDCWD, m_Path.utf8_str(), W_OK, AT_EACCESS) != 0)
            return false;
        m_Mode = old.st_mode & 07777;
        m_Owner = old.st_uid;
        m_Group = old.st_gid;
    }
    // A new file gets 0666 less the process's mask, as the log itself would.
    for (int attempt = 0; attempt < 100 && m_Fd < 0; ++attempt)
    {
        m_TempPath = wxString::Format("%s.tmp-%ld-%d", m_Path, static_cast<long>(::getpid()), attempt);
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

bool kvFileReplacer::Finish()
{
    if (m_Finished)
        return true;
    if (m_Fd < 0 || m_Failed)
    {
        Discard();
        return false;
    }
    if (m_HadFile)
    {
        // Changing the owner may clear set-id bits, so it comes first. Only a privileged
        // process may give a file away; the group may be one of this process's own.
        if (::fchown(m_Fd, m_Owner, m_Group) != 0)
            (void)::fchown(m_Fd, static_cast<uid_t>(-1), m_Group);
        ::fchmod(m_Fd, m_Mode);
    }
    const bool synced = ::fsync(m_Fd) == 0;
    const bool closed = ::close(m_Fd) == 0;
    m_Fd = -1;
    if (!synced || !closed)
    {
        Discard();
        return false;
    }
    m_Finished = true;
    return true;
}

bool kvFileReplacer::Commit()
{
    if (!Finish())
        return false;
    if (::rename(m_TempPath.utf8_str(), m_Path.utf8_str()) != 0)
    {
        Discard();
        return false;
    }
    m_TempPath.clear();
    m_Finished = false;
    SyncFolder(m_Path);
    return true;
}

void kvFileReplacer::Discard()
{
    if (m_Fd >= 0)
        ::close(m_Fd);
    m_Fd = -1;
    m_Finished = false;
    if (!m_TempPath.empty())
    {
        const int error = errno;
        ::unlink(m_TempPath.utf8_str());
        errno = error;
    }
    m_TempPath.clear();
}
