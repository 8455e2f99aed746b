// One running copy without its window that takes records from peers on the program's own
// receive path: its socket's events come to this handler, each accepted record becomes an entry
// of the copy's log, and Tick does what the main window's timer does before it polls: append
// what is pending, then acknowledge the records whose rows were written.
#pragma once

#include "HeadlessCopy.h"
#include "ReceivedRecords.h"
#include "SorvelSocket.h"

#include <string>
#include <wx/event.h>
#include <wx/socket.h>

class HeadlessReceiver : public wxEvtHandler
{
public:
    explicit HeadlessReceiver(const std::string& logPath) : copy(logPath)
    {
        copy.log.OpenLastFile();
        Bind(wxEVT_SOCKET, &kvSorvelSocket::OnSocketEvent, &socket);
        socket.SetReceiver(&received);
    }

    bool Open() { return socket.Open(); }

    void Tick()
    {
        copy.log.FlushPendingEntries();
        received.AcknowledgeWritten();
    }

    HeadlessCopy copy;
    kvSorvelSocket socket{this, 6002};
    kvReceivedRecords received{copy.log, socket};
};
