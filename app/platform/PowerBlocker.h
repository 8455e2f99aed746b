// Keeps the computer from sleeping while idle for as long as the object lives (the screen may
// still sleep). Holding it is best effort: where the system offers no way, the program runs on.
#pragma once

#include <wx/power.h>
#include <wx/string.h>

#include <memory>

class kvPowerBlocker
{
public:
    explicit kvPowerBlocker(const wxString& reason);
    ~kvPowerBlocker();
    kvPowerBlocker(const kvPowerBlocker&) = delete;
    kvPowerBlocker& operator=(const kvPowerBlocker&) = delete;

    // Whether some mechanism really holds the assertion.
    bool IsInEffect() const;

private:
    std::unique_ptr<wxPowerResourceBlocker> m_toolkitBlocker;
    int m_inhibitFd = -1; // an inhibitor lock handed out by the system, where one was needed
};
