// The Sorvel socket: listens on UDP 8225 for entry records and hands each one to its receiver,
// which acknowledges it to the sender at 8224 once it is kept safely; broadcasts the poll. Owned
// by the main window, which passes its socket events to OnSocketEvent.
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
    // Takes the datagrams that wait; each entry record goes to the receiver.
    void OnSocketEvent(wxSocketEvent& event);
    // Prints "Sending ACK\n" and sends the record, its opcode's top bit set, back to the sender
    // at 8224. False when the send failed.
    bool Acknowledge(const SorvelEntryPacket& record, uint32_t sender);

private:
    kvSorvelReceiver* m_receiver = nullptr;
};
