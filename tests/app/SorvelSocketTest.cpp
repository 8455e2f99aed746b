// The Sorvel sockets over loopback: binding, receiving (also a burst while the owner is busy),
// the receive decision on real datagrams and the acknowledgement on the wire. The test process moves into a network namespace of its
// own first, so no other test's socket on the same ports can take its datagrams.
#include "PrivateNetwork.h"
#include "SorvelSocket.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/unix/evtloop.h>
#include <wx/socket.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

Bytes Record(size_t size, uint8_t opcodeHigh = 0x00, uint8_t opcodeLow = 0x31)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>('a' + i % 26);
    if (size > 9)
    {
        bytes[8] = opcodeHigh;
        bytes[9] = opcodeLow;
    }
    return bytes;
}

Bytes AsBytes(const SorvelEntryPacket& packet)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&packet);
    return Bytes(p, p + sizeof packet);
}

// Keeps every record and, when given the socket, acknowledges it at once.
class RecordingReceiver : public kvSorvelReceiver
{
public:
    std::vector<Bytes> records;
    std::vector<uint32_t> senders;
    kvSorvelSocket* acknowledgeThrough = nullptr;
    void AddReceivedEntry(const SorvelEntryPacket& record, uint32_t sender) override
    {
        records.push_back(AsBytes(record));
        senders.push_back(sender);
        if (acknowledgeThrough)
            acknowledgeThrough->Acknowledge(record, sender);
    }
};

// Stands in for the main window: passes the socket's events to the socket.
class SocketOwner : public wxEvtHandler
{
public:
    kvSorvelSocket socket{this, 6002};
    SocketOwner() { Bind(wxEVT_SOCKET, &kvSorvelSocket::OnSocketEvent, &socket); }
};

class SorvelSocketTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_private = EnterPrivateNetwork(); }

    void SetUp() override
    {
        if (!s_private)
            GTEST_SKIP() << "needs root to make a network namespace of its own";
        ASSERT_TRUE(m_owner.socket.Open());
        m_owner.socket.SetReceiver(&m_receiver);
        m_receiver.acknowledgeThrough = &m_owner.socket;
        // The peer, as a fixture-side device: receives on 8224, sends to 8225.
        ASSERT_TRUE(m_peer.Open(SORVEL_REMOTE_PORT, SORVEL_LOCAL_PORT, true));
    }

    // Sends a datagram from the peer and runs the event loop until an acknowledgement arrives
    // or a quiet moment shows that none will.
    Bytes SendAndCollectAck(const Bytes& datagram)
    {
        EXPECT_TRUE(m_peer.SendTo(datagram.data(), static_cast<int>(datagram.size()), "127.0.0.1"));
        Bytes ack(2048);
        uint32_t sender = 0;
        int count = 0;
        Until([&] { return (count = m_peer.ReceiveFrom(ack.data(), 2048, sender)) > 0; }, 300);
        ack.resize(count);
        if (count > 0)
        {
            EXPECT_EQ(0x7F000001u, sender);
        }
        return ack;
    }

    bool Until(const std::function<bool()>& done, int timeoutMs = 3000)
    {
        return qbtest::WaitFor(
            [&] {
                while (m_loop.Pending())
                    m_loop.Dispatch();
                wxTheApp->ProcessPendingEvents();
                return done();
            },
            timeoutMs);
    }

    static bool s_private;
    // The socket's input events are queued from its receiving thread; the console loop's Yield
    // does not process them: Until() does.
    wxConsoleEventLoop m_loop;
    wxEventLoopActivator m_activeLoop{&m_loop};
    SocketOwner m_owner;
    RecordingReceiver m_receiver;
    kvBaseSocket m_peer{nullptr, 0};
};
bool SorvelSocketTest::s_private = false;
} // namespace

TEST_F(SorvelSocketTest, RecordIsHandedOverThenAcknowledgedToTheSender)
{
    const SorvelEntryPacket record = SorvelEntryFromDatagram(Record(393).data(), 393).value();
    testing::internal::CaptureStdout();
    const Bytes ack = SendAndCollectAck(AsBytes(record));
    EXPECT_EQ("Sending ACK\n", testing::internal::GetCapturedStdout());
    ASSERT_EQ(1u, m_receiver.records.size());
    EXPECT_EQ(AsBytes(record), m_receiver.records[0]);
    EXPECT_EQ(0x7F000001u, m_receiver.senders[0]);
    EXPECT_EQ(AsBytes(SorvelAcknowledgement(record)), ack);
}

// Lengths and opcodes as they arrive: short records are zero-filled to 393 bytes, long ones are
// cut, and anything without the complete entry opcode is neither kept nor answered.
TEST_F(SorvelSocketTest, ReceiveDecisionOnRealDatagrams)
{
    struct Case
    {
        size_t size;
        uint8_t opcodeHigh, opcodeLow;
        bool taken;
    };
    const Case cases[] = {
        {9, 0x00, 0x31, false}, {16, 0x00, 0x30, false}, {393, 0x80, 0x31, false}, {393, 0x00, 0x32, false},
        {10, 0x00, 0x31, true}, {200, 0x00, 0x31, true},  {393, 0x00, 0x31, true},  {600, 0x00, 0x31, true},
        {4000, 0x00, 0x31, true}, // larger than the receive buffer
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.size);
        m_receiver.records.clear();
        Bytes datagram = Record(c.size, c.opcodeHigh, c.opcodeLow);
        if (c.size == 9)
            datagram[8] = 0x00; // what there is of the entry opcode
        const Bytes ack = SendAndCollectAck(datagram);
        if (!c.taken)
        {
            EXPECT_TRUE(m_receiver.records.empty());
            EXPECT_TRUE(ack.empty());
            continue;
        }
        Bytes expected = datagram;
        expected.resize(393, 0);
        ASSERT_EQ(1u, m_receiver.records.size());
        EXPECT_EQ(expected, m_receiver.records[0]);
        expected[8] |= 0x80;
        EXPECT_EQ(expected, ack);
    }
}

// A forged sender equal to the broadcast address of a network this host is on: answering it would
// reach every host there. Only single hosts are answered.
TEST_F(SorvelSocketTest, AcknowledgementsGoToSingleHostsOnly)
{
    ASSERT_EQ(0, std::system("ip link add kzb0 type bridge && ip addr add 198.18.7.1/24 dev kzb0 && "
                             "ip link set kzb0 up"));
    const SorvelEntryPacket record = SorvelEntryFromDatagram(Record(393).data(), 393).value();
    const auto arrives = [&](uint32_t sender)
    {
        m_owner.socket.Acknowledge(record, sender);
        Bytes ack(2048);
        uint32_t from = 0;
        return Until([&] { return m_peer.ReceiveFrom(ack.data(), 2048, from) > 0; }, 300);
    };
    EXPECT_TRUE(arrives(0x7F000001)) << "a host: this one";
    EXPECT_FALSE(arrives(0xC61207FF)) << "the network's broadcast address";
    EXPECT_FALSE(arrives(0xFFFFFFFF));
    EXPECT_FALSE(arrives(0x00000000)) << "would reach this host";
    EXPECT_TRUE(arrives(0x7F000001));
    std::system("ip link del kzb0");
}

TEST_F(SorvelSocketTest, WithoutReceiverNothingIsAcknowledged)
{
    m_owner.socket.SetReceiver(nullptr);
    EXPECT_TRUE(SendAndCollectAck(Record(393)).empty());
}

TEST_F(SorvelSocketTest, DatagramsAreReadOneByOne)
{
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(m_peer.SendTo(Record(393).data(), 393, "127.0.0.1"));
    EXPECT_TRUE(Until([&] { return m_receiver.records.size() == 20; }));
    Until([] { return false; }, 50);
    EXPECT_EQ(20u, m_receiver.records.size());
}

// Datagrams keep coming while the owner's thread is busy for longer than any receive buffer
// lasts: they must leave the kernel without that thread, all of them and in order.
TEST_F(SorvelSocketTest, DatagramsAreTakenWhileTheOwnerIsBusy)
{
    m_receiver.acknowledgeThrough = nullptr;
    const int count = 20000; // some 25 MB as the kernel counts them; its buffer holds far less
    for (int i = 0; i < count; ++i)
    {
        Bytes datagram = Record(393);
        std::memcpy(&datagram[10], &i, sizeof i);
        ASSERT_TRUE(m_peer.SendTo(datagram.data(), 393, "127.0.0.1"));
        if (i % 20 == 19)
            wxMilliSleep(1);
    }
    wxMilliSleep(300); // the owner's thread did something else all along
    EXPECT_TRUE(Until([&] { return m_receiver.records.size() == count; }));
    ASSERT_EQ(static_cast<size_t>(count), m_receiver.records.size());
    for (int i = 0; i < count; ++i)
    {
        int sequence = 0;
        std::memcpy(&sequence, &m_receiver.records[i][10], sizeof sequence);
        ASSERT_EQ(i, sequence) << "records are handed over in arrival order";
    }
}

TEST_F(SorvelSocketTest, SharedPortsAndFailedBinds)
{
    // Address reuse lets a second copy bind 8225 too.
    kvSorvelSocket second(nullptr, 0);
    EXPECT_TRUE(second.Open());

    kvBaseSocket first(nullptr, 0), rival(nullptr, 0);
    ASSERT_TRUE(first.Open(18230, 0, false));
    EXPECT_FALSE(rival.Open(18230, 0, false));
    EXPECT_FALSE(rival.IsOpen());
    EXPECT_FALSE(rival.SendTo("x", 1, "127.0.0.1"));
    uint32_t sender = 0;
    char buffer[16];
    EXPECT_EQ(0, rival.ReceiveFrom(buffer, sizeof buffer, sender));

    // The remote port defaults to the local one: first sends to itself.
    EXPECT_TRUE(first.SendTo("ping", 4, "127.0.0.1"));
    int count = 0;
    Until([&] { return (count = first.ReceiveFrom(buffer, sizeof buffer, sender)) > 0; });
    EXPECT_EQ(4, count);
    EXPECT_EQ(0x7F000001u, sender);
}

// Where the thread that takes the datagrams cannot be started (no descriptor left for its
// pipe), nothing would ever be received: the socket is not open.
TEST_F(SorvelSocketTest, AnOpenThatCannotReceiveFails)
{
    const int lowestFree = ::dup(0);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    struct rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    // The socket takes the lowest free descriptor, the pipe would need two more.
    struct rlimit tight = old;
    tight.rlim_cur = static_cast<rlim_t>(lowestFree) + 2;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    SocketOwner owner;
    const bool opened = owner.socket.Open();
    const bool open = owner.socket.IsOpen();
    ::setrlimit(RLIMIT_NOFILE, &old);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(open);
    EXPECT_TRUE(owner.socket.Open()) << "with descriptors to spare";
}

namespace
{
// Keeps what the socket sends instead of sending it.
class SendRecorder : public kvSorvelSocket
{
public:
    SendRecorder() : kvSorvelSocket(nullptr, 0) {}
    std::vector<std::pair<Bytes, wxString>> sent;
    bool SendTo(const void* data, int length, const wxString& address) override
    {
        const auto* p = static_cast<const uint8_t*>(data);
        sent.emplace_back(Bytes(p, p + length), address);
        return false;
    }
};
} // namespace

TEST(SorvelSocket, PollIsBroadcastAndListSendsToEach)
{
    SendRecorder socket;
    socket.SendPoll();
    ASSERT_EQ(1u, socket.sent.size());
    const Bytes poll = {'S', 'o', 'r', 'v', 'e', 'l', 0, 1, 0, 0x30, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(poll, socket.sent[0].first);
    EXPECT_EQ("255.255.255.255", socket.sent[0].second);

    socket.sent.clear();
    wxArrayString addresses;
    addresses.Add("10.0.0.1");
    addresses.Add("10.0.0.2");
    EXPECT_TRUE(socket.SendToList("x", 1, addresses));
    ASSERT_EQ(2u, socket.sent.size());
    EXPECT_EQ("10.0.0.2", socket.sent[1].second);
}

// Whoever reads the trace through a pipe sees each acknowledgement as it goes out, not once a
// buffer fills: a child process acknowledges with its output fully buffered and ends without
// flushing it.
TEST(SorvelSocket, AcknowledgementTraceIsFlushedAtOnce)
{
    int trace[2];
    ASSERT_EQ(0, pipe(trace));
    std::fflush(stdout);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        dup2(trace[1], STDOUT_FILENO);
        static char buffer[BUFSIZ];
        std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
        SendRecorder socket;
        socket.Acknowledge(SorvelEntryPacket{}, 0x7F000001);
        _exit(socket.sent.size() == 1 ? 0 : 1);
    }
    close(trace[1]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    char got[64] = {};
    const ssize_t size = read(trace[0], got, sizeof got - 1);
    close(trace[0]);
    EXPECT_EQ(std::string("Sending ACK\n"), std::string(got, size > 0 ? size : 0));
}
