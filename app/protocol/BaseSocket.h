// A UDP datagram socket bound to every local IPv4 address, with broadcast allowed and sending
// and receiving guarded by a mutex. With an owner, a thread of its own takes every datagram from
// the socket as it arrives and queues it, and the owner gets an input event whenever datagrams
// wait: ReceiveFrom then takes them from that queue, on the owner's thread.
#pragma once

#include "ReceiveQueue.h"

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/thread.h>

#include <cstdint>

class wxDatagramSocket;

class kvBaseSocket : public wxEvtHandler
{
public:
    kvBaseSocket(wxEvtHandler* owner, int id);
    ~kvBaseSocket() override;
    kvBaseSocket(const kvBaseSocket&) = delete;
    kvBaseSocket& operator=(const kvBaseSocket&) = delete;

    // Binds localPort on any address; later sends go to remotePort (to localPort when 0).
    // False when the socket cannot be made or bound; the socket then stays closed.
    bool Open(uint16_t localPort, uint16_t remotePort, bool reuseAddress);
    bool IsOpen() const { return m_datagramSocket != nullptr; }

    // Sends length bytes to the dotted IPv4 address at the remote port; false on any failure.
    virtual bool SendTo(const void* data, int length, const wxString& address);
    // SendTo each address in turn; their results are not looked at.
    virtual bool SendToList(const void* data, int length, const wxArrayString& addresses);

    // Receives one datagram of at most capacity bytes (a longer one is cut); returns its byte
    // count and the sender as a.b.c.d -> a<<24 | b<<16 | c<<8 | d, or 0 when nothing was read.
    // With an owner, 0 also means that the next datagram brings a new input event.
    int ReceiveFrom(void* buffer, int capacity, uint32_t& sender);
    // For an owner that stops taking before ReceiveFrom returned 0: another input event, so the
    // rest is taken after whatever else waits on the owner's thread.
    void RequestInputEvent();

    // Whether a datagram to this address (a sender number from ReceiveFrom) goes to one host: not
    // to the unspecified address, a multicast group, the broadcast address or the broadcast
    // address of a network this system is on. The system is asked for the latter, so it holds
    // for the networks as they are at the moment.
    bool IsHostAddress(uint32_t address);

    // The dotted text of a sender number from ReceiveFrom, highest byte first.
    static wxString AddressText(uint32_t address);

private:
    uint16_t m_localPort = 0;
    uint16_t m_remotePort = 0;
    wxEvtHandler* m_owner;
    int m_id;
    wxDatagramSocket* m_datagramSocket = nullptr; // owned; released with Destroy()
    // A datagram socket without the broadcast permission, never sent with: aimed at a broadcast
    // address, the system refuses it. Made on first use; owned.
    int m_probe = -1;
    wxMutex m_mutex;
    kvReceiveQueue m_received;

    void Close();
    // On the receiving thread: tells the owner that datagrams wait.
    void PostInputEvent();
};
