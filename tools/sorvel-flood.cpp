// A busy fixture-side peer, to see whether a running copy takes every record and acknowledges
// each one once. Every record is distinct (its timestamp, UID and message "MODE N" come from
// its sequence number N and the mode), so each must become one entry. It sends from UDP 8224,
// where the acknowledgements and the program's polls arrive, to ADDRESS at 8225. Standing for
// many fixtures at once, it gets a tick's acknowledgements for all of them together, so it asks
// for a receive buffer as large as it may have.
//
// usage: sorvel-flood stream ADDRESS RATE SECONDS
//          RATE records per second for SECONDS, each sent once, then two seconds for late
//          acknowledgements.
//        sorvel-flood bursts ADDRESS SIZE ROUNDS
//          on each of ROUNDS polls, SIZE new records at once; the next round waits until the
//          last one is acknowledged (or five seconds passed). Reports per round when its last
//          acknowledgement came.
//        sorvel-flood answer ADDRESS RATE SECONDS [ACKS_FILE]
//          as a real peer: RATE new records per second come into being for SECONDS, and each
//          poll is answered with every record not yet acknowledged. Then it answers polls until
//          every record is acknowledged, for at most SORVEL_FLOOD_GRACE seconds (default 90).
//          Each first acknowledgement's sequence number is appended to ACKS_FILE at once.
// Prints sent, acknowledged, missing, acknowledged twice and the slowest acknowledgement; the
// exit code is 0 when every record was acknowledged exactly once.
#include "SorvelPacket.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string g_Mode;

SorvelEntryPacket Record(uint32_t sequence)
{
    SorvelEntryPacket record{};
    std::memcpy(record.magic, "Sorvel", 6);
    record.version[1] = 1;
    record.opcode[1] = 0x31;
    for (int i = 0; i < 4; ++i)
        record.uid[i] = static_cast<uint8_t>(sequence >> (8 * i));
    record.uid[5] = 0x7F;
    record.fixtureId[0] = static_cast<uint8_t>(sequence);
    std::snprintf(record.timestamp, sizeof record.timestamp, "%lld", 1700000000000LL + 1000LL * sequence);
    std::snprintf(record.message, sizeof record.message, "%s %u", g_Mode.c_str(), sequence);
    std::strcpy(record.showName, "Flood");
    std::strcpy(record.userName, "peer");
    return record;
}

class Peer
{
public:
    bool Open(const char* address)
    {
        m_target.sin_family = AF_INET;
        m_target.sin_port = htons(SORVEL_LOCAL_PORT);
        m_fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(SORVEL_REMOTE_PORT);
        const int yes = 1;
        setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        const int buffer = 64 << 20;
        if (setsockopt(m_fd, SOL_SOCKET, SO_RCVBUFFORCE, &buffer, sizeof buffer) != 0)
            setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
        return inet_pton(AF_INET, address, &m_target.sin_addr) == 1 && m_fd >= 0 &&
               bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
    }

    void SetAckLog(std::FILE* file) { m_ackLog = file; }

    // A new record, not sent yet.
    uint32_t Make()
    {
        m_sentAt.emplace_back();
        m_acks.push_back(0);
        return static_cast<uint32_t>(m_acks.size() - 1);
    }

    void Send(uint32_t sequence)
    {
        const SorvelEntryPacket record = Record(sequence);
        m_sentAt[sequence] = Clock::now();
        sendto(m_fd, &record, sizeof record, 0, reinterpret_cast<sockaddr*>(&m_target), sizeof m_target);
        ++m_sent;
    }

    void SendUnacknowledged()
    {
        for (uint32_t sequence = 0; sequence < m_acks.size(); ++sequence)
            if (m_acks[sequence] == 0)
                Send(sequence);
    }

    // Takes what arrived; the number of polls among it.
    int Drain()
    {
        int polls = 0;
        uint8_t buffer[SORVEL_RECEIVE_CAPACITY];
        ssize_t size;
        while ((size = recv(m_fd, buffer, sizeof buffer, 0)) > 0)
        {
            if (size >= 10 && buffer[8] == 0x00 && buffer[9] == 0x30)
                ++polls;
            else
                OnAcknowledgement(buffer, size);
        }
        return polls;
    }

    size_t Made() const { return m_acks.size(); }
    size_t Acknowledged(uint32_t from = 0) const
    {
        size_t count = 0;
        for (size_t sequence = from; sequence < m_acks.size(); ++sequence)
            count += m_acks[sequence] > 0;
        return count;
    }

    // The tally; true when every record was acknowledged exactly once.
    bool Report(const char* what) const
    {
        size_t twice = 0;
        for (int count : m_acks)
            twice += count > 1;
        const size_t acknowledged = Acknowledged();
        std::printf("%s: records %zu, sent %zu, acknowledged %zu, missing %zu, acknowledged twice %zu, "
                    "slowest %.0f ms, longest pause between acknowledgements %.0f ms\n",
                    what, m_acks.size(), m_sent, acknowledged, m_acks.size() - acknowledged, twice,
                    m_slowestMs, m_longestPauseMs);
        return acknowledged == m_acks.size() && twice == 0;
    }

private:
    void OnAcknowledgement(const uint8_t* data, ssize_t size)
    {
        if (size != static_cast<ssize_t>(SORVEL_ENTRY_SIZE) || data[8] != 0x80 || data[9] != 0x31)
            return;
        uint32_t sequence = 0;
        for (int i = 0; i < 4; ++i)
            sequence |= static_cast<uint32_t>(data[10 + i]) << (8 * i);
        if (sequence >= m_acks.size() || ++m_acks[sequence] > 1)
            return;
        m_slowestMs = std::max(m_slowestMs, MsSince(m_sentAt[sequence]));
        if (m_lastAck != Clock::time_point())
            m_longestPauseMs = std::max(m_longestPauseMs, MsSince(m_lastAck));
        m_lastAck = Clock::now();
        if (m_ackLog)
        {
            std::fprintf(m_ackLog, "%u\n", sequence);
            std::fflush(m_ackLog);
        }
    }

    int m_fd = -1;
    sockaddr_in m_target{};
    std::vector<Clock::time_point> m_sentAt;
    std::vector<int> m_acks;
    size_t m_sent = 0;
    double m_slowestMs = 0;
    // Acknowledgements come once a tick: a pause longer than a tick is a stall of the program.
    double m_longestPauseMs = 0;
    Clock::time_point m_lastAck;
    std::FILE* m_ackLog = nullptr;
};

bool Stream(Peer& peer, int rate, int seconds)
{
    const size_t total = static_cast<size_t>(rate) * seconds;
    const Clock::time_point start = Clock::now();
    while (peer.Made() < total)
    {
        // Records due by now, sent in small bursts as a busy network delivers them.
        const size_t due = std::min(total, static_cast<size_t>(MsSince(start) * rate / 1000) + 1);
        while (peer.Made() < due)
            peer.Send(peer.Make());
        peer.Drain();
        usleep(2000);
    }
    const Clock::time_point end = Clock::now();
    while (MsSince(end) < 2000)
    {
        peer.Drain();
        usleep(5000);
    }
    return peer.Report("stream");
}

bool Bursts(Peer& peer, int size, int rounds)
{
    bool whole = true;
    for (int round = 1; round <= rounds; ++round)
    {
        while (peer.Drain() == 0)
            usleep(1000);
        const uint32_t first = static_cast<uint32_t>(peer.Made());
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < size; ++i)
            peer.Send(peer.Make());
        double lastMs = 0;
        size_t acknowledged = 0;
        while (acknowledged < static_cast<size_t>(size) && MsSince(start) < 5000)
        {
            peer.Drain();
            const size_t now = peer.Acknowledged(first);
            if (now != acknowledged)
                lastMs = MsSince(start);
            acknowledged = now;
            usleep(500);
        }
        std::printf("round %d: %d sent at once, %zu acknowledged, the last %.0f ms after the burst\n", round,
                    size, acknowledged, lastMs);
        whole = whole && acknowledged == static_cast<size_t>(size);
    }
    return peer.Report("bursts") && whole;
}

bool Answer(Peer& peer, int rate, int seconds)
{
    const char* graceText = std::getenv("SORVEL_FLOOD_GRACE");
    const double graceMs = 1000.0 * (graceText ? std::atoi(graceText) : 90);
    const size_t total = static_cast<size_t>(rate) * seconds;
    const Clock::time_point start = Clock::now();
    Clock::time_point madeAll;
    while (peer.Made() < total || (peer.Acknowledged() < total && MsSince(madeAll) < graceMs))
    {
        const size_t due = std::min(total, static_cast<size_t>(MsSince(start) * rate / 1000));
        while (peer.Made() < due)
            if (peer.Make() + 1 == total)
                madeAll = Clock::now();
        if (peer.Drain() > 0)
            peer.SendUnacknowledged();
        usleep(2000);
    }
    return peer.Report("answer");
}
} // namespace

int main(int argc, char** argv)
{
    const std::string mode = g_Mode = argc > 1 ? argv[1] : "";
    const int first = argc > 3 ? std::atoi(argv[3]) : 0;
    const int second = argc > 4 ? std::atoi(argv[4]) : 0;
    Peer peer;
    if ((mode != "stream" && mode != "bursts" && mode != "answer") || argc < 5 || argc > 6 ||
        (argc == 6 && mode != "answer") || first <= 0 || second <= 0)
    {
        std::fprintf(stderr, "usage: sorvel-flood stream|bursts|answer ADDRESS N M [ACKS_FILE]\n");
        return 2;
    }
    if (!peer.Open(argv[2]))
    {
        std::perror("sorvel-flood: bind 8224");
        return 2;
    }
    std::FILE* acks = argc == 6 ? std::fopen(argv[5], "a") : nullptr;
    peer.SetAckLog(acks);
    const bool whole = mode == "stream"   ? Stream(peer, first, second)
                       : mode == "bursts" ? Bursts(peer, first, second)
                                          : Answer(peer, first, second);
    if (acks)
        std::fclose(acks);
    return whole ? 0 : 1;
}
