// Loading a log into the entry pool: keyed Add of entry-shaped objects made from a crew's log
// (tools/CrewLog.h), in the order of the log or shuffled, beside the plain scan that defines each
// insert and a std::multimap keyed as a user would key it; and keyed inserts into a loaded pool,
// each after an edit of a pooled object, beside the plain scan doing the same.
#include "../tests/model/KeyedObjects.h"
#include "../tests/model/PlainSortedPool.h"
#include "../tools/CrewLog.h"
#include "BenchMain.h"
#include "SortedPool.h"
#include "StringProperty.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <climits>
#include <map>
#include <random>

namespace
{

const char* const kEntryKeys = "GenericDescription,GenericTimestamp,GenericUID";

wxArrayString EntryKeys()
{
    return qbSortedPool(kEntryKeys, INT_MAX).GetKeys();
}

std::vector<std::unique_ptr<qbtest::EntryObject>> MakeEntries(size_t count, unsigned seed)
{
    CrewLog log(seed);
    std::vector<std::unique_ptr<qbtest::EntryObject>> entries;
    entries.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        const CrewLogRow row = log.Next();
        entries.push_back(
            std::make_unique<qbtest::EntryObject>(row.Timestamp(), wxString::FromUTF8(row.uid)));
    }
    return entries;
}

// Entries made once per size, shared by every run; the shuffled order is a second view of them.
const std::vector<qbObjectWithProperties*>& Entries(size_t count, bool shuffled)
{
    static std::map<size_t, std::vector<std::unique_ptr<qbtest::EntryObject>>> made;
    static std::map<std::pair<size_t, bool>, std::vector<qbObjectWithProperties*>> views;
    auto& view = views[{count, shuffled}];
    if (!view.empty())
        return view;
    auto& entries = made[count];
    if (entries.empty())
        entries = MakeEntries(count, 1);
    for (auto& entry : entries)
        view.push_back(entry.get());
    if (shuffled)
        std::shuffle(view.begin(), view.end(), std::mt19937(7));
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

void PlainKeyedAdd(benchmark::State& state)
{
    const auto& entries = Entries(static_cast<size_t>(state.range(0)), state.range(1) != 0);
    for (auto _ : state)
    {
        qbtest::PlainSortedPool pool(EntryKeys());
        for (qbObjectWithProperties* entry : entries)
            pool.Add(entry, true, false);
        benchmark::DoNotOptimize(pool.objects.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// What a user would write instead: the timestamp read as a number and the UID as a text, both
// fetched once per entry, into a std::multimap.
void MultimapAdd(benchmark::State& state)
{
    const auto& entries = Entries(static_cast<size_t>(state.range(0)), state.range(1) != 0);
    for (auto _ : state)
    {
        std::multimap<std::pair<double, wxString>, qbObjectWithProperties*> map;
        for (qbObjectWithProperties* entry : entries)
        {
            double timestamp = 0;
            entry->GetPropertyValue("GenericTimestamp").ToCDouble(&timestamp);
            map.emplace(std::make_pair(timestamp, entry->GetPropertyValue("GenericUID")), entry);
        }
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void CopyMarkers(const qbMarkerList& from, std::vector<std::unique_ptr<qbtest::PlainSortedPool::Marker>>& to)
{
    for (const qbMarker* marker : from)
    {
        to.push_back(std::make_unique<qbtest::PlainSortedPool::Marker>(
            qbtest::PlainSortedPool::Marker{marker->m_Value, marker->m_Position, marker->m_Level, {}}));
        CopyMarkers(*marker->m_Children, to.back()->children);
    }
}

// A pool loaded with n entries of a log takes 2,000 more, each after an edit of another object:
// the message of one that some other sorted pool holds (0), the message of one in this pool (1),
// or the UID, a key, of one in this pool (2). The plain scan does the same in PlainEditThenAdd.
constexpr size_t kEdits = 2000;

struct EditedPool
{
    EditedPool(size_t count, bool plain)
    {
        entries = MakeEntries(count + kEdits, 3);
        // The log's later rows arrive in a shuffled order, each one where it belongs.
        std::shuffle(entries.begin() + static_cast<std::ptrdiff_t>(count), entries.end(), std::mt19937(5));
        for (size_t i = 0; i < count; ++i)
            pool.Add(entries[i].get(), false, false);
        // The plain scan would take minutes to load them: it starts from what the pool holds,
        // which the tests show to be what it would hold itself.
        if (plain)
        {
            plainPool.objects.assign(pool.GetList()->begin(), pool.GetList()->end());
            CopyMarkers(pool.GetMarkers(), plainPool.markers);
            plainPool.lastIndex = pool.GetLastIndex();
            pool.Clear(false, false, false);
        }
        others = MakeEntries(16, 9);
        for (auto& other : others)
            otherPool.Add(other.get(), false, false);
    }
    ~EditedPool()
    {
        pool.Clear(false, false, false);
        otherPool.Clear(false, false, false);
    }
    void Add(qbObjectWithProperties* entry, qbSortedPool* into)
    {
        if (into)
            into->Add(entry, false, false);
        else
            plainPool.Add(entry, false, false);
    }
    // Gives the chosen object's message or UID a new text, as the grid would.
    void Edit(int edit, size_t step)
    {
        qbObjectWithProperties* object = edit == 0 ? others[step % others.size()].get()
                                                   : entries[step * 7 % (entries.size() - kEdits)].get();
        auto* property =
            static_cast<qbStringProperty*>(object->FindProperty(edit == 2 ? "GenericUID" : "GenericMessage"));
        property->SetValue(property->GetValue() + " ");
    }

    std::vector<std::unique_ptr<qbtest::EntryObject>> entries;
    std::vector<std::unique_ptr<qbtest::EntryObject>> others;
    qbSortedPool pool{kEntryKeys, INT_MAX};
    qbSortedPool otherPool{kEntryKeys, INT_MAX};
    qbtest::PlainSortedPool plainPool{EntryKeys()};
};

void EditThenAdd(benchmark::State& state, bool plain)
{
    const size_t count = static_cast<size_t>(state.range(0));
    const int edit = static_cast<int>(state.range(1));
    for (auto _ : state)
    {
        state.PauseTiming();
        auto edited = std::make_unique<EditedPool>(count, plain);
        state.ResumeTiming();
        for (size_t step = 0; step < kEdits; ++step)
        {
            edited->Edit(edit, step);
            edited->Add(edited->entries[count + step].get(), plain ? nullptr : &edited->pool);
        }
        state.PauseTiming();
        edited.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEdits);
}

void SortedEditThenAdd(benchmark::State& state)
{
    EditThenAdd(state, false);
}

void PlainEditThenAdd(benchmark::State& state)
{
    EditThenAdd(state, true);
}

} // namespace

BENCHMARK(KeyedAdd)
    ->ArgNames({"entries", "shuffled"})
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(MultimapAdd)
    ->ArgNames({"entries", "shuffled"})
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
// The plain scan takes minutes beyond this size.
BENCHMARK(PlainKeyedAdd)
    ->ArgNames({"entries", "shuffled"})
    ->ArgsProduct({{10000, 30000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(SortedEditThenAdd)
    ->ArgNames({"entries", "edit"})
    ->ArgsProduct({{100000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(PlainEditThenAdd)
    ->ArgNames({"entries", "edit"})
    ->ArgsProduct({{100000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
