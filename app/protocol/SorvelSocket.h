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
    enum class AckResult
    {
        Sent,
        Failed,     // the send failed; it may work later
        NotAnswered // the sender is no single host: nothing is sent, nothing printed
    };
    // Prints "Sending ACK\n" and sends the record, its opcode's top bit set, back to the sender
    // at 8224: only to a sender that is one host (IsHostAddress), so that a forged source cannot
    // turn acknowledgements into broadcasts.
    AckResult Acknowledge(const SorvelEntryPacket& record, uint32_t sender);

private:
    kvSorvelReceiver* m_receiver = nullptr;
};
