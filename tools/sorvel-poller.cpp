// The program's side of the Sorvel protocol without its window, on the program's own receive
// path: binds UDP 8225, keeps each accepted record as an entry of a notes log, and every second,
// as the main window's timer does, appends the kept entries to that log, acknowledges the
// records whose rows were written and broadcasts the poll. The settings file of this copy goes
// beside the log, so a run leaves the user's own alone.
//
// usage: sorvel-poller [--seconds N] LOG_FILE
#include "HeadlessReceiver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/socket.h>
#include <wx/timer.h>
#include <wx/unix/evtloop.h>

int main(int argc, char** argv)
{
    int seconds = 5;
    const char* logPath = nullptr;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::atoi(argv[++i]);
        else
            logPath = argv[i];
    if (!logPath || seconds <= 0)
    {
        std::fprintf(stderr, "usage: sorvel-poller [--seconds N] LOG_FILE\n");
        return 2;
    }
    const wxFileName log(wxString::FromUTF8(logPath));
    setenv("HOME", log.GetPath().utf8_str(), 1);

    wxInitializer initializer;
    wxConsoleEventLoop loop;
    wxEventLoopActivator activate(&loop);
    HeadlessReceiver poller(static_cast<const char*>(log.GetFullPath().utf8_str()));
    if (!poller.Open())
    {
        std::fprintf(stderr, "cannot bind UDP port 8225\n");
        return 2;
    }
    wxTimer poll, stop;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        poller.Tick();
        poller.socket.SendPoll();
    });
    stop.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
    poll.Start(1000);
    stop.StartOnce(seconds * 1000);
    loop.Run();
    return 0;
}
