// A busy fixture-side peer, to see whether a running copy takes every record and acknowledges
// each one. Every record is distinct (its timestamp, UID and message "MODE N" come from its
// sequence number N and the mode), so each must become one entry. It sends from UDP 8224, where
// the acknowledgements and the program's polls arrive, to ADDRESS at 8225. Standing for many
// fixtures at once, it gets a tick's acknowledgements for all of them together, so it asks for
// a receive buffer as large as it may have.
//
// usage: sorvel-flood [OPTION...] stream ADDRESS RATE SECONDS
//          RATE records per second for SECONDS, each sent once, then two seconds for late
//          acknowledgements.
//        sorvel-flood [OPTION...] bursts ADDRESS SIZE ROUNDS
//          on each of ROUNDS polls, SIZE new records at once; the next round waits until the
//          last one is acknowledged (or five seconds passed). Reports per round when its last
//          acknowledgement came.
//        sorvel-flood [OPTION...] answer ADDRESS RATE SECONDS [ACKS_FILE]
//          as a real peer: RATE new records per second come into being for SECONDS, and each
//          poll is answered with every record not yet acknowledged. Then it answers polls until
//          every record is acknowledged, for at most SORVEL_FLOOD_GRACE seconds (default 90).
//          Each first acknowledgement's sequence number is appended to ACKS_FILE at once.
// Options, for a network and peers less kind than one veth pair:
//   --peers N FIRST      N peers at the addresses FIRST, FIRST+1, ... (present in the namespace),
//                        each with a socket of its own; record S belongs to peer S modulo N.
//   --default-buffer     the system's default receive buffer, as a small device has.
//   --lose-acks PERCENT  that share of the acknowledgements is lost on the way (ignored).
//   --double             every datagram arrives twice, the second copy up to a second later, as a
//                        network may deliver it.
//   --busy MS            answer mode: the peer looks at its socket only every MS ms (default 2).
// Prints sent, acknowledged, missing, acknowledged twice and the slowest acknowledgement; the
// exit code is 0 when every record was acknowledged, and none more often than it was sent (a
// copy that arrives after the record's acknowledgement is acknowledged again).
#include "SorvelPacket.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <netinet/in.h>
#include <random>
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

struct Options
{
    int peers = 1;
    in_addr firstPeer{}; // INADDR_ANY: one peer on every address
    bool defaultBuffer = false;
    int loseAcksPercent = 0;
    bool doubled = false;
    int busyMs = 2;
};

class Peer
{
public:
    ~Peer()
    {
        for (int fd : m_fds)
            close(fd);
    }

    bool Open(const char* address, const Options& options)
    {
        m_options = options;
        m_target.sin_family = AF_INET;
        m_target.sin_port = htons(SORVEL_LOCAL_PORT);
        if (inet_pton(AF_INET, address, &m_target.sin_addr) != 1)
            return false;
        const bool ownAddresses = options.firstPeer.s_addr != htonl(INADDR_ANY);
        for (int i = 0; i < options.peers; ++i)
        {
            in_addr local = options.firstPeer;
            if (ownAddresses)
                local.s_addr = htonl(ntohl(local.s_addr) + i);
            if (!OpenSocket(local))
                return false;
        }
        // Peers on addresses of their own hear the broadcast polls only through a socket on any
        // address.
        return !ownAddresses || OpenSocket(in_addr{htonl(INADDR_ANY)});
    }

    void SetAckLog(std::FILE* file) { m_ackLog = file; }

    // A new record, not sent yet.
    uint32_t Make()
    {
        m_sentAt.emplace_back();
        m_acks.push_back(0);
        m_copies.push_back(0);
        return static_cast<uint32_t>(m_acks.size() - 1);
    }

    void Send(uint32_t sequence)
    {
        m_sentAt[sequence] = Clock::now();
        SendCopy(sequence);
        if (m_options.doubled)
            m_secondCopies.emplace(Clock::now() + std::chrono::milliseconds(m_random() % 1000), sequence);
        ++m_sent;
    }

    void SendUnacknowledged()
    {
        for (uint32_t sequence = 0; sequence < m_acks.size(); ++sequence)
            if (m_acks[sequence] == 0)
                Send(sequence);
    }

    // Sends the second copies that are due, then takes what arrived; the number of polls among it.
    int Drain()
    {
        while (!m_secondCopies.empty() && m_secondCopies.begin()->first <= Clock::now())
        {
            SendCopy(m_secondCopies.begin()->second);
            m_secondCopies.erase(m_secondCopies.begin());
        }
        int polls = 0;
        uint8_t buffer[SORVEL_RECEIVE_CAPACITY];
        for (int fd : m_fds)
        {
            ssize_t size;
            while ((size = recv(fd, buffer, sizeof buffer, 0)) > 0)
            {
                if (size >= 10 && buffer[8] == 0x00 && buffer[9] == 0x30)
                    ++polls;
                else
                    OnAcknowledgement(buffer, size);
            }
        }
        return polls;
    }

    size_t Made() const { return m_acks.size(); }
    bool SecondCopiesWait() const { return !m_secondCopies.empty(); }
    size_t Acknowledged(uint32_t from = 0) const
    {
        size_t count = 0;
        for (size_t sequence = from; sequence < m_acks.size(); ++sequence)
            count += m_acks[sequence] > 0;
        return count;
    }

    // The tally; true when every record was acknowledged, none more often than it was sent.
    bool Report(const char* what) const
    {
        size_t twice = 0, beyondCopies = 0;
        for (size_t sequence = 0; sequence < m_acks.size(); ++sequence)
        {
            twice += m_acks[sequence] > 1;
            beyondCopies += m_acks[sequence] > m_copies[sequence];
        }
        const size_t acknowledged = Acknowledged();
        std::printf("%s: records %zu, sent %zu, acknowledged %zu, missing %zu, acknowledged twice %zu, "
                    "more often than sent %zu, acknowledgements lost on purpose %zu, slowest %.0f ms, "
                    "longest pause between acknowledgements %.0f ms\n",
                    what, m_acks.size(), m_sent, acknowledged, m_acks.size() - acknowledged, twice,
                    beyondCopies, m_lost, m_slowestMs, m_longestPauseMs);
        return acknowledged == m_acks.size() && beyondCopies == 0;
    }

private:
    void SendCopy(uint32_t sequence)
    {
        const SorvelEntryPacket record = Record(sequence);
        const auto* target = reinterpret_cast<const sockaddr*>(&m_target);
        if (sendto(m_fds[sequence % m_options.peers], &record, sizeof record, 0, target, sizeof m_target) ==
            static_cast<ssize_t>(sizeof record))
            ++m_copies[sequence];
    }

    bool OpenSocket(in_addr address)
    {
        const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return false;
        m_fds.push_back(fd);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(SORVEL_REMOTE_PORT);
        local.sin_addr = address;
        const int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        const int buffer = 64 << 20;
        if (!m_options.defaultBuffer &&
            setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &buffer, sizeof buffer) != 0)
            setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
        return bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
    }

    void OnAcknowledgement(const uint8_t* data, ssize_t size)
    {
        if (size != static_cast<ssize_t>(SORVEL_ENTRY_SIZE) || data[8] != 0x80 || data[9] != 0x31)
            return;
        if (static_cast<int>(m_random() % 100) < m_options.loseAcksPercent)
        {
            ++m_lost;
            return;
        }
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

    Options m_options;
    std::vector<int> m_fds; // the peers' sockets, then the one that hears polls
    sockaddr_in m_target{};
    std::vector<Clock::time_point> m_sentAt;
    std::vector<int> m_acks;
    std::vector<int> m_copies; // datagrams of the record that went out
    size_t m_sent = 0;
    std::multimap<Clock::time_point, uint32_t> m_secondCopies;
    std::minstd_rand m_random{22};
    size_t m_lost = 0;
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

bool Answer(Peer& peer, int rate, int seconds, int busyMs)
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
        usleep(busyMs * 1000);
    }
    while (peer.SecondCopiesWait())
    {
        peer.Drain();
        usleep(busyMs * 1000);
    }
    return peer.Report("answer");
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    int arg = 1;
    for (; arg < argc && std::strncmp(argv[arg], "--", 2) == 0; ++arg)
    {
        const std::string option = argv[arg];
        if (option == "--peers" && arg + 2 < argc)
        {
            options.peers = std::atoi(argv[++arg]);
            if (inet_pton(AF_INET, argv[++arg], &options.firstPeer) != 1)
                options.peers = 0;
        }
        else if (option == "--lose-acks" && arg + 1 < argc)
            options.loseAcksPercent = std::atoi(argv[++arg]);
        else if (option == "--default-buffer")
            options.defaultBuffer = true;
        else if (option == "--double")
            options.doubled = true;
        else if (option == "--busy" && arg + 1 < argc)
            options.busyMs = std::atoi(argv[++arg]);
        else
            options.peers = 0;
    }
    argc -= arg - 1;
    argv += arg - 1;
    const std::string mode = g_Mode = argc > 1 ? argv[1] : "";
    const int first = argc > 3 ? std::atoi(argv[3]) : 0;
    const int second = argc > 4 ? std::atoi(argv[4]) : 0;
    Peer peer;
    if ((mode != "stream" && mode != "bursts" && mode != "answer") || argc < 5 || argc > 6 ||
        (argc == 6 && mode != "answer") || first <= 0 || second <= 0 || options.peers <= 0 ||
        options.busyMs < 0)
    {
        std::fprintf(stderr, "usage: sorvel-flood [--peers N FIRST] [--default-buffer] [--lose-acks PERCENT] "
                             "[--double] [--busy MS] stream|bursts|answer ADDRESS N M [ACKS_FILE]\n");
        return 2;
    }
    if (!peer.Open(argv[2], options))
    {
        std::perror("sorvel-flood: bind 8224");
        return 2;
    }
    std::FILE* acks = argc == 6 ? std::fopen(argv[5], "a") : nullptr;
    peer.SetAckLog(acks);
    const bool whole = mode == "stream"   ? Stream(peer, first, second)
                       : mode == "bursts" ? Bursts(peer, first, second)
                                          : Answer(peer, first, second, options.busyMs);
    if (acks)
        std::fclose(acks);
    return whole ? 0 : 1;
}
