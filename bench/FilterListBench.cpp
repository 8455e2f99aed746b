// The filter list panel at the size of a long notes log, on a real display: a bulk load of
// entry-shaped objects into a sorted pool that the panel shows, a typed filter from the key to
// the drawn rows, and one more object added at the end. Run under Xvfb.
#include "../tests/model/KeyedObjects.h"
#include "../tools/CrewLog.h"
#include "BenchMain.h"
#include "Entry.h"
#include "FilterList.h"
#include "SortedPool.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <climits>
#include <memory>
#include <vector>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace
{
const char* const kEntryKeys = "GenericDescription,GenericTimestamp,GenericUID";
const size_t kRows = 100000;
// Typed filters that keep about one row in twenty-five, about half, and every row.
const wxString kFilters[] = {"UID=AB", "UID=A", "UID=-"};

std::vector<std::unique_ptr<qbtest::EntryObject>> MakeEntries(size_t count, size_t first = 0)
{
    std::vector<std::unique_ptr<qbtest::EntryObject>> entries;
    for (size_t i = first; i < first + count; ++i)
        entries.push_back(std::make_unique<qbtest::EntryObject>(
            wxString::Format("%lld", 1700000000000LL + static_cast<long long>(i) * 1000),
            wxString::Format("%04X-%08X", unsigned(i * 7919 % 0x10000), unsigned(i * 2654435761u))));
    return entries;
}

// Entries as the notes log reads a crew's rows.
std::vector<std::unique_ptr<kvEntry>> CrewEntries(size_t count)
{
    CrewLog crew;
    std::vector<std::unique_ptr<kvEntry>> entries;
    for (size_t i = 0; i < count; ++i)
    {
        std::string line = CrewLog::Line(crew.Next());
        line.pop_back();
        entries.push_back(std::make_unique<kvEntry>());
        entries.back()->FromCSVLine(wxString::FromUTF8(line));
    }
    return entries;
}

// A frame with the panel over a sorted entry pool, columns from a prototype entry.
struct Shown
{
    explicit Shown(qbObjectWithProperties&& prototype = qbtest::EntryObject("", ""))
    {
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1200, 700));
        pool = std::make_unique<qbSortedPool>(kEntryKeys, INT_MAX);
        panel = new qbFilterList(frame, wxID_ANY, pool.get(), "Entries", "");
        panel->SetColumns(&prototype);
        panel->Rebuild();
        frame->Show();
        wxYield();
    }
    ~Shown()
    {
        frame->Destroy();
        wxYield();
        pool->Clear(false, false, false);
    }
    template <typename Entry>
    void Load(const std::vector<std::unique_ptr<Entry>>& entries)
    {
        pool->BeginUpdate();
        for (auto& entry : entries)
            pool->Add(entry.get(), true, false);
        pool->EndUpdate();
    }
    // Everything the rows changed is drawn before the clock stops.
    void Draw() { panel->GetList()->Update(); }

    wxFrame* frame;
    std::unique_ptr<qbSortedPool> pool;
    qbFilterList* panel;
};

void BulkLoad(benchmark::State& state)
{
    const auto entries = MakeEntries(kRows);
    Shown shown;
    for (auto _ : state)
    {
        shown.Load(entries);
        shown.Draw();
        state.PauseTiming();
        if (shown.panel->GetList()->GetItemCount() != static_cast<long>(kRows))
            state.SkipWithError("not every entry has a row");
        shown.pool->Clear(true, false, false);
        shown.panel->Rebuild();
        state.ResumeTiming();
    }
}
BENCHMARK(BulkLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

// Filters a person types over a crew's log: words found anywhere in a row, and one field.
const char* const kTyped[] = {"Fan", "lamp", "Gala", "UID=02B0"};

// 100,000 crew-shaped entries shown, made once for all the cases that use them: loading them
// takes seconds. Kept to the end of the process, past the toolkit's own end.
Shown& CrewShown()
{
    static auto* const entries = new std::vector<std::unique_ptr<kvEntry>>(CrewEntries(kRows));
    static auto* const shown = new Shown(kvEntry{});
    if (shown->pool->GetList()->IsEmpty())
    {
        shown->Load(*entries);
        // By the UID, as the main window sorts its list.
        shown->panel->GetList()->SortByColumn(1, true);
    }
    return *shown;
}

// What a person waits for after the last key of a filter, with 100,000 crew-shaped entries
// shown: the typing pause, the filter, the new rows and their drawing. The field gets the text
// as from a key (a text event), and the event loop runs until the rows are drawn; after_pause_ms
// is the part from the apply to the drawn rows. Each time starts from all rows shown. The
// argument picks one of kTyped.
void TypedFilter(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Shown& shown = CrewShown();
    qbFilterComboCtrl* box = shown.panel->GetFilterBox();
    Clock::time_point applied;
    long applies = 0;
    const auto noteApply = [&](wxCommandEvent& event)
    {
        applied = Clock::now();
        ++applies;
        event.Skip();
    };
    shown.panel->Bind(qbEVT_FILTER_APPLIED, noteApply);
    const auto typeAndWait = [&](const wxString& text)
    {
        const long before = applies;
        const auto typed = Clock::now();
        if (text.empty())
            box->m_TextCtrl->SetValue(text);
        else
            box->m_TextCtrl->WriteText(text);
        while (applies == before)
        {
            wxYield();
            wxMilliSleep(1);
        }
        shown.Draw();
        const auto drawn = Clock::now();
        return std::make_pair(std::chrono::duration<double>(drawn - typed).count(),
                              std::chrono::duration<double, std::milli>(drawn - applied).count());
    };
    long rows = 0;
    double afterPause = 0;
    for (auto _ : state)
    {
        const auto [waited, rebuilt] = typeAndWait(kTyped[state.range(0)]);
        state.SetIterationTime(waited);
        afterPause += rebuilt;
        rows = shown.panel->GetList()->GetItemCount();
        typeAndWait("");
    }
    shown.panel->Unbind(qbEVT_FILTER_APPLIED, noteApply);
    state.counters["rows_shown"] = static_cast<double>(rows);
    state.counters["after_pause_ms"] = benchmark::Counter(afterPause, benchmark::Counter::kAvgIterations);
}
BENCHMARK(TypedFilter)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The filter's share of a typed filter over the crew's entries, against a plain scan as one
// would write it: each entry's texts of the columns (all of them for a bare word) joined,
// lower-cased and searched. Arguments: one of kTyped; the box's filter (0) or the plain scan (1).
void CrewFilterShare(benchmark::State& state)
{
    Shown& shown = CrewShown();
    const wxString typed = kTyped[state.range(0)];
    const bool plain = state.range(1) != 0;
    const wxArrayString& names = shown.panel->GetShownNames();
    const wxString field = typed.Contains("=") ? "Generic" + typed.BeforeFirst('=') : wxString();
    const wxString word = (typed.Contains("=") ? typed.AfterFirst('=') : typed).Lower();
    size_t passing = 0;
    for (auto _ : state)
    {
        passing = 0;
        if (!plain)
            shown.panel->GetFilterBox()->m_Filter->FilterEach(typed, [&](qbObjectWithProperties*) { ++passing; });
        else
            for (auto* entry : *shown.pool->GetList())
            {
                wxString text;
                if (!field.empty())
                    text = entry->GetPropertyText(field);
                else
                    for (const wxString& name : names)
                        text += entry->GetPropertyText(name);
                passing += text.Lower().Contains(word) ? 1 : 0;
            }
    }
    state.counters["passing"] = static_cast<double>(passing);
}
BENCHMARK(CrewFilterShare)
    ->ArgNames({"typed", "plain"})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The two shares of a typed filter that lie outside the panel, for the same three filters: the
// box's object filter run over the pool, and the list's sort of the rows that pass.
void FilterShare(benchmark::State& state)
{
    const auto entries = MakeEntries(kRows);
    Shown shown;
    shown.Load(entries);
    qbFilterComboCtrl* box = shown.panel->GetFilterBox();
    const wxString expression = kFilters[state.range(0)];
    size_t passing = 0;
    for (auto _ : state)
    {
        qbObjectWithPropertiesPool list;
        box->m_Filter->FilterInto(&list, expression);
        passing = list.GetCount();
    }
    state.counters["passing"] = static_cast<double>(passing);
}
BENCHMARK(FilterShare)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(10);

void SortShare(benchmark::State& state)
{
    const auto entries = MakeEntries(kRows);
    Shown shown;
    shown.Load(entries);
    shown.panel->SetFilter(kFilters[state.range(0)]);
    qbBaseListPropertyGrid* list = shown.panel->GetList();
    for (auto _ : state)
        list->SortByColumn(-1, true);
    state.counters["rows"] = static_cast<double>(list->GetItemCount());
}
BENCHMARK(SortShare)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(10);

// One object appended to the pool (6002) while the panel shows 100,000 rows. Arguments: a typed
// filter that it passes (0/1); the pool's duplicate check, a walk of its whole list that the
// application's call includes (0/1); the panel listening (1) or not (0), for the pool's share.
void AddOne(benchmark::State& state)
{
    const bool filtered = state.range(0) != 0;
    const bool checkDuplicates = state.range(1) != 0;
    const bool listening = state.range(2) != 0;
    const auto entries = MakeEntries(kRows);
    auto added = MakeEntries(1, kRows);
    Shown shown;
    shown.Load(entries);
    if (filtered)
        shown.panel->SetFilter("UID=-");
    if (!listening)
        shown.pool->RemoveReference(shown.panel);
    const long expected = static_cast<long>(kRows) + (listening ? 1 : 0);
    for (auto _ : state)
    {
        shown.pool->qbPool::Add(added[0].get(), true, !checkDuplicates);
        state.PauseTiming();
        if (shown.panel->GetList()->GetItemCount() != expected)
            state.SkipWithError("the added entry has no row");
        shown.pool->qbPool::Remove(added[0].get(), true, true, false);
        state.ResumeTiming();
    }
}
BENCHMARK(AddOne)
    ->ArgNames({"filtered", "duplicate_check", "listening"})
    ->Args({0, 0, 1})
    ->Args({1, 0, 1})
    ->Args({0, 1, 1})
    ->Args({0, 1, 0})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);
// The list's Remove of a selection of n of the 100,000 rows (every 100,000 / n-th), as a person
// asks for it: the panel drops the rows and the pool deletes the entries, all in one bulk change.
void RemoveSelection(benchmark::State& state)
{
    const size_t selected = static_cast<size_t>(state.range(0));
    Shown shown;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto entries = MakeEntries(kRows);
        shown.pool->BeginUpdate();
        for (auto& entry : entries)
            shown.pool->Add(entry.release(), true, false);
        shown.pool->EndUpdate();
        qbBaseListPropertyGrid* list = shown.panel->GetList();
        for (size_t row = 0; row < kRows; row += kRows / selected)
            list->SetItemState(static_cast<long>(row), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        shown.Draw();
        state.ResumeTiming();

        shown.panel->RemoveSelected();
        shown.Draw();

        state.PauseTiming();
        if (list->GetItemCount() != static_cast<long>(kRows - selected))
            state.SkipWithError("the selection was not removed");
        // In one bulk change, as the program clears its entries: the rows go at its start, not
        // one by one as each entry is deleted.
        shown.pool->BeginUpdate();
        shown.pool->Clear(true, true, false);
        shown.pool->EndUpdate();
        state.ResumeTiming();
    }
}
BENCHMARK(RemoveSelection)->ArgName("selected")->Arg(1)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv);
}
