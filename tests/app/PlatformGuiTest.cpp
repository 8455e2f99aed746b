#include "DarkAppearance.h"
#include "PowerBlocker.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/settings.h>

#include <unistd.h>

namespace
{
int Brightness(const wxColour& c)
{
    return (c.Red() * 299 + c.Green() * 587 + c.Blue() * 114) / 1000;
}
} // namespace

// Runs first in this executable, before any window exists, as OnInit would.
TEST(Platform, DarkAppearanceMakesWindowsDark)
{
    ForceDarkAppearance();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "dark");
    frame->Show();
    EXPECT_LT(Brightness(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)), 100);
    EXPECT_GT(Brightness(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)), 150);
    EXPECT_TRUE(wxSystemSettings::GetAppearance().IsDark());
    frame->Destroy();
}

// Without a system bus (as in these containers) the blocker is simply not in effect, and the
// program runs on without a word to the user.
TEST(Platform, PowerBlockerRunsOnWithoutSystemBus)
{
    kvPowerBlocker blocker("Kelvra Zib should not stop sending data packets");
    if (!getenv("DBUS_SYSTEM_BUS_ADDRESS") && access("/run/dbus/system_bus_socket", F_OK) != 0)
    {
        EXPECT_FALSE(blocker.IsInEffect());
    }
}
