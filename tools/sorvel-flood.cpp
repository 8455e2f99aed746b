// Sends Sorvel entry records at a steady rate to one program and counts its acknowledgements,
// to see whether a running copy keeps up with a busy network. Every record is distinct (its
// timestamp and UID come from its sequence number), so each must become one entry.
//
// usage: sorvel-flood ADDRESS RECORDS_PER_SECOND SECONDS
// Sends from UDP 8224 (where acknowledgements arrive) to ADDRESS at 8225, then waits two seconds
// for late acknowledgements. Prints sent, acknowledged, missing and the slowest acknowledgement;
// the exit code is 0 when every record was acknowledged exactly once.
#include "SorvelPacket.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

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
    std::snprintf(record.message, sizeof record.message, "flood %u", sequence);
    std::strcpy(record.showName, "Flood");
    std::strcpy(record.userName, "peer");
    return record;
}

// The sequence number of an acknowledgement of one of our records, or -1.
long AcknowledgedSequence(const uint8_t* data, ssize_t size)
{
    if (size != static_cast<ssize_t>(SORVEL_ENTRY_SIZE) || data[8] != 0x80 || data[9] != 0x31)
        return -1;
    uint32_t sequence = 0;
    for (int i = 0; i < 4; ++i)
        sequence |= static_cast<uint32_t>(data[10 + i]) << (8 * i);
    return sequence;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: sorvel-flood ADDRESS RECORDS_PER_SECOND SECONDS\n");
        return 2;
    }
    const int rate = std::atoi(argv[2]);
    const int seconds = std::atoi(argv[3]);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(SORVEL_LOCAL_PORT);
    if (rate <= 0 || seconds <= 0 || inet_pton(AF_INET, argv[1], &target.sin_addr) != 1)
    {
        std::fprintf(stderr, "sorvel-flood: bad arguments\n");
        return 2;
    }
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(SORVEL_REMOTE_PORT);
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
    {
        std::perror("sorvel-flood: bind 8224");
        return 2;
    }

    const size_t total = static_cast<size_t>(rate) * seconds;
    std::vector<Clock::time_point> sentAt(total);
    std::vector<int> acks(total, 0);
    double slowestMs = 0;
    size_t sent = 0;
    auto drain = [&]
    {
        uint8_t buffer[SORVEL_RECEIVE_CAPACITY];
        ssize_t size;
        while ((size = recv(fd, buffer, sizeof buffer, 0)) > 0)
        {
            const long sequence = AcknowledgedSequence(buffer, size);
            if (sequence < 0 || static_cast<size_t>(sequence) >= sent)
                continue;
            if (++acks[sequence] == 1)
                slowestMs = std::max(
                    slowestMs,
                    std::chrono::duration<double, std::milli>(Clock::now() - sentAt[sequence]).count());
        }
    };

    const Clock::time_point start = Clock::now();
    while (sent < total)
    {
        // Records due by now, sent in small bursts as a busy network delivers them.
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const size_t due = std::min(total, static_cast<size_t>(elapsed * rate) + 1);
        for (; sent < due; ++sent)
        {
            const SorvelEntryPacket record = Record(static_cast<uint32_t>(sent));
            sentAt[sent] = Clock::now();
            sendto(fd, &record, sizeof record, 0, reinterpret_cast<sockaddr*>(&target), sizeof target);
        }
        drain();
        usleep(2000);
    }
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(2);
    while (Clock::now() < deadline)
    {
        drain();
        usleep(5000);
    }
    close(fd);

    size_t acknowledged = 0, twice = 0;
    for (int count : acks)
    {
        acknowledged += count > 0;
        twice += count > 1;
    }
    std::printf("sent %zu in %d s, acknowledged %zu, missing %zu, acknowledged twice %zu, slowest %.0f ms\n",
                sent, seconds, acknowledged, sent - acknowledged, twice, slowestMs);
    return acknowledged == sent && twice == 0 ? 0 : 1;
}
