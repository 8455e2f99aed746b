// LoadLogFile at start-up: a notes log of n rows read into the sorted entry pool, no window.
// Reports the time and, per loaded entry, the heap in use and the growth of resident memory.
#include "NotesLog.h"
#include "NotesLogDialogs.h"
#include "SortedPool.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <map>
#include <string>
#include <unistd.h>
#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/init.h>
#include <wx/log.h>

namespace
{
struct NoDialogs : kvNotesLogDialogs
{
    bool SelectLogFolder(wxString&) override { return false; }
    bool SelectSavePath(wxString&) override { return false; }
    bool SelectOpenPath(wxString&) override { return false; }
    int AskSaveChanges() override { return wxNO; }
};

std::string Folder()
{
    static std::string folder = []
    {
        char pattern[] = "/tmp/notes-log-bench-XXXXXX";
        const std::string made = ::mkdtemp(pattern);
        setenv("HOME", made.c_str(), 1);
        return made;
    }();
    return folder;
}

// A log as copies write it: one row per note, timestamps rising.
std::string LogOf(int rows)
{
    const std::string path = Folder() + "/log-" + std::to_string(rows) + ".csv";
    std::ifstream exists(path);
    if (exists)
        return path;
    std::ofstream out(path, std::ios::binary);
    out << kvNotesLog::HeaderLine;
    char row[256];
    for (int i = 0; i < rows; ++i)
    {
        const long long seconds = 1623837600LL + i * 7;
        std::snprintf(
            row, sizeof row,
            "%lld000,2021-06-%02lld,%02lld:%02lld:%02lld,%04X-%08X,lamp %d needs a new gobo,Show %c,%d,Ann\n",
            seconds, 16 + (seconds / 86400) % 10, (seconds / 3600) % 24, (seconds / 60) % 60, seconds % 60,
            0x0123 + i % 5, i * 2654435761u, i % 1000, 'A' + i % 4, i % 500);
        out << row;
    }
    return path;
}

long ResidentBytes()
{
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm)
    {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * ::sysconf(_SC_PAGESIZE);
}

void BM_LoadLogFile(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const std::string path = LogOf(rows);
    double heapPerEntry = 0;
    double residentPerEntry = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        {
            qbSortedPool pool(2147483647);
            pool.AddKey("GenericDescription");
            pool.AddKey("GenericTimestamp");
            pool.AddKey("GenericUID");
            NoDialogs dialogs;
            kvNotesLog log(pool, dialogs);
            pool.AddReference(&log);
            log.GetConfig()->Write("LastFile", wxString::FromUTF8(path));
            const size_t heapBefore = mallinfo2().uordblks;
            const long residentBefore = ResidentBytes();
            state.ResumeTiming();

            log.OpenLastFile();

            state.PauseTiming();
            if (pool.GetList()->GetCount() != static_cast<size_t>(rows))
                state.SkipWithError("not every row was loaded");
            heapPerEntry = double(mallinfo2().uordblks - heapBefore) / rows;
            residentPerEntry = double(ResidentBytes() - residentBefore) / rows;
            pool.RemoveAllReferences();
            pool.Clear(false, true, false);
        }
        state.ResumeTiming();
    }
    state.counters["heap_B_per_entry"] = heapPerEntry;
    // Only meaningful in the first run of a size: later runs reuse memory already resident.
    state.counters["rss_growth_B_per_entry"] = residentPerEntry;
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_LoadLogFile)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    wxApp::SetInstance(new wxAppConsole);
    if (!wxEntryStart(argc, argv))
        return 1;
    delete wxLog::SetActiveTarget(new wxLogStderr);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxEntryCleanup();
    return 0;
}
