// Runs several processes of the real notes log against one log file and checks what is left.
//
//   notes-log-stress stress [--processes N] [--entries M] [--rewriters R] [--tick-ms T] [--dir D]
//     N processes append M numbered entries each, a few per tick; R of them also remove some of
//     their own entries, which rewrites the whole log. Afterwards every entry that nobody
//     removed stands in the log exactly once, every row is whole, and no lock file is left.
//   notes-log-stress crash [--rounds K] [--rows R] [--dir D]
//     K times: a process rewrites a log of R rows over and over and is killed with SIGKILL at a
//     random moment. The log must always be the old or the new one, never empty or cut.
// Exit status 0 when every check held.
#include "CsvReader.h"
#include "Entry.h"
#include "HeadlessCopy.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/init.h>
#include <wx/log.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace
{
struct Options
{
    int processes = 4;
    int entries = 300;
    int rewriters = 1;
    int tickMs = 20;
    int rounds = 50;
    int rows = 10000;
    std::string dir;
};

// A copy that has read its log at start-up.
struct Copy : HeadlessCopy
{
    explicit Copy(const std::string& logPath) : HeadlessCopy(logPath) { log.OpenLastFile(); }
};

// The row of entry k of process p; some values need quotes, so quoting is stressed as well.
std::string RowOf(int process, int k)
{
    std::string message = "process " + std::to_string(process) + " entry " + std::to_string(k);
    if (k % 7 == 0)
        message += ", with \"quotes\"";
    if (k % 11 == 0)
        message += "\nand a second line";
    kvEntry entry;
    entry.m_Timestamp.SetValue(
        wxString::Format("%lld", 1700000000000LL + 1000LL * (process * 1000000LL + k)));
    entry.m_Date.SetValue("2023-11-14");
    entry.m_Time.SetValue("22:13:20");
    entry.m_UID.SetValue(wxString::Format("%04X-%08X", process, k));
    entry.m_Message.SetValue(wxString::FromUTF8(message));
    entry.m_Show.SetValue("Stress");
    entry.m_FixtureID.SetValue(wxString::Format("%d", k));
    entry.m_User.SetValue(wxString::Format("p%d", process));
    std::string row;
    entry.AppendCSVRow(row);
    row.pop_back();
    return row;
}

kvEntry* EntryOf(const std::string& row)
{
    kvEntry* entry = new kvEntry;
    entry->FromCSVLine(wxString::FromUTF8(row));
    return entry;
}

std::string LogPathIn(const std::string& dir)
{
    return dir + "/" + kvNotesLog::DefaultFileName;
}

// Started once, before any process is forked: the processes inherit it, as wx starts no threads.
void StartWx()
{
    wxApp::SetInstance(new wxAppConsole);
    int argc = 0;
    wxEntryStart(argc, static_cast<wxChar**>(nullptr));
    delete wxLog::SetActiveTarget(new wxLogStderr);
}

// Each process gets its own settings file, as copies on different machines would.
void UseOwnHome(const std::string& dir, const std::string& name)
{
    const std::string home = dir + "/" + name;
    fs::create_directories(home);
    setenv("HOME", home.c_str(), 1);
}

int RunWorker(const Options& options, int process, bool rewriter)
{
    UseOwnHome(options.dir, "home-" + std::to_string(process));
    std::mt19937 random(1234 + process);
    std::vector<int> removed;
    {
        Copy copy(LogPathIn(options.dir));
        std::vector<std::pair<int, kvEntry*>> mine;
        for (int k = 1; k <= options.entries;)
        {
            for (int batch = 1 + random() % 5; batch > 0 && k <= options.entries; --batch, ++k)
            {
                kvEntry* entry = EntryOf(RowOf(process, k));
                copy.log.KeepEntry(entry);
                mine.emplace_back(k, entry);
            }
            if (rewriter && random() % 8 == 0 && !mine.empty())
            {
                const size_t pick = random() % mine.size();
                removed.push_back(mine[pick].first);
                kvEntry* entry = mine[pick].second;
                mine.erase(mine.begin() + pick);
                copy.pool.Remove(entry, true, true, true); // as the list's "Remove" does
            }
            copy.log.FlushPendingEntries();
            ::usleep(options.tickMs * 1000);
        }
        while (!copy.log.FlushPendingEntries(std::chrono::seconds(10)))
            ;
    }
    std::ofstream out(options.dir + "/removed-" + std::to_string(process));
    for (int k : removed)
        out << k << "\n";
    return 0;
}

std::vector<int> ReadRemoved(const std::string& path)
{
    std::vector<int> removed;
    std::ifstream in(path);
    for (int k; in >> k;)
        removed.push_back(k);
    return removed;
}

// Every row of the log, as it stands in the file; false when the file is not whole.
bool ReadRows(const std::string& path, std::vector<std::string>& rows, std::string& problem)
{
    kvCsvReader reader;
    if (!reader.Open(wxString::FromUTF8(path)))
    {
        problem = "the log cannot be read";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!bytes.empty() && bytes.back() != '\n')
    {
        problem = "the log ends inside a row";
        return false;
    }
    bool first = true;
    while (reader.Next())
    {
        const std::string row(reader.Raw());
        if (first && row + "\n" == kvNotesLog::HeaderLine)
            continue;
        first = false;
        rows.push_back(row);
    }
    return true;
}

bool Fail(const std::string& problem)
{
    std::printf("FAIL: %s\n", problem.c_str());
    return false;
}

bool HasTemporaryFile(const std::string& dir)
{
    for (const auto& item : fs::directory_iterator(dir))
        if (item.path().filename().string().find(".tmp-") != std::string::npos)
            return true;
    return false;
}

bool NoLeftovers(const std::string& dir)
{
    for (const auto& item : fs::directory_iterator(dir))
    {
        const std::string name = item.path().filename().string();
        if (name == kvNotesLog::LockFileName || name.find(".tmp-") != std::string::npos)
            return Fail("left behind: " + name);
    }
    return true;
}

struct Tally
{
    size_t rows = 0;
    int removed = 0;
    int cameBack = 0;
};

bool CheckStress(const Options& options, Tally& tally)
{
    std::vector<std::string> rows;
    std::string problem;
    if (!ReadRows(LogPathIn(options.dir), rows, problem))
        return Fail(problem);
    tally.rows = rows.size();
    std::map<std::string, int> seen;
    for (const std::string& row : rows)
        ++seen[row];
    std::set<std::string> expected;
    bool ok = true;
    for (int p = 0; p < options.processes; ++p)
    {
        const std::vector<int> list = ReadRemoved(options.dir + "/removed-" + std::to_string(p));
        const std::set<int> removed(list.begin(), list.end());
        tally.removed += static_cast<int>(removed.size());
        for (int k = 1; k <= options.entries; ++k)
        {
            const std::string row = RowOf(p, k);
            expected.insert(row);
            const int count = seen.count(row) ? seen[row] : 0;
            if (removed.count(k))
                tally.cameBack += count;
            if (count > 1 || (count == 0 && !removed.count(k)))
                ok = Fail("process " + std::to_string(p) + " entry " + std::to_string(k) + " stands " +
                          std::to_string(count) + " times");
        }
    }
    for (const auto& [row, count] : seen)
        if (!expected.count(row))
            ok = Fail("a row that nobody wrote: " + row);
    return NoLeftovers(options.dir) && ok;
}

int RunStress(const Options& options)
{
    std::printf("stress: %d processes x %d entries, %d rewriters, tick %d ms, in %s\n", options.processes,
                options.entries, options.rewriters, options.tickMs, options.dir.c_str());
    std::ofstream(LogPathIn(options.dir)).close();
    const auto start = Clock::now();
    std::vector<pid_t> children;
    for (int p = 0; p < options.processes; ++p)
    {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(RunWorker(options, p, p < options.rewriters));
        children.push_back(child);
    }
    bool ok = true;
    for (pid_t child : children)
    {
        int status = 0;
        ::waitpid(child, &status, 0);
        ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    Tally tally;
    ok = CheckStress(options, tally) && ok;
    std::printf("%s after %.1f s: %zu rows in the log; %d entries removed, of which %d were brought back "
                "by copies that held them\n",
                ok ? "OK" : "FAILED", seconds, tally.rows, tally.removed, tally.cameBack);
    return ok ? 0 : 1;
}

// Rewrites the log over and over, each time with one entry removed or put back.
[[noreturn]] void RunRewriter(const Options& options)
{
    UseOwnHome(options.dir, "home-rewriter");
    Copy copy(LogPathIn(options.dir));
    copy.log.SetLockTimes(std::chrono::milliseconds(200), std::chrono::seconds(5));
    // The toggled entry has the lowest timestamp, so when it is there it comes first.
    const std::string toggled = RowOf(0, 1);
    for (;;)
    {
        auto first = copy.pool.GetList()->GetFirst();
        std::string row;
        if (first)
            static_cast<kvEntry*>(first->GetData())->AppendCSVRow(row);
        if (row == toggled + "\n")
        {
            copy.pool.Remove(first->GetData(), true, true, true); // rewrites without it
        }
        else
        {
            copy.pool.Add(EntryOf(toggled), true, false);
            copy.log.WriteLogFile(copy.log.GetLogFile());
        }
    }
}

int RunCrash(const Options& options)
{
    std::printf("crash: %d rounds of SIGKILL during rewrites of a %d-row log, in %s\n", options.rounds,
                options.rows, options.dir.c_str());
    std::set<std::string> expected;
    {
        std::ofstream log(LogPathIn(options.dir), std::ios::binary);
        log << kvNotesLog::HeaderLine;
        for (int k = 1; k <= options.rows; ++k)
        {
            expected.insert(RowOf(0, k));
            log << RowOf(0, k) << "\n";
        }
    }
    const std::string toggled = RowOf(0, 1);
    std::mt19937 random(42);
    int withoutToggled = 0;
    int killedInRewrite = 0;
    for (int round = 0; round < options.rounds; ++round)
    {
        const pid_t child = ::fork();
        if (child == 0)
            RunRewriter(options);
        // Aim at a rewrite: wait for its temporary file, then kill at some moment of it.
        const auto giveUp = Clock::now() + std::chrono::seconds(5);
        while (!HasTemporaryFile(options.dir) && Clock::now() < giveUp)
            ::usleep(200);
        ::usleep(random() % 40000);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        std::vector<std::string> rows;
        std::string problem;
        if (!ReadRows(LogPathIn(options.dir), rows, problem))
            return Fail("round " + std::to_string(round) + ": " + problem), 1;
        const std::set<std::string> got(rows.begin(), rows.end());
        std::set<std::string> missing;
        for (const std::string& row : expected)
            if (!got.count(row))
                missing.insert(row);
        const bool whole = got.size() == rows.size() && got.size() + missing.size() == expected.size() &&
                           (missing.empty() || (missing.size() == 1 && *missing.begin() == toggled));
        if (!whole)
            return Fail("round " + std::to_string(round) + ": " + std::to_string(rows.size()) +
                        " rows, neither the old log nor the new one"),
                   1;
        withoutToggled += !missing.empty();
        // A killed rewrite leaves its temporary file; it is removed here, as a person would.
        for (const auto& item : fs::directory_iterator(options.dir))
        {
            if (item.path().filename().string().find(".tmp-") != std::string::npos)
            {
                ++killedInRewrite;
                fs::remove(item.path());
            }
        }
    }
    std::printf("OK: the log was whole after every kill (%d times without the toggled row); %d kills "
                "came during a rewrite\n",
                withoutToggled, killedInRewrite);
    return 0;
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 2; i + 1 < argc; i += 2)
    {
        const std::string name = argv[i];
        const char* value = argv[i + 1];
        if (name == "--processes")
            options.processes = std::atoi(value);
        else if (name == "--entries")
            options.entries = std::atoi(value);
        else if (name == "--rewriters")
            options.rewriters = std::atoi(value);
        else if (name == "--tick-ms")
            options.tickMs = std::atoi(value);
        else if (name == "--rounds")
            options.rounds = std::atoi(value);
        else if (name == "--rows")
            options.rows = std::atoi(value);
        else if (name == "--dir")
            options.dir = value;
        else
            return false;
    }
    return (argc % 2) == 0 && options.processes > 0 && options.entries > 0 && options.rows > 0;
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    const std::string mode = argc > 1 ? argv[1] : "";
    if ((mode != "stress" && mode != "crash") || !ParseOptions(argc, argv, options))
    {
        std::fprintf(stderr,
                     "usage: %s stress|crash [--processes N] [--entries M] [--rewriters R] "
                     "[--tick-ms T] [--rounds K] [--rows R] [--dir D]\n",
                     argv[0]);
        return 2;
    }
    if (options.dir.empty())
    {
        char pattern[] = "/tmp/notes-log-stress-XXXXXX";
        options.dir = ::mkdtemp(pattern);
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    StartWx();
    return mode == "stress" ? RunStress(options) : RunCrash(options);
}
