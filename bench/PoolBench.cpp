// Keeping received entries: qbPool::Add without duplicates, as the main window adds each record,
// into a pool that already holds many entries; a new entry, and one that is already there (moved
// to the end). Each iteration puts the pool back as it was.
#include "../tests/model/KeyedObjects.h"
#include "BenchMain.h"
#include "Pool.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

struct FilledPool
{
    explicit FilledPool(size_t count)
    {
        for (size_t i = 0; i < count; ++i)
        {
            entries.push_back(std::make_unique<qbtest::EntryObject>(wxString::Format("%zu000", 1700000000 + i),
                                                                    wxString::Format("1234-%08zX", i)));
            pool.Add(entries.back().get(), false, true);
        }
    }
    ~FilledPool() { pool.Clear(false, false, false); }

    qbPool pool{2147483647};
    std::vector<std::unique_ptr<qbtest::EntryObject>> entries;
};

void AddNewEntry(benchmark::State& state)
{
    FilledPool filled(static_cast<size_t>(state.range(0)));
    qbtest::EntryObject entry("1800000000000", "4321-00000001");
    for (auto _ : state)
    {
        filled.pool.Add(&entry, true, false);
        filled.pool.RemoveLast();
    }
}

// The entry stands at the head; it moves to the end and is put back at the head.
void AddEntryAlreadyThere(benchmark::State& state)
{
    FilledPool filled(static_cast<size_t>(state.range(0)));
    qbtest::EntryObject entry("1800000000000", "4321-00000001");
    filled.pool.InsertFront(&entry, false, true);
    for (auto _ : state)
    {
        filled.pool.Add(&entry, true, false);
        filled.pool.RemoveLast();
        filled.pool.InsertFront(&entry, false, true);
    }
    filled.pool.RemoveFirst();
}

BENCHMARK(AddNewEntry)->ArgName("entries")->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(AddEntryAlreadyThere)->ArgName("entries")->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
