/*
 * Asks the kernel through sysctl for the process's record and gives its start time as seconds and
 * six-digit microseconds; the text holds no "+", so it names no space.
 */
#include "ProcessStart.h"

#include <sys/sysctl.h>
#include <sys/types.h>

wxString ProcessStartTime(long pid)
{
    int name[4] = {CTL_KERN, KERN_PROC, KERN_PROC_PID, static_cast<int>(pid)};
    struct kinfo_proc info;
    size_t size = sizeof info;
    if (::sysctl(name, 4, &info, &size, nullptr, 0) != 0 || size == 0)
        return wxString();
    const struct timeval& started = info.kp_proc.p_starttime;
    return wxString::Format("%ld.%06ld", static_cast<long>(started.tv_sec),
                            static_cast<long>(started.tv_usec));
}
