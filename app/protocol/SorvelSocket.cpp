/*
 * Opens the Sorvel UDP socket, broadcasts polls, and reads waiting datagrams in passes of up to
 * 512, passing each entry record with its sender to the receiver. Acknowledge sends a record back
 * only to a sender that is a single host.
 */
#include "SorvelSocket.h"

#include "Trace.h"

#include <wx/socket.h>

namespace
{
// Bounds one pass, so the window still paints and answers while a peer floods it; the rest is
// taken in the next pass.
const int MaxDatagramsPerEvent = 512;
} // namespace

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
    for (int taken = 0; taken < MaxDatagramsPerEvent; ++taken)
    {
        uint8_t buffer[SORVEL_RECEIVE_CAPACITY];
        uint32_t sender = 0;
        const int count = ReceiveFrom(buffer, sizeof buffer, sender);
        // A count of zero or less ends the pass without asking for another input event.
        if (count <= 0)
            return;
        const std::optional<SorvelEntryPacket> record = SorvelEntryFromDatagram(buffer, count);
        if (record && m_receiver)
            m_receiver->AddReceivedEntry(*record, sender);
    }
    // Reached only after 512 datagrams: asks for another input event, so the rest are read in a
    // later pass.
    RequestInputEvent();
}

kvSorvelSocket::AckResult kvSorvelSocket::Acknowledge(const SorvelEntryPacket& record, uint32_t sender)
{
    if (!IsHostAddress(sender))
        return AckResult::NotAnswered;
    const SorvelEntryPacket ack = SorvelAcknowledgement(record);
    PrintTrace("Sending ACK\n");
    return SendTo(&ack, sizeof ack, AddressText(sender)) ? AckResult::Sent : AckResult::Failed;
}
