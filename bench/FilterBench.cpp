// Cost of filtering a pool of entry-shaped objects, as the filter list does on every apply.
#include "BenchMain.h"
#include "CategoryProperty.h"
#include "Pool.h"
#include "StringProperty.h"

#include <array>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace
{
// The notes entry's shape: the category "Generic" and eight string fields shown as list columns.
class BenchEntry : public qbObjectWithProperties
{
public:
    explicit BenchEntry(const std::vector<wxString>& values)
    {
        SetTypeName("Device");
        AddProperty(&m_Generic);
        for (size_t i = 0; i < m_Fields.size(); ++i)
        {
            m_Fields[i].Init(this, Labels()[i], wxPG_LABEL, qbPROP_DISABLED | qbPROP_LIST_COLUMN, values[i]);
            AddProperty(&m_Fields[i]);
        }
    }

    static const std::vector<wxString>& Labels()
    {
        static const std::vector<wxString> labels{"Timestamp", "UID",  "Date", "Time",
                                                  "Message",   "User", "Show", "Fixture ID"};
        return labels;
    }

private:
    qbCategoryProperty m_Generic{this, "Generic"};
    std::array<qbStringProperty, 8> m_Fields;
};

// A pool of n entries, built once per size and kept for the whole run, with a filter over its
// list that knows each column label as an alias of its property, as the filter box has it.
class EntryPool
{
public:
    explicit EntryPool(int count) : m_Pool(2147483647), m_Filter(m_Pool.GetList())
    {
        std::mt19937 random(count);
        const wxString shows[] = {"Main show", "Rehearsal", "Matinee", "Gala"};
        const wxString messages[] = {"Lamp hours high",    "Fan noisy",        "Replaced gobo",
                                     "Colour wheel stuck", "Firmware updated", "Lens cleaned"};
        for (int i = 0; i < count; ++i)
        {
            const long long seconds = 1700000000LL + i;
            std::vector<wxString> values{
                wxString::Format("%lld", seconds * 1000),
                wxString::Format("%04X-%08X", static_cast<unsigned>(random() & 0xFFFF),
                                 static_cast<unsigned>(random())),
                "2023-11-14",
                wxString::Format("%02d:%02d:%02d", i / 3600 % 24, i / 60 % 60, i % 60),
                messages[random() % 6],
                "Crew member",
                shows[random() % 4],
                wxString::Format("%u", static_cast<unsigned>(random() % 500))};
            m_Entries.push_back(std::make_unique<BenchEntry>(values));
            m_Pool.Add(m_Entries.back().get(), false, true);
        }
        for (const wxString& label : BenchEntry::Labels())
            m_Filter.AddField(label, "Generic" + label);
    }

    qbObjectFilter& Filter() { return m_Filter; }

    static EntryPool& OfSize(int count)
    {
        static std::map<int, std::unique_ptr<EntryPool>> pools;
        auto& pool = pools[count];
        if (!pool)
            pool = std::make_unique<EntryPool>(count);
        return *pool;
    }

private:
    std::vector<std::unique_ptr<BenchEntry>> m_Entries;
    qbPool m_Pool;
    qbObjectFilter m_Filter;
};

void FilterBy(benchmark::State& state, const wxString& expression)
{
    qbObjectFilter& filter = EntryPool::OfSize(static_cast<int>(state.range(0))).Filter();
    size_t passing = 0;
    for (auto _ : state)
        passing = filter.Filter(expression)->GetCount();
    state.counters["passing"] = static_cast<double>(passing);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FilterContainsOnAlias(benchmark::State& state)
{
    FilterBy(state, "uid=4a");
}

void BM_FilterThreeConditions(benchmark::State& state)
{
    FilterBy(state, "message=lamp+Message=fan, Show!=Rehearsal, Fixture ID>100");
}
} // namespace

BENCHMARK(BM_FilterContainsOnAlias)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterThreeConditions)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
