// LoadLogFile without a window: a notes log of n rows read into the sorted entry pool at
// start-up, reporting time and, per loaded entry, the heap in use and the growth of resident
// memory; and the import of another log into it.
#include "../tools/HeadlessCopy.h"
#include "SizeCounters.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/init.h>
#include <wx/log.h>

namespace
{
// Made at the first need, removed when the benchmarks are done.
std::string g_Folder;

const std::string& Folder()
{
    if (g_Folder.empty())
    {
        char pattern[] = "/tmp/notes-log-bench-XXXXXX";
        if (!::mkdtemp(pattern))
        {
            std::perror("mkdtemp");
            std::exit(1);
        }
        g_Folder = pattern;
        setenv("HOME", g_Folder.c_str(), 1);
    }
    return g_Folder;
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
            HeadlessCopy copy(path);
            const size_t heapBefore = mallinfo2().uordblks;
            const long residentBefore = ResidentBytes();
            state.ResumeTiming();

            copy.log.OpenLastFile();

            state.PauseTiming();
            if (copy.pool.GetList()->GetCount() != static_cast<size_t>(rows))
                state.SkipWithError("not every row was loaded");
            heapPerEntry = double(mallinfo2().uordblks - heapBefore) / rows;
            residentPerEntry = double(ResidentBytes() - residentBefore) / rows;
        }
        state.ResumeTiming();
    }
    state.counters["heap_B_per_entry"] = heapPerEntry;
    // Only meaningful in the first run of a size: later runs reuse memory already resident.
    state.counters["rss_growth_B_per_entry"] = residentPerEntry;
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_LoadLogFile)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Import into a loaded log of n rows: a colleague's log whose first row is already in the pool
// (so every later row is looked up from there on) and whose other n / 10 rows are new.
void BM_ImportLogFile(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const std::string path = LogOf(rows);
    const std::string import = Folder() + "/import-" + std::to_string(rows) + ".csv";
    {
        std::ifstream in(path);
        std::string line;
        std::getline(in, line); // header
        std::getline(in, line);
        std::ofstream out(import, std::ios::binary);
        out << line << "\n";
        char row[128];
        for (int i = 0; i < rows / 10; ++i)
        {
            std::snprintf(row, sizeof row, "%lld,2033-05-18,03:33:20,0999-%08X,new,Show Z,%d,Bo\n",
                          2000000000000LL + i * 1000LL, i, i);
            out << row;
        }
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        {
            HeadlessCopy copy(path);
            copy.log.OpenLastFile();
            state.ResumeTiming();

            copy.log.LoadLogFile(wxString::FromUTF8(import), true);

            state.PauseTiming();
            if (copy.log.GetPendingEntries().GetCount() != static_cast<size_t>(rows / 10))
                state.SkipWithError("not every new row was imported");
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportLogFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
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
    if (!g_Folder.empty())
        std::filesystem::remove_all(g_Folder);
    wxEntryCleanup();
    return 0;
}
