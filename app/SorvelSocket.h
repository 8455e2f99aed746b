// The Sorvel socket: listens on UDP 8225 for entry records, hands each one to its receiver and
// acknowledges it to the sender at 8224; broadcasts the poll. Owned by the main window, which
// passes its socket events to OnSocketEvent.
#pragma once

#include "BaseSocket.h"
#include "SorvelReceiver.h"

class wxSocketEvent;

class kvSorvelSocket : public kvBaseSocket
{
public:
    kvSorvelSocket(wxEvtHandler* owner, int id) : kvBaseSocket(owner, id) {}

    // Who keeps the accepted records (the main window). Without one, records are neither taken
    // nor acknowledged, so a peer sends them again to whoever can take them.
    void SetReceiver(kvSorvelReceiver* receiver) { m_receiver = receiver; }

    // Binds 8225 on every address with address reuse; sends go to 8224.
    bool Open();
    // Broadcasts the poll to 255.255.255.255; a failed send is not reported.
    void SendPoll();
    // Reads one datagram; an entry record goes to the receiver and is then acknowledged.
    void OnSocketEvent(wxSocketEvent& event);

private:
    kvSorvelReceiver* m_receiver = nullptr;
};
