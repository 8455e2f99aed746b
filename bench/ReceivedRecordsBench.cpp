// What it costs to recognise a record sent again after its acknowledgement, on records shaped
// like a crew's: the heap the remembered records take beside the heap of their entries, and the
// time of a copy that arrives again, against keeping it as a new note (the protocol as first
// made: no repeat is recognised) and against the lookups someone would write instead (a plain
// scan of the records seen, an ordered std::map).
// The acknowledgements go nowhere; run it with its trace out of the way:
//   bench_ReceivedRecordsBench >/dev/null
#include "../tools/HeadlessCopy.h"
#include "BenchMain.h"
#include "ReceivedRecords.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <map>
#include <string>
#include <vector>

namespace
{
const uint32_t Peer = 0xC6120002; // 198.18.0.2

// Sends nothing and always succeeds, so that every record is answered at its first attempt.
class NoSocket : public kvSorvelSocket
{
public:
    NoSocket() : kvSorvelSocket(nullptr, 0) {}
    bool SendTo(const void*, int, const wxString&) override { return true; }
};

// Record n of a crew's peers: about a fifth in the same second as the one before, UIDs of a few
// makers ending in digits or letters, now and then none ("N/A"), messages that repeat, some
// quoted or with commas, non-ASCII texts, users now and then empty.
SorvelEntryPacket CrewRecord(uint32_t n)
{
    static const uint16_t makers[] = {0x02A5, 0x4C54, 0x1A2B, 0x7FF0};
    static const char* const messages[] = {
        "lamp flickers", "gobo wheel stuck", "\"iris\" sticks, check after show", "Lampe flackert – prüfen",
        "fan noisy",     "colour off: CTO",  "re-focused, pan 12°, tilt 40°",     "replace lens, cracked",
    };
    static const char* const shows[] = {"Gala", "Tosca", "Noche de Luz", "Sommernachtstraum"};
    static const char* const users[] = {"", "Ann", "José", "Piotr Ł."};
    SorvelEntryPacket record{};
    std::memcpy(record.magic, "Sorvel", 6);
    record.version[1] = 1;
    record.opcode[1] = 0x31;
    if (n % 23 != 0)
    {
        const uint32_t device = 0x00100000u + n * 7919u % 0xFFFFF;
        const uint16_t maker = makers[n % 4];
        const uint8_t uid[6] = {uint8_t(device),       uint8_t(device >> 8), uint8_t(device >> 16),
                                uint8_t(device >> 24), uint8_t(maker),       uint8_t(maker >> 8)};
        std::memcpy(record.uid, uid, sizeof uid);
    }
    record.fixtureId[0] = static_cast<uint8_t>(n % 300);
    record.fixtureId[1] = static_cast<uint8_t>(n % 300 >> 8);
    // Every fifth note in the second of the one before, the others 1 to 40 s later.
    const unsigned long long seconds = 1623837600ULL + n - n / 5 + (n * 37 % 40);
    std::snprintf(record.timestamp, sizeof record.timestamp, "%llu%03u", seconds, n * 131 % 1000);
    std::snprintf(record.message, sizeof record.message, "%s", messages[n % 8]);
    std::snprintf(record.showName, sizeof record.showName, "%s", shows[n / 50 % 4]);
    std::snprintf(record.userName, sizeof record.userName, "%s", users[n % 4]);
    return record;
}

std::string g_Folder;

std::string LogPath()
{
    if (g_Folder.empty())
    {
        char pattern[] = "/tmp/received-records-bench-XXXXXX";
        if (!::mkdtemp(pattern))
        {
            std::perror("mkdtemp");
            std::exit(1);
        }
        g_Folder = pattern;
        setenv("HOME", g_Folder.c_str(), 1);
    }
    std::remove((g_Folder + "/FixtureNotesLog.csv").c_str());
    return g_Folder + "/FixtureNotesLog.csv";
}

// Heap growth over an empty start while n records are taken, written and acknowledged, once a
// tick per 5,000, by a copy that remembers up to `remembered` of them.
size_t HeapForRecords(uint32_t n, size_t remembered)
{
    HeadlessCopy copy(LogPath());
    copy.log.OpenLastFile();
    NoSocket socket;
    kvReceivedRecords received(copy.log, socket, remembered);
    const size_t before = mallinfo2().uordblks;
    for (uint32_t i = 0; i < n; ++i)
    {
        received.AddReceivedEntry(CrewRecord(i), Peer);
        if (i % 5000 == 4999)
        {
            copy.log.FlushPendingEntries();
            received.AcknowledgeWritten();
        }
    }
    copy.log.FlushPendingEntries();
    received.AcknowledgeWritten();
    return mallinfo2().uordblks - before;
}

void BM_HeapPerRememberedRecord(benchmark::State& state)
{
    const auto n = static_cast<uint32_t>(state.range(0));
    size_t remembering = 0, forgetting = 0;
    for (auto _ : state)
    {
        remembering = HeapForRecords(n, n);
        forgetting = HeapForRecords(n, 0);
    }
    state.counters["heap_B_per_entry"] = double(forgetting) / n;
    state.counters["heap_B_per_remembered_record"] = (double(remembering) - double(forgetting)) / n;
}
BENCHMARK(BM_HeapPerRememberedRecord)
    ->Arg(kvReceivedRecords::DefaultRememberedCount)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A copy of a record that arrives again while `range(0)` records are remembered: recognised and
// acknowledged again.
void BM_CopyRecognised(benchmark::State& state)
{
    const auto n = static_cast<uint32_t>(state.range(0));
    HeadlessCopy copy(LogPath());
    copy.log.OpenLastFile();
    NoSocket socket;
    kvReceivedRecords received(copy.log, socket, n);
    for (uint32_t i = 0; i < n; ++i)
        received.AddReceivedEntry(CrewRecord(i), Peer);
    copy.log.FlushPendingEntries();
    received.AcknowledgeWritten();
    uint32_t i = 0;
    for (auto _ : state)
        received.AddReceivedEntry(CrewRecord(i++ * 7 % n), Peer);
    if (copy.pool.GetList()->GetCount() != n)
        state.SkipWithError("a copy was kept again");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CopyRecognised)->Arg(kvReceivedRecords::DefaultRememberedCount);

// The same copy kept as a new note and written, as when no repeat is recognised.
void BM_CopyKeptAgain(benchmark::State& state)
{
    HeadlessCopy copy(LogPath());
    copy.log.OpenLastFile();
    NoSocket socket;
    kvReceivedRecords received(copy.log, socket, 0);
    uint32_t i = 0;
    for (auto _ : state)
    {
        received.AddReceivedEntry(CrewRecord(i++ % 1000), Peer);
        if (i % 1000 == 0)
        {
            copy.log.FlushPendingEntries();
            received.AcknowledgeWritten();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CopyKeptAgain);

std::string KeyOf(uint32_t n)
{
    const SorvelEntryPacket record = CrewRecord(n);
    std::string key(reinterpret_cast<const char*>(&record), sizeof record);
    key.append(reinterpret_cast<const char*>(&Peer), sizeof Peer);
    return key;
}

// What one might write instead: every record seen in a list, scanned for each copy.
void BM_CopyFoundByPlainScan(benchmark::State& state)
{
    const auto n = static_cast<uint32_t>(state.range(0));
    std::vector<std::string> seen;
    for (uint32_t i = 0; i < n; ++i)
        seen.push_back(KeyOf(i));
    uint32_t i = 0;
    for (auto _ : state)
    {
        const std::string key = KeyOf(i++ * 7 % n);
        bool found = false;
        for (const std::string& one : seen)
            if (one == key)
            {
                found = true;
                break;
            }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CopyFoundByPlainScan)->Arg(kvReceivedRecords::DefaultRememberedCount);

// Or an ordered map of the records seen.
void BM_CopyFoundInStdMap(benchmark::State& state)
{
    const auto n = static_cast<uint32_t>(state.range(0));
    std::map<std::string, uint32_t> seen;
    for (uint32_t i = 0; i < n; ++i)
        seen.emplace(KeyOf(i), i);
    uint32_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(seen.find(KeyOf(i++ * 7 % n)));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CopyFoundInStdMap)->Arg(kvReceivedRecords::DefaultRememberedCount);
} // namespace

int main(int argc, char** argv)
{
    const int result = RunBenchmarks(argc, argv);
    if (!g_Folder.empty())
        std::system(("rm -rf " + g_Folder).c_str());
    return result;
}
