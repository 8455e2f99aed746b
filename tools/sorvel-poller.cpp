// The program's side of the Sorvel protocol without its window: binds UDP 8225, broadcasts the
// poll every second as the main window's timer does, turns each accepted record into an entry
// and writes the entry's notes-log row to a file, and acknowledges it.
//
// usage: sorvel-poller [--seconds N] ROWS_FILE
#include "Entry.h"
#include "SorvelEntry.h"
#include "SorvelSocket.h"

#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/socket.h>
#include <wx/timer.h>
#include <wx/unix/evtloop.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
class Poller : public wxEvtHandler, public kvSorvelReceiver
{
public:
    explicit Poller(std::FILE* rows) : m_rows(rows)
    {
        Bind(wxEVT_SOCKET, &kvSorvelSocket::OnSocketEvent, &m_socket);
        m_socket.SetReceiver(this);
    }

    bool Open() { return m_socket.Open(); }
    void SendPoll() { m_socket.SendPoll(); }

    void AddReceivedEntry(const SorvelEntryPacket& record) override
    {
        std::string row;
        NewSorvelEntry(record)->AppendCSVRow(row);
        std::fwrite(row.data(), 1, row.size(), m_rows);
        std::fflush(m_rows);
    }

private:
    std::FILE* m_rows;
    kvSorvelSocket m_socket{this, 6002};
};
} // namespace

int main(int argc, char** argv)
{
    int seconds = 5;
    const char* rowsPath = nullptr;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::atoi(argv[++i]);
        else
            rowsPath = argv[i];
    std::FILE* rows = rowsPath ? std::fopen(rowsPath, "wb") : nullptr;
    if (!rows || seconds <= 0)
    {
        std::fprintf(stderr, "usage: sorvel-poller [--seconds N] ROWS_FILE\n");
        return 2;
    }

    wxInitializer initializer;
    wxConsoleEventLoop loop;
    wxEventLoopActivator activate(&loop);
    Poller poller(rows);
    if (!poller.Open())
    {
        std::fprintf(stderr, "cannot bind UDP port 8225\n");
        return 2;
    }
    wxTimer poll, stop;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { poller.SendPoll(); });
    stop.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
    poll.Start(1000);
    stop.StartOnce(seconds * 1000);
    loop.Run();
    std::fclose(rows);
    return 0;
}
