// The notes log without a window: a crew's notes log of n rows read into the sorted entry pool
// at start-up, reporting time and, per loaded entry, the heap in use and the growth of resident
// memory; its rows alone, beside the original's way to split them; the import of another log
// into it; removing a selection of its entries (one rewrite of the log); and the rewrite of the
// log beside a plain copy of the file.
#include "../tools/CrewLog.h"
#include "../tools/HeadlessCopy.h"
#include "Csv.h"
#include "CsvReader.h"
#include "Entry.h"
#include "SizeCounters.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <vector>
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

// A log as crews write it (tools/CrewLog.h).
std::string LogOf(int rows)
{
    const std::string path = Folder() + "/log-" + std::to_string(rows) + ".csv";
    if (!std::ifstream(path))
        std::ofstream(path, std::ios::binary) << CrewLog::Text(static_cast<size_t>(rows));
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

// Only the rows and fields of the crew's log of 100,000 rows, read as the log is read, against
// the original's reading: every line split at every ",", which breaks the rows whose values
// have line ends. Both decode the fields alike.
std::string LogBytes()
{
    std::ifstream in(LogOf(100000), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void BM_ReadRows(benchmark::State& state)
{
    const std::string bytes = LogBytes();
    size_t fields = 0;
    for (auto _ : state)
    {
        kvCsvReader reader(bytes, kvEntry::RowFieldCount);
        while (reader.Next())
            for (size_t i = 0; i < reader.FieldCount(); ++i)
                fields += reader.Field(i).length() > 0;
    }
    benchmark::DoNotOptimize(fields);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ReadRows)->Unit(benchmark::kMillisecond);

void BM_ReadRowsSplitAtEveryComma(benchmark::State& state)
{
    const std::string bytes = LogBytes();
    size_t fields = 0;
    for (auto _ : state)
    {
        size_t begin = 0;
        while (begin < bytes.size())
        {
            size_t end = bytes.find_first_of("\r\n", begin);
            end = end == std::string::npos ? bytes.size() : end;
            size_t field = begin;
            for (int i = 0; i < kvEntry::RowFieldCount && field <= end; ++i)
            {
                const size_t comma = std::min(bytes.find(',', field), end);
                fields += kvCsv::DecodeUtf8(bytes.data() + field, comma - field).length() > 0;
                field = comma + 1;
            }
            begin = end + 1;
        }
    }
    benchmark::DoNotOptimize(fields);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ReadRowsSplitAtEveryComma)->Unit(benchmark::kMillisecond);

// A damaged or hostile log of one line of 50 MB (or 50 MB of short lines), read at start-up:
// the time, and the peak of resident memory above what the process had before.
enum LongShape
{
    MessageField,   // the eight fields, the message 50 MB long
    TimestampField, // the first field, a key of the pool, 50 MB long
    UserField,      // the last field 50 MB long
    OnlyCommas,     // 50 MB of ","
    QuotedField,    // a quoted message of "x," pairs, closed
    UnclosedQuote,  // the same, never closed: read as the original wrote it, field by field
    QuotedLines,    // a quoted message of 25 million short lines
    NoComma,        // one line without a ",": no row
    ShortLines      // 25 million lines "x": no row
};

std::string LongLog(LongShape shape)
{
    const std::string path = Folder() + "/long-" + std::to_string(shape) + ".csv";
    if (std::ifstream(path))
        return path;
    const size_t size = 50u << 20;
    std::string bytes;
    switch (shape)
    {
    case MessageField:
        bytes = "1000,d,t,U," + std::string(size, 'x') + ",S,1,Ann\n";
        break;
    case TimestampField:
        bytes = std::string(size, '1') + ",d,t,U,m,S,1,Ann\n";
        break;
    case UserField:
        bytes = "1000,d,t,U,m,S,1," + std::string(size, 'x') + "\n";
        break;
    case OnlyCommas:
        bytes.assign(size, ',');
        break;
    case QuotedField:
    case UnclosedQuote:
        bytes = "1000,d,t,U,\"";
        for (size_t i = 0; i < size / 2; ++i)
            bytes += "x,";
        if (shape == QuotedField)
            bytes += "\",S,1,Ann\n";
        break;
    case QuotedLines:
        bytes = "1000,d,t,U,\"a,";
        for (size_t i = 0; i < size / 2; ++i)
            bytes += "x\n";
        bytes += "\",S,1,Ann\n";
        break;
    case NoComma:
        bytes.assign(size, 'x');
        break;
    case ShortLines:
        for (size_t i = 0; i < size / 2; ++i)
            bytes += "x\n";
        break;
    }
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

void BM_LoadLongLine(benchmark::State& state)
{
    const LongShape shape = static_cast<LongShape>(state.range(0));
    const std::string path = LongLog(shape);
    long peakGrowth = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        {
            HeadlessCopy copy(path);
            const long before = ResidentBytes();
            ResetPeakResident();
            state.ResumeTiming();

            copy.log.OpenLastFile();

            state.PauseTiming();
            peakGrowth = std::max(peakGrowth, PeakResidentBytes() - before);
        }
        malloc_trim(0);
        state.ResumeTiming();
    }
    state.counters["peak_rss_growth_MB"] = double(peakGrowth) / (1 << 20);
}
BENCHMARK(BM_LoadLongLine)
    ->DenseRange(MessageField, ShortLines)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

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
// A fresh copy of the log, loaded by a copy of the program: the removals rewrite it.
std::string WorkLog(int rows)
{
    const std::string path = Folder() + "/work-" + std::to_string(rows) + ".csv";
    std::filesystem::copy_file(LogOf(rows), path,
                               std::filesystem::copy_options::overwrite_existing);
    return path;
}

// Removing n selected entries (every hundredth) of a 100,000-row log, as the list's Remove does:
// one bulk change of the pool, one rewrite.
void BM_RemoveSelection(benchmark::State& state)
{
    const int rows = 100000;
    const int selected = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        {
            HeadlessCopy copy(WorkLog(rows));
            copy.log.OpenLastFile();
            std::vector<qbObjectWithProperties*> selection;
            int index = 0;
            for (qbObjectWithProperties* entry : *copy.pool.GetList())
                if (index++ % (rows / selected) == 0 && static_cast<int>(selection.size()) < selected)
                    selection.push_back(entry);
            state.ResumeTiming();

            copy.pool.BeginUpdate();
            for (qbObjectWithProperties* entry : selection)
                copy.pool.Remove(entry, true, true, true);
            copy.pool.EndUpdate();

            state.PauseTiming();
            if (copy.pool.GetList()->GetCount() != static_cast<size_t>(rows - selected) ||
                !copy.log.FlushPendingEntries())
                state.SkipWithError("the selection was not removed");
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RemoveSelection)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond);

// The rewrite alone: one entry of an n-row log removed, the pool already without it.
void BM_RewriteLog(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        {
            HeadlessCopy copy(WorkLog(rows));
            copy.log.OpenLastFile();
            copy.pool.BeginUpdate();
            copy.pool.Remove(copy.pool.GetList()->GetFirst()->GetData(), true, true, true);
            state.ResumeTiming();

            copy.pool.EndUpdate();

            state.PauseTiming();
            if (!copy.log.FlushPendingEntries())
                state.SkipWithError("the log was not rewritten");
        }
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(LogOf(rows)));
}
BENCHMARK(BM_RewriteLog)->Arg(100000)->Unit(benchmark::kMillisecond);

// What the rewrite is measured against: the file read whole and written to a new file beside
// it, which is flushed to disk and renamed over it, as every replacement that survives a
// crash must be; and a plain copy without the flush.
void BM_CopyLogFile(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const bool durable = state.range(1) != 0;
    const std::string path = WorkLog(rows);
    for (auto _ : state)
    {
        std::string bytes;
        {
            std::ifstream in(path, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        const std::string temp = path + ".copy";
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            (durable && ::fsync(fd) != 0) || ::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0)
            state.SkipWithError("the copy failed");
    }
    state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(path));
}
BENCHMARK(BM_CopyLogFile)->Args({100000, 1})->Args({100000, 0})->Unit(benchmark::kMillisecond);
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
