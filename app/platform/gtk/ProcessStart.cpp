#include "ProcessStart.h"

#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{
// Start times count from the system's start, and process ids name processes of one process id
// space: the mark tells one start of the system from another, and one such space (a sandbox's)
// from another. (The boot time in /proc/stat is no such mark: it moves when the clock is set.)
std::string ProcessSpace()
{
    static const std::string space = [] {
        std::ifstream in("/proc/sys/kernel/random/boot_id");
        std::string id;
        std::getline(in, id);
        char pidSpace[64] = "";
        const ssize_t got = ::readlink("/proc/self/ns/pid", pidSpace, sizeof pidSpace - 1);
        return got > 0 ? id + "/" + std::string(pidSpace, static_cast<size_t>(got)) : id;
    }();
    return space;
}
} // namespace

wxString ProcessStartTime(long pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line))
        return wxString();
    // The command name in parentheses may hold blanks; the fields after it do not. The start
    // time is the 22nd field, the 20th after the name.
    const size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos)
        return wxString();
    std::istringstream fields(line.substr(nameEnd + 1));
    std::string field;
    for (int i = 0; i < 20 && fields >> field; ++i)
        ;
    if (!fields)
        return wxString();
    return wxString::FromUTF8(ProcessSpace() + "+" + field);
}
