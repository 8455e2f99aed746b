#include "Watchers.h"

#include <algorithm>
#include <array>
#include <vector>

namespace
{
// The flag of each id, null where the id is free.
std::array<bool*, qbWatchers::Several> g_Flags{};
// The flags of indexes that got no id of their own.
std::vector<bool*> g_Shared;
} // namespace

qbWatchers::Id qbWatchers::Register(bool* flag)
{
    for (Id id = 1; id < Several; ++id)
        if (!g_Flags[id])
        {
            g_Flags[id] = flag;
            return id;
        }
    g_Shared.push_back(flag);
    return Several;
}

void qbWatchers::Unregister(Id id, bool* flag)
{
    if (id == Several)
        g_Shared.erase(std::remove(g_Shared.begin(), g_Shared.end(), flag), g_Shared.end());
    else if (id != None && g_Flags[id] == flag)
        g_Flags[id] = nullptr;
}

void qbWatchers::Raise(Id mark)
{
    if (mark != Several)
    {
        if (g_Flags[mark])
            *g_Flags[mark] = true;
        return;
    }
    for (bool* flag : g_Flags)
        if (flag)
            *flag = true;
    for (bool* flag : g_Shared)
        *flag = true;
}
