// Opening the files a person or another program may replace with something else while a copy
// runs (the notes log, a log to read): only a regular file is opened, and whatever stands at the
// path, a FIFO without its other end or a device, never makes the caller wait. A symbolic link
// is followed. Static helpers; they hold no state.
#pragma once

#include <sys/types.h>
#include <wx/string.h>

class kvRegularFile
{
public:
    // The error number given when the path names something other than a regular file.
    static const int NotRegular;

    // open() with the flags (with O_CREAT, a missing file is made with the mode less the
    // process's mask); -1 with errno when it cannot be opened or is no regular file.
    static int Open(const wxString& path, int flags, mode_t mode = 0666);

    // What stands at the path, for a message: "a folder", "a named pipe (FIFO)", "a device",
    // "a socket" or "a symbolic link" (this one only when links are not followed); "" for a
    // regular file or nothing.
    static wxString KindAt(const wxString& path, bool followLinks);

    // The system's words for the error; for NotRegular, what stands at the path instead.
    static wxString Describe(int error, const wxString& path);
};
