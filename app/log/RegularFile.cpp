#include "RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/intl.h>
#include <wx/log.h>

// Above every error number the system gives.
const int kvRegularFile::NotRegular = 0x10000;

namespace
{
bool IsRegularOrMissing(const wxString& path)
{
    struct stat st;
    return ::stat(path.utf8_str(), &st) != 0 || S_ISREG(st.st_mode);
}
} // namespace

int kvRegularFile::Open(const wxString& path, int flags, mode_t mode)
{
    // Asked first, so that no device is ever opened; the check after the open covers a file
    // swapped in between, and O_NONBLOCK keeps that open from waiting.
    if (!IsRegularOrMissing(path))
    {
        errno = NotRegular;
        return -1;
    }
    const int fd = ::open(path.utf8_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0)
    {
        const int error = errno;
        errno = IsRegularOrMissing(path) ? error : NotRegular;
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        ::close(fd);
        errno = NotRegular;
        return -1;
    }
    // A regular file never waits anyway; the flag goes so that the descriptor acts as asked.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

wxString kvRegularFile::KindAt(const wxString& path, bool followLinks)
{
    struct stat st;
    if ((followLinks ? ::stat(path.utf8_str(), &st) : ::lstat(path.utf8_str(), &st)) != 0)
        return wxString();
    switch (st.st_mode & S_IFMT)
    {
    case S_IFDIR:
        return _("a folder");
    case S_IFIFO:
        return _("a named pipe (FIFO)");
    case S_IFCHR:
    case S_IFBLK:
        return _("a device");
    case S_IFSOCK:
        return _("a socket");
    case S_IFLNK:
        return _("a symbolic link");
    default:
        return wxString();
    }
}

wxString kvRegularFile::Describe(int error, const wxString& path)
{
    if (error != NotRegular)
        return wxSysErrorMsgStr(error);
    const wxString kind = KindAt(path, true);
    return kind.empty() ? _("it is no regular file") : wxString::Format(_("it is %s, not a file"), kind);
}
