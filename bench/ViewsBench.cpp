// The cost of the two views at the sizes a long notes log reaches: the virtual list filled
// with, shown with and sorted by 100,000 rows, the memory it takes next to the toolkit's plain
// list, and the property grid's rebuild for one and for fifty selected objects.
// Needs a display: run it under xvfb-run.
#include "BaseListPropertyGrid.h"
#include "CategoryProperty.h"
#include "ListRows.h"
#include "ObjectWithProperties.h"
#include "PropertyGrid.h"
#include "StringProperty.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/log.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <random>

namespace
{
const std::array<const char*, 8> Labels = {"Timestamp", "UID",  "Date", "Time",
                                           "Message",   "User", "Show", "Fixture ID"};

// Shaped like a notes entry: one category and eight string fields, all list columns.
class Row : public qbObjectWithProperties
{
public:
    Row(qbPropertyGridLink* grid, std::mt19937& random, int index)
        : qbObjectWithProperties(grid), m_Generic(this, "Generic")
    {
        AddProperty(&m_Generic);
        const long long ms = 1700000000000LL + static_cast<long long>(random() % 100000000) * 1000;
        const wxString values[8] = {
            wxString::Format("%lld", ms),
            wxString::Format("%04X-%08X", static_cast<unsigned>(random() & 0xFFFF),
                             static_cast<unsigned>(random())),
            "2026-12-12",
            "14:00:00",
            wxString::Format("Lamp %u flickers at %u percent", unsigned(random() % 500),
                             unsigned(random() % 100)),
            "Crew",
            "Show",
            wxString::Format("%d", index % 300)};
        for (size_t i = 0; i < Labels.size(); ++i)
        {
            m_Fields[i].Init(this, Labels[i], wxPG_LABEL, qbPROP_DISABLED | qbPROP_LIST_COLUMN,
                             values[i]);
            AddProperty(&m_Fields[i]);
        }
    }

    qbCategoryProperty m_Generic;
    std::array<qbStringProperty, 8> m_Fields;
};

std::vector<std::unique_ptr<Row>> MakeRows(size_t count, qbPropertyGridLink* grid = nullptr)
{
    std::mt19937 random(7);
    std::vector<std::unique_ptr<Row>> rows;
    rows.reserve(count);
    for (size_t i = 0; i < count; ++i)
        rows.push_back(std::make_unique<Row>(grid, random, static_cast<int>(i)));
    return rows;
}

std::vector<qbObjectWithProperties*> Pointers(const std::vector<std::unique_ptr<Row>>& rows)
{
    std::vector<qbObjectWithProperties*> pointers;
    for (auto& row : rows)
        pointers.push_back(row.get());
    return pointers;
}

// Heap in use: unlike the resident size it also counts memory that earlier runs freed.
double HeapMiB()
{
    const struct mallinfo2 info = mallinfo2();
    return (info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

void Show(wxWindow* window)
{
    window->Refresh();
    window->Update();
    wxYield();
}

struct Frame
{
    Frame() : frame(new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1300, 700)))
    {
        frame->Show();
    }
    // At once, not at the next idle time: a later benchmark must not see this one's memory go.
    ~Frame() { delete frame; }
    wxFrame* frame;
};

qbBaseListPropertyGrid* MakeList(wxWindow* parent)
{
    auto* list = new qbBaseListPropertyGrid(parent, wxID_ANY, wxPoint(0, 0), wxSize(1300, 700));
    for (size_t i = 0; i < Labels.size(); ++i)
    {
        list->InsertColumn(static_cast<long>(i), Labels[i], wxLIST_FORMAT_LEFT, 140);
        list->SetColumnKey(static_cast<long>(i), wxString("Generic") + Labels[i]);
    }
    return list;
}

void BM_ListFillAndShow(benchmark::State& state)
{
    const auto rows = MakeRows(state.range(0));
    Frame frame;
    for (auto _ : state)
    {
        auto* list = MakeList(frame.frame);
        for (auto& row : rows)
            list->AppendRow(row.get());
        Show(list);
        state.PauseTiming();
        list->Destroy();
        wxYield();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ListFillAndShow)->Arg(100000)->Unit(benchmark::kMillisecond);

enum SortStart
{
    Shuffled,         // sorted by the random UID first
    Reversed,         // the list's own order reversed, as a second click on a heading asks
    LogWithArrivals   // timestamps in order but for the last 1,000 rows, as after reading a log
};

void BM_ListSort(benchmark::State& state)
{
    const auto rows = MakeRows(100000);
    const int column = static_cast<int>(state.range(0));
    const auto start = static_cast<SortStart>(state.range(1));
    if (start == LogWithArrivals)
        for (size_t i = 0; i + 1000 < rows.size(); ++i)
            rows[i]->m_Fields[0].SetValue(wxString::Format("%zu", 1700000000000 + i * 1000));
    Frame frame;
    auto* list = MakeList(frame.frame);
    list->AppendRows(Pointers(rows));
    Show(list);
    if (start == Reversed)
        list->SortByColumn(column, true);
    bool ascending = start != Reversed;
    for (auto _ : state)
    {
        state.PauseTiming();
        if (start == Shuffled)
            list->SortByColumn(1, true);
        else if (start == LogWithArrivals)
        {
            list->DeleteAllItems();
            list->AppendRows(Pointers(rows));
        }
        state.ResumeTiming();
        list->SortByColumn(column, ascending);
        Show(list);
        if (start == Reversed)
            ascending = !ascending;
    }
    const char* starts[] = {"shuffled", "reversed", "log order with 1,000 arrivals"};
    state.SetLabel(std::string(Labels[column]) + ", " + starts[start]);
}
BENCHMARK(BM_ListSort)
    ->Args({0, Shuffled})
    ->Args({4, Shuffled})
    ->Args({0, Reversed})
    ->Args({0, LogWithArrivals})
    ->Unit(benchmark::kMillisecond);

// Memory of the list itself (rows, index, selection), not of the objects it shows; beside it
// the toolkit's plain report list holding the same texts.
void BM_ListMemory(benchmark::State& state)
{
    const auto rows = MakeRows(100000);
    Frame frame;
    const bool plain = state.range(0) == 1;
    for (auto _ : state)
    {
        const double before = HeapMiB();
        wxListCtrl* list = nullptr;
        if (plain)
        {
            list = new wxListCtrl(frame.frame, wxID_ANY, wxPoint(0, 0), wxSize(1300, 700),
                                  wxLC_REPORT);
            for (size_t c = 0; c < Labels.size(); ++c)
                list->InsertColumn(static_cast<long>(c), Labels[c], wxLIST_FORMAT_LEFT, 140);
            for (size_t r = 0; r < rows.size(); ++r)
            {
                const long item = list->InsertItem(static_cast<long>(r),
                                                   rows[r]->GetColumnText(0));
                for (size_t c = 1; c < Labels.size(); ++c)
                    list->SetItem(item, static_cast<long>(c),
                                  rows[r]->GetColumnText(static_cast<int>(c)));
                list->SetItemPtrData(item, reinterpret_cast<wxUIntPtr>(rows[r].get()));
            }
        }
        else
        {
            auto* virtualList = MakeList(frame.frame);
            virtualList->AppendRows(Pointers(rows));
            list = virtualList;
        }
        Show(list);
        state.counters["list_MiB"] = HeapMiB() - before;
        list->Destroy();
        wxYield();
    }
    state.SetLabel(plain ? "plain wxListCtrl" : "virtual qbBaseListPropertyGrid");
}
BENCHMARK(BM_ListMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// What a removal from the pool costs the list's index: a row leaves the middle of 100,000 and
// the next notification looks an object up (the rows after it have moved).
void BM_RowsEraseThenFind(benchmark::State& state)
{
    const auto rows = MakeRows(100000);
    qbListRows list;
    for (auto& row : rows)
        list.Append(row.get());
    for (auto _ : state)
    {
        list.Erase(static_cast<long>(list.Size() / 2));
        benchmark::DoNotOptimize(list.Find(rows.back().get()));
        state.PauseTiming();
        if (list.Size() < 90000)
        {
            list.Clear();
            for (auto& row : rows)
                list.Append(row.get());
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RowsEraseThenFind)->Unit(benchmark::kMicrosecond);

// One timer tick's rebuild: the rows of one object, or the merged rows of fifty.
void BM_GridRebuild(benchmark::State& state)
{
    Frame frame;
    auto* grid = new qbPropertyGrid(frame.frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 700));
    const auto rows = MakeRows(state.range(0), grid);
    for (auto& row : rows)
        row->SetSelected(true, true);
    for (auto _ : state)
    {
        if (rows.size() == 1)
            grid->FillFromObject(rows.front().get());
        else
            grid->FillFromObjects();
        Show(grid);
    }
    for (auto& row : rows)
        row->RemoveAllReferences();
}
BENCHMARK(BM_GridRebuild)->Arg(1)->Arg(50)->Arg(100000)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv))
        return 2;
    // A figure measured past a failed check means nothing, and a dialog would hang the run.
    wxSetAssertHandler([](const wxString& file, int line, const wxString&, const wxString& cond,
                          const wxString& msg) {
        std::fprintf(stderr, "%s:%d: %s %s\n", static_cast<const char*>(file.utf8_str()), line,
                     static_cast<const char*>(cond.utf8_str()),
                     static_cast<const char*>(msg.utf8_str()));
        std::abort();
    });
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxTheApp->CallOnInit();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
