// The receive path of the Sorvel socket at full speed over loopback: datagram in, entry decoded
// and kept in a pool of 100,000 entries (plus a pending list, as the main window keeps them),
// acknowledgement out. Counters: records per second, records lost, acknowledgements missing.
// Arguments: the records sent before waiting for them (a large window overruns the socket's
// receive buffer), and whether the pool's Add may skip its search for the entry in the pool.
// Run it inside a network namespace of its own, with its trace out of the way:
//   unshare -n sh -c 'ip link set lo up && bench_SorvelReceive --benchmark_out=r.json >/dev/null'
#include "BenchMain.h"
#include "Entry.h"
#include "Pool.h"
#include "SorvelEntry.h"
#include "SorvelSocket.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/socket.h>
#include <wx/unix/evtloop.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace
{
constexpr int kPoolSize = 100000;

// Keeps every received record the way the main window does.
class Keeper : public wxEvtHandler, public kvSorvelReceiver
{
public:
    explicit Keeper(bool allowDuplicate) : m_allowDuplicate(allowDuplicate), m_pool(2147483647)
    {
        Bind(wxEVT_SOCKET, &kvSorvelSocket::OnSocketEvent, &m_socket);
        m_socket.SetReceiver(this);
        m_socket.Open();
        for (int i = 0; i < kPoolSize; ++i)
        {
            auto* entry = new kvEntry;
            entry->SetTimestamp(wxString::Format("%d000", 1600000000 + i));
            entry->m_UID.SetValue(wxString::Format("1234-%08X", i));
            m_pool.Add(entry, false, true);
        }
    }
    ~Keeper() override { m_pool.Clear(false, true, false); }

    void AddReceivedEntry(const SorvelEntryPacket& record) override
    {
        kvEntry* entry = NewSorvelEntry(record).release();
        m_pool.Add(entry, true, m_allowDuplicate);
        m_pending.push_back(entry);
        ++received;
    }

    long received = 0;

private:
    bool m_allowDuplicate;
    kvSorvelSocket m_socket{this, 6002};
    qbPool m_pool;
    std::vector<kvEntry*> m_pending; // as the window's pending list: pointers into the pool
};

SorvelEntryPacket SampleRecord(int n)
{
    SorvelEntryPacket record;
    std::memset(&record, 0, sizeof record);
    std::memcpy(record.magic, "Sorvel", 6);
    record.version[1] = 1;
    record.opcode[1] = 0x31;
    std::memcpy(record.uid, &n, sizeof n);
    record.fixtureId[0] = static_cast<uint8_t>(n);
    std::snprintf(record.timestamp, sizeof record.timestamp, "%lld", 1623837600123LL + n);
    std::strcpy(record.message, "lamp 3 flickers after the second cue");
    std::strcpy(record.showName, "Gala");
    std::strcpy(record.userName, "Ann");
    return record;
}

void ReceivePath(benchmark::State& state)
{
    const int window = static_cast<int>(state.range(0));
    wxConsoleEventLoop loop;
    wxEventLoopActivator activate(&loop);
    Keeper keeper(state.range(1) != 0);
    kvBaseSocket peer(nullptr, 0);
    peer.Open(SORVEL_REMOTE_PORT, SORVEL_LOCAL_PORT, true);
    const SorvelEntryPacket record = SampleRecord(7);
    long sent = 0, acks = 0;
    uint8_t ack[2048];
    uint32_t sender = 0;

    for (auto _ : state)
    {
        const long target = keeper.received + window;
        for (int i = 0; i < window; ++i)
            sent += peer.SendTo(&record, sizeof record, "127.0.0.1");
        // Wait for the window, or for a quiet moment when datagrams were lost.
        auto quietSince = std::chrono::steady_clock::now();
        while (keeper.received < target)
        {
            if (loop.Pending())
            {
                loop.Dispatch(); // queues the socket event on the keeper
                wxTheApp->ProcessPendingEvents();
                quietSince = std::chrono::steady_clock::now();
            }
            else if (std::chrono::steady_clock::now() - quietSince > std::chrono::milliseconds(20))
                break;
        }
        while (peer.ReceiveFrom(ack, sizeof ack, sender) > 0)
            ++acks;
    }
    while (peer.ReceiveFrom(ack, sizeof ack, sender) > 0)
        ++acks;
    state.SetItemsProcessed(keeper.received);
    state.counters["records/s"] = benchmark::Counter(keeper.received, benchmark::Counter::kIsRate);
    state.counters["lost"] = static_cast<double>(sent - keeper.received);
    state.counters["acks missing"] = static_cast<double>(keeper.received - acks);
}
BENCHMARK(ReceivePath)
    ->ArgNames({"window", "allowDuplicate"})
    ->Args({1, 0})
    ->Args({64, 0})
    ->Args({1, 1})
    ->Args({64, 1})
    ->Args({1024, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
