// GoogleTest main for tests that use wxWidgets. wx asserts become test failures and wx log
// messages go to stderr, so nothing ever opens a modal dialog and hangs a test.
// Built twice: with QB_TEST_GUI a real wxApp is started (needs a display), without it a
// console application serves the event queue, so model tests need no X server.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
void AssertToFailure(const wxString& file, int line, const wxString& func, const wxString& cond,
                     const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "wx assert in " << func.utf8_str().data() << ": " << cond.utf8_str().data() << " "
        << msg.utf8_str().data();
}

bool ListingOnly(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0)
            return true;
    return false;
}
} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (ListingOnly(argc, argv))
        return RUN_ALL_TESTS();

    // Fixed surroundings: no test depends on the machine's zone or the user's files.
    setenv("TZ", "UTC", 1);
    tzset();

#if QB_TEST_GUI
    wxApp::SetInstance(new wxApp);
#else
    wxApp::SetInstance(new wxAppConsole);
#endif
    if (!wxEntryStart(argc, argv))
    {
        std::fprintf(stderr, "wxWidgets could not start (no display?)\n");
        return 2;
    }
    // The toolkit leaves the C library at "C"; a run under another locale (comma-locale.sh)
    // shows what a program that follows its user's locale gets.
    if (const char* locale = std::getenv("QB_TEST_LOCALE"))
    {
        if (!std::setlocale(LC_ALL, locale))
        {
            std::fprintf(stderr, "locale %s is not available\n", locale);
            return 2;
        }
    }
    wxSetAssertHandler(AssertToFailure);
    delete wxLog::SetActiveTarget(new wxLogStderr);
    // wxTheApp is typed as the GUI application; the console variant only has a wxAppConsole.
    wxAppConsole* app = wxAppConsole::GetInstance();
    app->CallOnInit();

    const int result = RUN_ALL_TESTS();

    app->OnExit();
    wxEntryCleanup();
    return result;
}
