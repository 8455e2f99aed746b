// Loading a log into the entry pool: keyed Add of entry-shaped objects whose timestamps arrive in
// order (as a log is written) or shuffled; the plain scan alongside for comparison.
#include "../tests/model/KeyedObjects.h"
#include "../tests/model/PlainSortedPool.h"
#include "BenchMain.h"
#include "SortedPool.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <map>
#include <random>

namespace
{

const char* const kEntryKeys = "GenericDescription,GenericTimestamp,GenericUID";

// Entries made once per size (timestamps ascending, one second apart), shared by every run;
// the shuffled order is a second view of the same entries.
const std::vector<qbObjectWithProperties*>& Entries(size_t count, bool shuffled)
{
    static std::map<size_t, std::vector<std::unique_ptr<qbtest::EntryObject>>> made;
    static std::map<std::pair<size_t, bool>, std::vector<qbObjectWithProperties*>> views;
    auto& view = views[{count, shuffled}];
    if (!view.empty())
        return view;
    auto& entries = made[count];
    std::mt19937 random(7);
    for (size_t i = entries.size(); i < count; ++i)
    {
        const wxString timestamp = wxString::Format("%lld", 1700000000000LL + static_cast<long long>(i) * 1000);
        const wxString uid = wxString::Format("%04X-%08X", unsigned(random() % 0x10000), unsigned(random()));
        entries.push_back(std::make_unique<qbtest::EntryObject>(timestamp, uid));
    }
    for (auto& entry : entries)
        view.push_back(entry.get());
    if (shuffled)
        std::shuffle(view.begin(), view.end(), random);
    return view;
}

void KeyedAdd(benchmark::State& state)
{
    const auto& entries = Entries(static_cast<size_t>(state.range(0)), state.range(1) != 0);
    for (auto _ : state)
    {
        auto pool = std::make_unique<qbSortedPool>(kEntryKeys, INT_MAX);
        for (qbObjectWithProperties* entry : entries)
            pool->Add(entry, true, false);
        state.PauseTiming();
        pool->Clear(false, false, false);
        pool.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A log whose UIDs end in digits of several lengths ("AB7", "AB12", ...): the natural order of
// such texts is not a strict one, so they are compared the plain way among equal timestamps.
void KeyedAddOddUids(benchmark::State& state)
{
    const size_t count = static_cast<size_t>(state.range(0));
    std::vector<std::unique_ptr<qbtest::EntryObject>> entries;
    for (size_t i = 0; i < count; ++i)
        entries.push_back(std::make_unique<qbtest::EntryObject>(
            wxString::Format("%lld", 1700000000000LL + static_cast<long long>(i / 4) * 1000),
            wxString::Format("AB%zu", i % 997)));
    for (auto _ : state)
    {
        auto pool = std::make_unique<qbSortedPool>(kEntryKeys, INT_MAX);
        for (auto& entry : entries)
            pool->Add(entry.get(), true, false);
        state.PauseTiming();
        pool->Clear(false, false, false);
        pool.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void PlainKeyedAdd(benchmark::State& state)
{
    const auto& entries = Entries(static_cast<size_t>(state.range(0)), state.range(1) != 0);
    for (auto _ : state)
    {
        qbtest::PlainSortedPool pool(qbSortedPool(kEntryKeys, INT_MAX).GetKeys());
        for (qbObjectWithProperties* entry : entries)
            pool.Add(entry, true, false);
        benchmark::DoNotOptimize(pool.objects.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(KeyedAdd)
    ->ArgNames({"objects", "shuffled"})
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(KeyedAddOddUids)->ArgName("objects")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainKeyedAdd)
    ->ArgNames({"objects", "shuffled"})
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
