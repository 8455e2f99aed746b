// Cost of destroying entry-shaped objects while an undo controller holds the records of one grid
// edit of many other entries, as when a crew removes notes after changing a selection. Every dying
// property takes its records along from every controller; the controller knows which properties
// have records, so that the others cost no walk of the records. Beside it, in the same run, the
// same destruction with one walk of all records per entry (RemoveObject), as the plain algorithm
// walks them for each property.
#include "BenchMain.h"
#include "CategoryProperty.h"
#include "ObjectWithProperties.h"
#include "StringProperty.h"
#include "UndoController.h"

#include <array>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace
{
class BenchEntry : public qbObjectWithProperties
{
public:
    explicit BenchEntry(int serial)
    {
        SetTypeName("Device");
        AddProperty(&m_Generic);
        const wxString labels[] = {"Timestamp", "UID",  "Date", "Time",
                                   "Message",   "User", "Show", "Fixture ID"};
        for (size_t i = 0; i < m_Fields.size(); ++i)
        {
            m_Fields[i].Init(this, labels[i], wxPG_LABEL, qbPROP_DISABLED | qbPROP_LIST_COLUMN,
                             wxString::Format("%s %d", labels[i], serial));
            AddProperty(&m_Fields[i]);
        }
    }

    qbStringProperty& Message() { return m_Fields[4]; }

private:
    qbCategoryProperty m_Generic{this, "Generic"};
    std::array<qbStringProperty, 8> m_Fields;
};

constexpr int Destroyed = 10000;

// Destroys 10,000 entries per iteration while the controller holds one record of each of
// state.range(0) other entries; walk adds the plain walk of all records per entry.
void DestroyBesideRecords(benchmark::State& state, bool walk)
{
    qbUndoController controller;
    std::vector<std::unique_ptr<BenchEntry>> edited;
    controller.BeginUndoGroup();
    for (int i = 0; i < state.range(0); ++i)
    {
        edited.push_back(std::make_unique<BenchEntry>(i));
        edited.back()->SetUndoController(&controller);
        controller.AddUndoRecord(&edited.back()->Message(), edited.back()->Message().CreateUndoValue());
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<std::unique_ptr<BenchEntry>> entries;
        for (int i = 0; i < Destroyed; ++i)
            entries.push_back(std::make_unique<BenchEntry>(i));
        state.ResumeTiming();
        for (auto& entry : entries)
        {
            if (walk)
                controller.RemoveObject(entry.get());
            entry.reset();
        }
    }
    state.SetItemsProcessed(state.iterations() * Destroyed);
}

void BM_DestroyEntriesBesideRecords(benchmark::State& state)
{
    DestroyBesideRecords(state, false);
}

void BM_DestroyEntriesWalkingRecords(benchmark::State& state)
{
    DestroyBesideRecords(state, true);
}
} // namespace

BENCHMARK(BM_DestroyEntriesBesideRecords)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DestroyEntriesWalkingRecords)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv);
}
