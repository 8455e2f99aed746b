/*
 * Opens the Sorvel UDP socket, broadcasts the poll and handles input. Each readable datagram
 * carrying an entry opcode goes to the receiver, and the record is then sent back to its sender
 * with the acknowledgement flag set.
 */
#include "SorvelSocket.h"

#include <wx/socket.h>

#include <cstdio>

bool kvSorvelSocket::Open()
{
    return kvBaseSocket::Open(SORVEL_LOCAL_PORT, SORVEL_REMOTE_PORT, true);
}

void kvSorvelSocket::SendPoll()
{
    const SorvelPollPacket poll = SorvelPoll();
    SendTo(poll.data(), static_cast<int>(poll.size()), "255.255.255.255");
}

void kvSorvelSocket::OnSocketEvent(wxSocketEvent& event)
{
    if (!event.GetEventObject() || event.GetSocketEvent() != wxSOCKET_INPUT)
        return;
    uint8_t buffer[SORVEL_RECEIVE_CAPACITY];
    uint32_t sender = 0;
    const int count = ReceiveFrom(buffer, sizeof buffer, sender);
    // On an empty or failed read, or with no receiver set, the datagram is dropped unacknowledged.
    if (count <= 0 || !m_receiver)
        return;
    // Short datagrams and other opcodes yield nothing; a shorter record is zero-filled.
    const std::optional<SorvelEntryPacket> record = SorvelEntryFromDatagram(buffer, count);
    if (!record)
        return;
    m_receiver->AddReceivedEntry(*record);

    const SorvelEntryPacket ack = SorvelAcknowledgement(*record);
    std::fputs("Sending ACK\n", stdout);
    SendTo(&ack, sizeof ack, AddressText(sender));
}
