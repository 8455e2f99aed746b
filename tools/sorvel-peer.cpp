// A fixture-side Sorvel peer for trying the program against: it listens for polls on UDP 8224,
// answers each poll with every datagram of its files that is not yet acknowledged, sent to the
// poller at 8225, and checks each acknowledgement byte for byte against the record it sent.
// A record is acknowledged again for every copy that arrives after its acknowledgement went out,
// so it may be acknowledged more than once, but never more often than it was sent.
//
// usage: sorvel-peer [--seconds N] VECTOR_FILE_OR_FOLDER...
// The files are annotated hex vectors (SorvelVector.h); those marked "= ignored" are sent all
// the same and must never be acknowledged. The exit code is 0 when at least one poll came,
// every record was acknowledged and nothing wrong arrived.
#include "BaseSocket.h"
#include "SorvelVector.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/socket.h>
#include <wx/timer.h>
#include <wx/unix/evtloop.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
const uint8_t kPoll[16] = {'S', 'o', 'r', 'v', 'e', 'l', 0x00, 0x01, 0x00, 0x30, 0, 0, 0, 0, 0, 0};
constexpr int kRecordSize = 393;

struct Outgoing
{
    SorvelVector vector;
    std::vector<uint8_t> expectedAck; // empty for a datagram that must be ignored
    int acknowledged = 0;
    int sent = 0;
};

class Peer : public wxEvtHandler
{
public:
    explicit Peer(std::vector<Outgoing> outgoing) : m_outgoing(std::move(outgoing))
    {
        Bind(wxEVT_SOCKET, &Peer::OnSocket, this);
    }

    bool Open() { return m_socket.Open(8224, 8225, true); }

    // Prints the tally; true when the run went as it should.
    bool Report() const
    {
        int expected = 0, acknowledged = 0, missing = 0;
        for (const Outgoing& out : m_outgoing)
        {
            if (out.expectedAck.empty())
                continue;
            ++expected;
            acknowledged += out.acknowledged > 0;
            missing += out.acknowledged == 0;
        }
        std::printf("polls %d, sent %d, records %d, acknowledged %d, missing %d, wrong %d\n", m_polls, m_sent,
                    expected, acknowledged, missing, m_wrong);
        return m_polls > 0 && missing == 0 && m_wrong == 0 && acknowledged == expected;
    }

private:
    // One input event stands for every datagram that waits.
    void OnSocket(wxSocketEvent&)
    {
        uint8_t buffer[2048];
        uint32_t sender = 0;
        int count;
        while ((count = m_socket.ReceiveFrom(buffer, sizeof buffer, sender)) > 0)
        {
            const wxString address = kvBaseSocket::AddressText(sender);
            if (count >= 10 && buffer[8] == 0x00 && buffer[9] == 0x30)
                OnPoll(buffer, count, address);
            else
                OnAcknowledgement(buffer, count);
        }
    }

    void OnPoll(const uint8_t* poll, int count, const wxString& address)
    {
        if (count != sizeof kPoll || std::memcmp(poll, kPoll, sizeof kPoll) != 0)
        {
            std::printf("wrong poll of %d bytes from %s\n", count, address.utf8_str().data());
            ++m_wrong;
            return;
        }
        ++m_polls;
        for (Outgoing& out : m_outgoing)
        {
            if (out.acknowledged > 0)
                continue;
            const auto& bytes = out.vector.bytes;
            if (m_socket.SendTo(bytes.data(), static_cast<int>(bytes.size()), address))
            {
                ++m_sent;
                ++out.sent;
            }
        }
    }

    void OnAcknowledgement(const uint8_t* ack, int count)
    {
        const std::vector<uint8_t> got(ack, ack + count);
        for (Outgoing& out : m_outgoing)
            if (!out.expectedAck.empty() && out.expectedAck == got)
            {
                if (++out.acknowledged > out.sent)
                {
                    std::printf("acknowledged more often than sent: %s\n", out.vector.name.c_str());
                    ++m_wrong;
                }
                return;
            }
        std::printf("wrong acknowledgement of %d bytes\n", count);
        ++m_wrong;
    }

    std::vector<Outgoing> m_outgoing;
    kvBaseSocket m_socket{this, 1};
    int m_polls = 0, m_sent = 0, m_wrong = 0;
};

bool ReadVectors(const std::vector<std::string>& paths, std::vector<Outgoing>& outgoing)
{
    std::vector<std::string> files;
    for (const std::string& path : paths)
        if (std::filesystem::is_directory(path))
        {
            for (const auto& file : std::filesystem::directory_iterator(path))
                files.push_back(file.path().string());
        }
        else
            files.push_back(path);
    std::sort(files.begin(), files.end());
    for (const std::string& file : files)
    {
        Outgoing out;
        out.vector = ReadSorvelVector(file);
        if (!out.vector.error.empty())
        {
            std::fprintf(stderr, "%s\n", out.vector.error.c_str());
            return false;
        }
        if (!out.vector.ignored)
        {
            // What the protocol promises: the first 393 bytes, zero-filled, opcode top bit set.
            out.expectedAck = out.vector.bytes;
            out.expectedAck.resize(kRecordSize, 0);
            out.expectedAck[8] |= 0x80;
        }
        outgoing.push_back(std::move(out));
    }
    return !outgoing.empty();
}
} // namespace

int main(int argc, char** argv)
{
    int seconds = 5;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::atoi(argv[++i]);
        else
            paths.push_back(argv[i]);
    std::vector<Outgoing> outgoing;
    if (paths.empty() || seconds <= 0 || !ReadVectors(paths, outgoing))
    {
        std::fprintf(stderr, "usage: sorvel-peer [--seconds N] VECTOR_FILE_OR_FOLDER...\n");
        return 2;
    }

    wxInitializer initializer;
    wxConsoleEventLoop loop;
    wxEventLoopActivator activate(&loop);
    Peer peer(std::move(outgoing));
    if (!peer.Open())
    {
        std::fprintf(stderr, "cannot bind UDP port 8224\n");
        return 2;
    }
    wxTimer stop;
    stop.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
    stop.StartOnce(seconds * 1000);
    loop.Run();
    return peer.Report() ? 0 : 1;
}
