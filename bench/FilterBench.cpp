// Cost of filtering a pool of entry-shaped objects, as the filter list does on every apply, beside
// the plain algorithm (every condition thins the list, every term asks GetPropertyText) over the
// same entries in the same run.
#include "../tests/model/PlainObjectFilter.h"
#include "BenchMain.h"
#include "CategoryProperty.h"
#include "Pool.h"
#include "StringProperty.h"

#include <array>
#include <iterator>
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

// The fields of n entries as a crew's log holds them: about a fifth of the notes share the second
// of the note before, UIDs come from a few makers (hex, so ending in digits or letters) or are
// "N/A", messages repeat, some with quotes, commas or non-ASCII letters, and many users are empty.
std::vector<std::vector<wxString>> CrewRows(int count)
{
    std::mt19937 random(count);
    const wxString makers[] = {"7A70", "4845", "0001", "5A44", "6574"};
    const wxString messages[] = {"Lamp hours high",
                                 "Fan noisy",
                                 "Replaced gobo",
                                 "Colour wheel stuck",
                                 "Firmware updated",
                                 "Lens cleaned, \"focus\" checked",
                                 wxString::FromUTF8("Gobo gedreht \xE2\x80\x93 L\xC3\xBC" "fter laut"),
                                 wxString::FromUTF8("Temperatur 41 \xC2\xB0" "C")};
    const wxString users[] = {"", "", "Crew member", wxString::FromUTF8("J\xC3\xB6rg M\xC3\xBCller"), "root"};
    const wxString shows[] = {"Main show", "Rehearsal", "Matinee", "Gala"};
    std::vector<std::vector<wxString>> rows;
    long long seconds = 1700000000LL;
    for (int i = 0; i < count; ++i)
    {
        if (random() % 5 != 0)
            seconds += 1 + random() % 90;
        const wxString uid = random() % 20 == 0
                                 ? wxString("N/A")
                                 : makers[random() % 5] + wxString::Format("-%08X", static_cast<unsigned>(random()));
        rows.push_back({wxString::Format("%lld", seconds * 1000), uid, "2023-11-14",
                        wxString::Format("%02lld:%02lld:%02lld", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60),
                        messages[random() % std::size(messages)], users[random() % std::size(users)],
                        shows[random() % std::size(shows)],
                        wxString::Format("%u", static_cast<unsigned>(random() % 500))});
    }
    return rows;
}

// A pool of n entries, built once per size and kept for the whole run, with a filter over its
// list that knows each column label as an alias of its property, as the filter box has it; and
// the plain filter with the same aliases over the same entries.
class EntryPool
{
public:
    explicit EntryPool(int count) : m_Pool(2147483647), m_Filter(m_Pool.GetList())
    {
        for (const std::vector<wxString>& values : CrewRows(count))
        {
            m_Entries.push_back(std::make_unique<BenchEntry>(values));
            m_Pool.Add(m_Entries.back().get(), false, true);
            m_Plain.push_back(m_Entries.back().get());
        }
        for (const wxString& label : BenchEntry::Labels())
        {
            m_Filter.AddField(label, "Generic" + label);
            m_PlainFilter.AddField(label, "Generic" + label);
        }
    }

    qbObjectFilter& Filter() { return m_Filter; }
    const qbtest::PlainObjectFilter& PlainFilter() const { return m_PlainFilter; }
    const std::vector<qbObjectWithProperties*>& Plain() const { return m_Plain; }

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
    std::vector<qbObjectWithProperties*> m_Plain;
    qbtest::PlainObjectFilter m_PlainFilter;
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

void PlainFilterBy(benchmark::State& state, const wxString& expression)
{
    const EntryPool& pool = EntryPool::OfSize(static_cast<int>(state.range(0)));
    size_t passing = 0;
    for (auto _ : state)
        passing = pool.PlainFilter().Filter(pool.Plain(), expression).size();
    state.counters["passing"] = static_cast<double>(passing);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

const wxString ContainsOnAlias = "uid=4a";
const wxString ThreeConditions = "message=lamp+Message=fan, Show!=Rehearsal, Fixture ID>100";

void BM_FilterContainsOnAlias(benchmark::State& state)
{
    FilterBy(state, ContainsOnAlias);
}

void BM_PlainFilterContainsOnAlias(benchmark::State& state)
{
    PlainFilterBy(state, ContainsOnAlias);
}

void BM_FilterThreeConditions(benchmark::State& state)
{
    FilterBy(state, ThreeConditions);
}

void BM_PlainFilterThreeConditions(benchmark::State& state)
{
    PlainFilterBy(state, ThreeConditions);
}
} // namespace

BENCHMARK(BM_FilterContainsOnAlias)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFilterContainsOnAlias)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterThreeConditions)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFilterThreeConditions)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
