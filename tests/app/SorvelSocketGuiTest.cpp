// The Sorvel receive path in the program's own event loop (GTK), where the main window gets its
// socket events: a record in, handed over, acknowledged by the receiver.
#include "PrivateNetwork.h"
#include "SorvelSocket.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/socket.h>

#include <cstring>

namespace
{
// A window that owns the socket and passes its events on, as the main window will.
class SocketWindow : public wxFrame, public kvSorvelReceiver
{
public:
    SocketWindow() : wxFrame(nullptr, wxID_ANY, "socket")
    {
        Bind(wxEVT_SOCKET, &SocketWindow::OnSocket, this, 6002);
        m_socket.SetReceiver(this);
    }

    bool Open() { return m_socket.Open(); }
    void AddReceivedEntry(const SorvelEntryPacket& record, uint32_t sender) override
    {
        texts.push_back(DecodeSorvelEntry(record));
        m_socket.Acknowledge(record, sender);
    }

    std::vector<kvSorvelRecord> texts;

private:
    void OnSocket(wxSocketEvent& event) { m_socket.OnSocketEvent(event); }

    kvSorvelSocket m_socket{this, 6002};
};
} // namespace

TEST(SorvelSocketGui, RecordArrivesThroughTheWindowsEventLoop)
{
    if (!EnterPrivateNetwork())
        GTEST_SKIP() << "needs root to make a network namespace of its own";
    auto* window = new SocketWindow;
    ASSERT_TRUE(window->Open());
    kvBaseSocket peer(nullptr, 0);
    ASSERT_TRUE(peer.Open(SORVEL_REMOTE_PORT, SORVEL_LOCAL_PORT, true));

    SorvelEntryPacket record{};
    record.opcode[1] = 0x31;
    std::strcpy(record.message, "lamp 3 flickers");
    ASSERT_TRUE(peer.SendTo(&record, sizeof record, "127.0.0.1"));
    SorvelEntryPacket ack{};
    uint32_t sender = 0;
    EXPECT_TRUE(qbtest::WaitFor([&] { return peer.ReceiveFrom(&ack, sizeof ack, sender) == sizeof ack; }));
    ASSERT_EQ(1u, window->texts.size());
    EXPECT_EQ("lamp 3 flickers", window->texts[0].message);
    EXPECT_EQ(0x80, ack.opcode[0]);
    window->Destroy();
    qbtest::Pump(10);
}
