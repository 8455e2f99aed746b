// The program's receive path at full speed over loopback, without the window: the socket's
// receiving thread takes the datagrams, each record becomes an entry of a notes log that holds
// 100,000 entries, and after every `window` records sent the log is appended and the records
// whose rows were written are acknowledged, as the window's timer does once a second. Every
// record is distinct, so each must give one entry, one row and one acknowledgement.
// Counters: records per second, records lost, acknowledgements missing.
// Run it inside a network namespace of its own, with its trace out of the way:
//   unshare -n sh -c 'ip link set lo up && bench_SorvelReceive --benchmark_out=r.json >/dev/null'
#include "../tools/HeadlessReceiver.h"
#include "BenchMain.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/socket.h>
#include <wx/unix/evtloop.h>

namespace
{
constexpr int kLogSize = 100000;

SorvelEntryPacket SampleRecord(int n)
{
    SorvelEntryPacket record;
    std::memset(&record, 0, sizeof record);
    std::memcpy(record.magic, "Sorvel", 6);
    record.version[1] = 1;
    record.opcode[1] = 0x31;
    std::memcpy(record.uid, &n, sizeof n);
    record.fixtureId[0] = static_cast<uint8_t>(n);
    std::snprintf(record.timestamp, sizeof record.timestamp, "%lld", 1623837600123LL + 1000LL * n);
    std::strcpy(record.message, "lamp 3 flickers after the second cue");
    std::strcpy(record.showName, "Gala");
    std::strcpy(record.userName, "Ann");
    return record;
}

// A folder with a log of kLogSize rows, which is also the HOME of the copy's settings.
std::string MakeLogFolder()
{
    char folder[] = "/tmp/kz-receive-XXXXXX";
    const std::string dir = mkdtemp(folder);
    setenv("HOME", dir.c_str(), 1);
    std::ofstream out(dir + "/FixtureNotesLog.csv");
    for (int i = 0; i < kLogSize; ++i)
        out << (1600000000LL + i) * 1000 << ",2020-09-13,12:26:40,1234-" << std::hex << i << std::dec
            << ",lamp checked,Gala,1,Ann\n";
    return dir;
}

// One running copy without its window, on the path the window uses.
struct Copy : HeadlessReceiver
{
    explicit Copy(const std::string& logPath) : HeadlessReceiver(logPath) { Open(); }

    size_t Kept() { return copy.pool.GetList()->GetCount() - kLogSize; }
};

void ReceivePath(benchmark::State& state, const std::string& dir)
{
    const int window = static_cast<int>(state.range(0));
    wxConsoleEventLoop loop;
    wxEventLoopActivator activate(&loop);
    Copy receiver(dir + "/FixtureNotesLog.csv");
    // With an owner of its own the peer, too, takes its acknowledgements on a thread, so a
    // window of them does not overrun its socket.
    wxEvtHandler peerOwner;
    kvBaseSocket peer(&peerOwner, 1);
    peer.Open(SORVEL_REMOTE_PORT, SORVEL_LOCAL_PORT, true);
    long sent = 0, acks = 0;
    uint8_t ack[2048];
    uint32_t sender = 0;
    const auto takeAcks = [&]
    {
        while (peer.ReceiveFrom(ack, sizeof ack, sender) > 0)
            ++acks;
    };

    for (auto _ : state)
    {
        const size_t target = receiver.Kept() + window;
        for (int i = 0; i < window; ++i)
        {
            const SorvelEntryPacket record = SampleRecord(static_cast<int>(sent));
            sent += peer.SendTo(&record, sizeof record, "127.0.0.1");
        }
        // Wait for the window, or for a quiet moment when datagrams were lost.
        auto quietSince = std::chrono::steady_clock::now();
        while (receiver.Kept() < target)
        {
            const size_t before = receiver.Kept();
            while (loop.Pending())
                loop.Dispatch();
            wxTheApp->ProcessPendingEvents();
            if (receiver.Kept() != before)
                quietSince = std::chrono::steady_clock::now();
            else if (std::chrono::steady_clock::now() - quietSince > std::chrono::milliseconds(20))
                break;
        }
        receiver.Tick();
        takeAcks();
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (acks < static_cast<long>(receiver.Kept()) && std::chrono::steady_clock::now() < deadline)
        takeAcks();
    state.SetItemsProcessed(static_cast<int64_t>(receiver.Kept()));
    state.counters["records/s"] =
        benchmark::Counter(static_cast<double>(receiver.Kept()), benchmark::Counter::kIsRate);
    state.counters["lost"] = static_cast<double>(sent - static_cast<long>(receiver.Kept()));
    state.counters["acks missing"] = static_cast<double>(static_cast<long>(receiver.Kept()) - acks);
}

void ReceivePath(benchmark::State& state)
{
    const std::string dir = MakeLogFolder();
    ReceivePath(state, dir); // the copy writes its settings into the folder as it goes
    std::system(("rm -rf " + dir).c_str());
}
BENCHMARK(ReceivePath)
    ->ArgName("window")
    ->Arg(1)
    ->Arg(64)
    ->Arg(1024)
    ->Arg(5000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
