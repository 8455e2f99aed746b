#include "BaseSocket.h"

#include <wx/msgdlg.h>
#include <wx/socket.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// About 3,000 entry records, as the kernel counts their memory.
const int ReceiveBufferBytes = 4 << 20;
} // namespace

kvBaseSocket::kvBaseSocket(wxEvtHandler* owner, int id) : m_owner(owner), m_id(id) {}

kvBaseSocket::~kvBaseSocket()
{
    Close();
    if (m_probe >= 0)
        ::close(m_probe);
}

void kvBaseSocket::Close()
{
    if (m_datagramSocket)
    {
        m_received.Stop();
        m_datagramSocket->Destroy();
        m_datagramSocket = nullptr;
    }
}

bool kvBaseSocket::Open(uint16_t localPort, uint16_t remotePort, bool reuseAddress)
{
    wxDatagramSocket* socket = nullptr;
    {
        wxMutexLocker lock(m_mutex);
        Close(); // a second Open replaces the first socket instead of leaking it
        m_localPort = localPort;
        m_remotePort = remotePort ? remotePort : localPort;

        wxIPV4address local;
        local.AnyAddress();
        local.Service(m_localPort);
        socket = new wxDatagramSocket(local, wxSOCKET_NOWAIT | (reuseAddress ? wxSOCKET_REUSEADDR : 0));
        if (!socket->IsOk() || socket->Error())
        {
            socket->Destroy();
            return false;
        }
        m_datagramSocket = socket;
    }

    // Outside the lock: the message box runs an event loop in which the timer may poll.
    int on = 1;
    if (!socket->SetOption(SOL_SOCKET, SO_BROADCAST, &on, sizeof on))
        wxMessageBox("Ip broadcast failed", "Message", wxOK | wxCENTRE);

    // The toolkit's own input events come only when its event loop gets round to them, and a
    // burst overruns the kernel's buffer meanwhile: a thread takes the datagrams instead. On a
    // busy machine that thread, too, may wait for a processor for a while: the buffer is made as
    // large as the kernel grants without privilege (it cuts the request to its own limit).
    if (m_owner)
    {
        const int wanted = ReceiveBufferBytes;
        setsockopt(socket->GetSocket(), SOL_SOCKET, SO_RCVBUF, &wanted, sizeof wanted);
        // Without the thread nothing would ever be received: the socket is not open then.
        if (!m_received.Start(socket->GetSocket(), [this] { PostInputEvent(); }))
        {
            wxMutexLocker lock(m_mutex);
            Close();
            return false;
        }
    }
    return true;
}

void kvBaseSocket::PostInputEvent()
{
    wxSocketEvent event(m_id);
    event.m_event = wxSOCKET_INPUT;
    event.m_clientData = nullptr;
    event.SetEventObject(m_datagramSocket);
    wxQueueEvent(m_owner, event.Clone());
}

void kvBaseSocket::RequestInputEvent()
{
    m_received.WakeUpAgain();
}

bool kvBaseSocket::SendTo(const void* data, int length, const wxString& address)
{
    wxMutexLocker lock(m_mutex);
    if (!lock.IsOk() || !m_datagramSocket || !data || length < 0)
        return false;
    // A dotted address goes straight to the system: the toolkit's way costs several system
    // calls per datagram, which a tick's acknowledgements of thousands of records feel.
    sockaddr_in numeric{};
    if (inet_pton(AF_INET, address.utf8_str(), &numeric.sin_addr) == 1)
    {
        numeric.sin_family = AF_INET;
        numeric.sin_port = htons(m_remotePort);
        return ::sendto(m_datagramSocket->GetSocket(), data, static_cast<size_t>(length), 0,
                        reinterpret_cast<const sockaddr*>(&numeric), sizeof numeric) == length;
    }
    wxIPV4address remote;
    if (!remote.Hostname(address) || !remote.Service(m_remotePort))
        return false;
    m_datagramSocket->SendTo(remote, data, static_cast<wxUint32>(length));
    return !m_datagramSocket->Error();
}

bool kvBaseSocket::SendToList(const void* data, int length, const wxArrayString& addresses)
{
    for (const wxString& address : addresses)
        SendTo(data, length, address);
    return true;
}

int kvBaseSocket::ReceiveFrom(void* buffer, int capacity, uint32_t& sender)
{
    wxMutexLocker lock(m_mutex);
    if (!lock.IsOk() || !m_datagramSocket || !buffer || capacity <= 0)
        return 0;
    if (m_received.IsRunning())
    {
        kvReceiveQueue::Datagram datagram;
        if (!m_received.Take(datagram))
            return 0;
        const size_t count = std::min(datagram.bytes.size(), static_cast<size_t>(capacity));
        std::memcpy(buffer, datagram.bytes.data(), count);
        sender = datagram.sender;
        return static_cast<int>(count);
    }
    wxIPV4address from;
    m_datagramSocket->RecvFrom(from, buffer, static_cast<wxUint32>(capacity));
    if (m_datagramSocket->Error())
        return 0;
    const auto* address = reinterpret_cast<const sockaddr_in*>(from.GetAddressData());
    sender = address ? ntohl(address->sin_addr.s_addr) : 0;
    return static_cast<int>(m_datagramSocket->LastCount());
}

bool kvBaseSocket::IsHostAddress(uint32_t address)
{
    const uint32_t firstOctet = address >> 24;
    // 0.0.0.0/8 names this host or no host; 224.0.0.0/4 are multicast groups.
    if (firstOctet == 0 || (firstOctet & 0xF0) == 0xE0 || address == 0xFFFFFFFF)
        return false;
    wxMutexLocker lock(m_mutex);
    if (m_probe < 0)
        m_probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // What cannot be checked is not answered; the peer's next copy is, once it can be.
    if (m_probe < 0)
        return false;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(m_remotePort);
    to.sin_addr.s_addr = htonl(address);
    // Connecting a datagram socket only looks up the route; nothing is sent.
    const bool refused =
        ::connect(m_probe, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0 && errno == EACCES;
    // Dissolving the connection gives back the port and the source address it took, which would
    // otherwise steer the next lookup.
    sockaddr unspecified{};
    unspecified.sa_family = AF_UNSPEC;
    ::connect(m_probe, &unspecified, sizeof unspecified);
    return !refused;
}

wxString kvBaseSocket::AddressText(uint32_t address)
{
    return wxString::Format("%u.%u.%u.%u", address >> 24, (address >> 16) & 0xFF, (address >> 8) & 0xFF,
                            address & 0xFF);
}
