#include "DarkAppearance.h"
#include "PowerBlocker.h"

#include "TestSupport.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/settings.h>

namespace
{
int Brightness(const wxColour& c)
{
    return (c.Red() * 299 + c.Green() * 587 + c.Blue() * 114) / 1000;
}

// Counts the messages that would reach the user.
class MessageCounter : public wxLog
{
public:
    int count = 0;

protected:
    void DoLogRecord(wxLogLevel level, const wxString&, const wxLogRecordInfo&) override
    {
        count += level <= wxLOG_Info;
    }
};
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

// Without a system bus the blocker is simply not in effect, and the program runs on at once
// without a word to the user. The bus address is pointed at nothing, so that a machine which
// has a system bus tests the same.
TEST(Platform, PowerBlockerRunsOnWithoutSystemBus)
{
    qbtest::TempDir dir;
    const char* const variable = "DBUS_SYSTEM_BUS_ADDRESS";
    const char* const before = std::getenv(variable);
    const std::string saved = before ? before : "";
    ::setenv(variable, ("unix:path=" + dir.File("no-bus")).c_str(), 1);
    MessageCounter told;
    wxLog* const previous = wxLog::SetActiveTarget(&told);
    const auto start = std::chrono::steady_clock::now();
    {
        kvPowerBlocker blocker("Kelvra Zib should not stop sending data packets");
        EXPECT_FALSE(blocker.IsInEffect());
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    wxLog::SetActiveTarget(previous);
    EXPECT_EQ(told.count, 0);
    if (before)
        ::setenv(variable, saved.c_str(), 1);
    else
        ::unsetenv(variable);
}
