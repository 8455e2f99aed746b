// Runs several processes of the real notes log against one log file and checks what is left.
//
//   notes-log-stress stress [--processes N] [--entries M] [--tick-ms T] [--kills K] [--stops S]
//                           [--stop-ms P] [--hosts H] [--abandon-ms A] [--kill-holders 0|1] [--dir D]
//     N copies keep M entries each, a few per tick, remove random selections of what they list
//     (their own rows, other copies' rows, rows of the log as it was) and now and then read the
//     log afresh. Meanwhile K copies are killed with SIGKILL at random moments (each replaced by
//     a fresh copy) and S times a copy is stopped with SIGSTOP for up to P ms. With H > 1 the
//     copies run on H hosts of their own names (needs root), and a lock of another host is
//     taken over after A ms. Every copy journals what it keeps and removes, and when the log
//     has all of it. Afterwards the log is checked as a multiset of rows: each row stands as
//     often as it was there at the start plus kept minus removed, where only what a killed copy
//     did after its last confirmation may have happened or not. So nothing is lost, doubled,
//     changed or brought back, whoever wrote it; the log must also start with its header.
//     A stop longer than A on another host lets the lock change hands while the stopped copy
//     holds it, which only its check just before the rename guards. With --kill-holders 1 each
//     kill aims at the copy that holds the lock, so every kill leaves a lock of a process that
//     has ended, which the others race to take over at once (and stops catch them in the midst);
//     a take-over that left a lock naming a copy that still runs would keep every copy from
//     closing.
//   notes-log-stress crash [--rounds K] [--rows R] [--dir D]
//     K times: a process removes a row of a log of R rows and keeps it again, over and over,
//     and is killed with SIGKILL during a rewrite. The log must always be the old or the new
//     one, never empty or cut.
// Exit status 0 when every check held.
#include "CsvReader.h"
#include "Entry.h"
#include "HeadlessCopy.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sched.h>
#include <set>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <unordered_map>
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
    int entries = 200;
    int tickMs = 10;
    int kills = 4;
    int stops = 6;
    int stopMs = 600;
    int hosts = 1;
    int abandonMs = 1000;
    int killHolders = 0;
    int rounds = 50;
    int rows = 10000;
    std::string dir;
};

// Rows of the log at the start that the program did not write: what copies of the original and
// older versions left, and lines that are no entries. They must stay byte for byte.
const char* const kOddRows[] = {
    "1500000000000,2017-07-14,02:40:00,0000-00000001,l\xE4mpchen,Old,1,Ann",
    "1500000001000,2017-07-14,02:40:01,0000-00000002,red, blue,Old,2,Bob",
    "1500000002000,2017-07-14,02:40:02,0000-00000003,\"start of a quote,Old,3,Cy",
    "1500000003000,2017-07-14,02:40:03,0000-00000004,middle,Old,4,Dee",
    "1500000004000,2017-07-14,02:40:04,0000-00000005,end of a quote\",Old,5,Eve",
    "1500000005000,2017-07-14,02:40:05,0000-00000006,\"quoted\",Old,6,Fay",
    "1500000006000,2017-07-14,02:40:06,0000-00000007,\"say \"\"hi\"\" there\",Old,7,Gus",
    "a line without separator",
    "1500000007000,2017-07-14,02:40:07,0000-00000008,twice,Old,8,Hal",
    "1500000007000,2017-07-14,02:40:07,0000-00000008,twice,Old,8,Hal",
};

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

std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes)
    {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

std::string Unhex(const std::string& hex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// Every row of the bytes as it stands, in order, as the program splits them.
std::vector<std::string> RowsOf(const std::string& bytes)
{
    std::vector<std::string> rows;
    kvCsvReader reader(bytes, 0);
    while (reader.Next())
        rows.emplace_back(reader.Raw());
    return rows;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool IsHeaderRow(const std::string& row)
{
    return row + "\n" == kvNotesLog::HeaderLine;
}

// The entry that copy c of generation g keeps as its k-th; some values need quotes.
kvEntry* EntryOf(int copy, int generation, int k)
{
    std::string message =
        "copy " + std::to_string(copy) + "." + std::to_string(generation) + " entry " + std::to_string(k);
    if (k % 7 == 0)
        message += ", with \"quotes\"";
    if (k % 11 == 0)
        message += "\nand a second line";
    if (k % 13 == 0)
        message = "\"" + message;
    auto* entry = new kvEntry;
    entry->m_Timestamp.SetValue(wxString::Format("%lld", 1700000000000LL + 1000LL * k));
    entry->m_Date.SetValue("2023-11-14");
    entry->m_Time.SetValue("22:13:20");
    entry->m_UID.SetValue(wxString::Format("%04X-%08X", copy, generation * 100000 + k));
    entry->m_Message.SetValue(wxString::FromUTF8(message));
    entry->m_Show.SetValue("Stress");
    entry->m_FixtureID.SetValue(wxString::Format("%d", k));
    entry->m_User.SetValue(wxString::Format("c%d", copy));
    return entry;
}

std::string RowOf(const kvEntry& entry)
{
    std::string row;
    entry.AppendCSVRow(row);
    row.pop_back();
    return row;
}

// Lines written straight to the file, so that a kill loses none that was written.
class Journal
{
public:
    explicit Journal(const std::string& path)
        : m_Fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644))
    {
    }
    ~Journal() { ::close(m_Fd); }
    void Kept(const std::string& row) { Line("K " + Hex(row)); }
    void Removed(const std::string& row) { Line("R " + Hex(row)); }
    // Everything journaled before stands in the log.
    void Confirmed() { Line("C"); }

private:
    void Line(const std::string& line)
    {
        const std::string text = line + "\n";
        if (::write(m_Fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            std::abort();
    }
    int m_Fd;
};

// One running copy of the program for the stress run.
class Worker
{
public:
    Worker(const Options& options, int copy, int generation)
        : m_Options(options), m_Copy(copy), m_Generation(generation),
          m_Journal(options.dir + "/journal-" + std::to_string(copy) + "-" + std::to_string(generation)),
          m_Random(1234 + copy * 100 + generation), m_Log(LogPathIn(options.dir))
    {
    }

    int Run()
    {
        HeadlessCopy copy(m_Log);
        copy.log.SetLockAbandonAfter(std::chrono::milliseconds(m_Options.abandonMs));
        copy.log.OpenLastFile();
        LearnRows(copy);
        for (int k = 1; k <= m_Options.entries;)
        {
            for (int batch = 1 + m_Random() % 3; batch > 0 && k <= m_Options.entries; --batch, ++k)
            {
                kvEntry* entry = EntryOf(m_Copy, m_Generation, k);
                m_RowOf[entry] = RowOf(*entry);
                m_Journal.Kept(m_RowOf[entry]);
                copy.log.KeepEntry(entry);
            }
            if (m_Random() % 4 == 0)
                RemoveASelection(copy);
            if (m_Random() % 25 == 0 && copy.log.ClearEntries())
            {
                // Read afresh, as Open does: now it lists what the other copies wrote.
                copy.log.LoadLogFile(wxString::FromUTF8(m_Log), false);
                LearnRows(copy);
            }
            if (copy.log.FlushPendingEntries())
                m_Journal.Confirmed();
            ::usleep(m_Options.tickMs * 1000);
        }
        // Another copy stopped while it holds the lock keeps it that long at most.
        for (int attempt = 0; !copy.log.Close(std::chrono::seconds(10)); ++attempt)
            if (attempt == 5)
                return 1;
        m_Journal.Confirmed();
        return 0;
    }

private:
    // The rows of the entries just read: the file is read once more beside the pool, and an
    // entry whose row changed in between is not removed by this copy.
    void LearnRows(HeadlessCopy& copy)
    {
        std::unordered_map<uint64_t, std::string> byHash;
        for (const std::string& row : RowsOf(ReadAll(m_Log)))
            byHash[kvEntry::RowHashOf(row)] = row;
        m_RowOf.clear();
        for (qbObjectWithProperties* object : *copy.pool.GetList())
        {
            auto* entry = static_cast<kvEntry*>(object);
            const auto found = byHash.find(entry->GetRowHash());
            if (found != byHash.end())
                m_RowOf[entry] = found->second;
        }
    }

    // As the list's Remove does: one bulk change of the pool.
    void RemoveASelection(HeadlessCopy& copy)
    {
        std::vector<kvEntry*> known;
        for (qbObjectWithProperties* object : *copy.pool.GetList())
            if (m_RowOf.count(static_cast<kvEntry*>(object)))
                known.push_back(static_cast<kvEntry*>(object));
        std::shuffle(known.begin(), known.end(), m_Random);
        known.resize(std::min<size_t>(known.size(), 1 + m_Random() % 4));
        for (kvEntry* entry : known)
            m_Journal.Removed(m_RowOf[entry]);
        copy.pool.BeginUpdate();
        for (kvEntry* entry : known)
        {
            m_RowOf.erase(entry);
            copy.pool.Remove(entry, true, true, true);
        }
        copy.pool.EndUpdate();
    }

    const Options& m_Options;
    int m_Copy;
    int m_Generation;
    Journal m_Journal;
    std::mt19937 m_Random;
    std::string m_Log;
    std::map<const kvEntry*, std::string> m_RowOf;
};

pid_t StartWorker(const Options& options, int copy, int generation)
{
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    UseOwnHome(options.dir, "home-" + std::to_string(copy) + "-" + std::to_string(generation));
    if (options.hosts > 1)
    {
        const std::string host = "stress-host-" + std::to_string(copy % options.hosts);
        if (::unshare(CLONE_NEWUTS) != 0 || ::sethostname(host.c_str(), host.size()) != 0)
        {
            std::printf("FAIL: --hosts needs root\n");
            ::_exit(2);
        }
    }
    ::_exit(Worker(options, copy, generation).Run());
}

bool Fail(const std::string& problem)
{
    std::printf("FAIL: %s\n", problem.c_str());
    return false;
}

std::string Shown(const std::string& row)
{
    std::string shown;
    for (char c : row)
        shown += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c);
    return shown.size() > 100 ? shown.substr(0, 100) + "..." : shown;
}

// What the journals say of one row: counts that are sure, and counts that may or may not have
// happened (done by a killed copy after its last confirmation).
struct Counts
{
    int initial = 0;
    int kept = 0;
    int keptMaybe = 0;
    int removed = 0;
    int removedMaybe = 0;
};

void ReadJournal(const std::string& path, std::map<std::string, Counts>& counts)
{
    std::vector<std::pair<char, std::string>> open;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
    {
        if (line == "C")
        {
            for (const auto& [kind, row] : open)
                ++(kind == 'K' ? counts[row].kept : counts[row].removed);
            open.clear();
        }
        else if (line.size() > 2)
            open.emplace_back(line[0], Unhex(line.substr(2)));
    }
    for (const auto& [kind, row] : open)
        ++(kind == 'K' ? counts[row].keptMaybe : counts[row].removedMaybe);
}

struct Tally
{
    size_t rows = 0;
    int kept = 0;
    int removed = 0;
    int maybe = 0;
    int leftovers = 0;
};

bool CheckStress(const Options& options, const std::vector<std::string>& initialRows, Tally& tally)
{
    const std::string bytes = ReadAll(LogPathIn(options.dir));
    std::vector<std::string> rows = RowsOf(bytes);
    bool ok = true;
    if (rows.empty() || !IsHeaderRow(rows.front()))
        ok = Fail("the log does not start with its header");
    if (!bytes.empty() && bytes.back() != '\n')
        ok = Fail("the log ends inside a row");
    std::map<std::string, int> seen;
    for (const std::string& row : rows)
        if (!IsHeaderRow(row))
            ++seen[row];
    tally.rows = rows.size();

    std::map<std::string, Counts> counts;
    for (const std::string& row : initialRows)
        if (!IsHeaderRow(row))
            ++counts[row].initial;
    for (const auto& item : fs::directory_iterator(options.dir))
        if (item.path().filename().string().rfind("journal-", 0) == 0)
            ReadJournal(item.path().string(), counts);
    for (const auto& [row, c] : counts)
    {
        tally.kept += c.kept;
        tally.removed += c.removed;
        tally.maybe += c.keptMaybe + c.removedMaybe;
        const int low = std::max(0, c.initial + c.kept - c.removed - c.removedMaybe);
        const int high = std::max(0, c.initial + c.kept + c.keptMaybe - c.removed);
        const int count = seen.count(row) ? seen[row] : 0;
        if (count < low)
            ok = Fail("lost (" + std::to_string(count) + " of at least " + std::to_string(low) +
                      "): " + Shown(row));
        else if (count > high)
            ok = Fail((c.removed ? "brought back or doubled (" : "doubled (") + std::to_string(count) +
                      " of at most " + std::to_string(high) + "): " + Shown(row));
    }
    for (const auto& [row, count] : seen)
        if (!counts.count(row))
            ok = Fail("a row that nobody wrote (changed or cut): " + Shown(row));
    return ok;
}

// The copy that holds the lock now, by the process id its lock file names; 0 when none is named.
pid_t LockHolder(const std::string& dir)
{
    const std::string contents = ReadAll(dir + "/" + kvNotesLog::LockFileName);
    const size_t at = contents.find(" process ");
    return at == std::string::npos ? 0 : static_cast<pid_t>(std::atol(contents.c_str() + at + 9));
}

// A running copy to kill: the lock's holder when the kills aim at it and one is caught holding
// it within a while, otherwise any.
std::map<pid_t, std::pair<int, int>>::iterator PickVictim(const Options& options,
                                                          std::map<pid_t, std::pair<int, int>>& running,
                                                          std::mt19937& random)
{
    for (int look = 0; options.killHolders && look < 2000; ++look)
    {
        const auto holder = running.find(LockHolder(options.dir));
        if (holder != running.end())
            return holder;
        ::usleep(100);
    }
    auto victim = running.begin();
    std::advance(victim, random() % running.size());
    return victim;
}

// A killed copy leaves its temporary file, and perhaps the lock; a person would remove them.
int RemoveLeftovers(const std::string& dir)
{
    int removed = 0;
    for (const auto& item : fs::directory_iterator(dir))
    {
        const std::string name = item.path().filename().string();
        if (name == kvNotesLog::LockFileName || name.find(".tmp-") != std::string::npos ||
            name.find(".abandoned.") != std::string::npos)
        {
            fs::remove(item.path());
            ++removed;
        }
    }
    return removed;
}

void WriteInitialLog(const Options& options, std::vector<std::string>& rows)
{
    std::string bytes = kvNotesLog::HeaderLine;
    for (int i = 0; i < 50; ++i)
    {
        std::unique_ptr<kvEntry> entry(EntryOf(99, 0, i + 1));
        bytes += RowOf(*entry) + "\n";
    }
    for (const char* row : kOddRows)
        bytes += std::string(row) + "\n";
    std::ofstream(LogPathIn(options.dir), std::ios::binary) << bytes;
    rows = RowsOf(bytes);
}

int RunStress(const Options& options)
{
    std::printf("stress: %d copies x %d entries, tick %d ms, %d kills%s, %d stops of up to %d ms, %d host(s), "
                "in %s\n",
                options.processes, options.entries, options.tickMs, options.kills,
                options.killHolders ? " of the lock's holder" : "", options.stops, options.stopMs, options.hosts,
                options.dir.c_str());
    std::vector<std::string> initialRows;
    WriteInitialLog(options, initialRows);
    const auto start = Clock::now();
    std::map<pid_t, std::pair<int, int>> running; // pid -> copy, generation
    for (int c = 0; c < options.processes; ++c)
        running[StartWorker(options, c, 0)] = {c, 0};

    std::mt19937 random(42);
    int kills = 0;
    int stops = 0;
    bool ok = true;
    while (!running.empty())
    {
        ::usleep(20000 + random() % 200000);
        int status = 0;
        for (pid_t done; (done = ::waitpid(-1, &status, WNOHANG)) > 0;)
        {
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                ok = Fail("a copy ended with status " + std::to_string(status));
            running.erase(done);
        }
        if (running.empty())
            break;
        auto victim = running.begin();
        std::advance(victim, random() % running.size());
        if (kills < options.kills && random() % 3 == 0)
        {
            victim = PickVictim(options, running, random);
            ++kills;
            ::kill(victim->first, SIGKILL);
            ::waitpid(victim->first, nullptr, 0);
            const auto [copy, generation] = victim->second;
            running.erase(victim);
            running[StartWorker(options, copy, generation + 1)] = {copy, generation + 1};
        }
        else if (stops < options.stops && random() % 3 == 0)
        {
            ++stops;
            ::kill(victim->first, SIGSTOP);
            ::usleep((1 + random() % options.stopMs) * 1000);
            ::kill(victim->first, SIGCONT);
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    Tally tally;
    tally.leftovers = RemoveLeftovers(options.dir);
    ok = CheckStress(options, initialRows, tally) && ok;
    std::printf(
        "%s after %.1f s: %zu rows in the log; %d rows kept and %d removed for sure, %d maybe (by killed "
        "copies); %d kills, %d stops; %d leftover files of killed copies\n",
        ok ? "OK" : "FAILED", seconds, tally.rows, tally.kept, tally.removed, tally.maybe, kills, stops,
        tally.leftovers);
    return ok ? 0 : 1;
}

// Removes the toggled row and keeps it again, over and over: a rewrite, then an append.
[[noreturn]] void RunToggler(const Options& options, const std::string& toggled)
{
    UseOwnHome(options.dir, "home-toggler");
    HeadlessCopy copy(LogPathIn(options.dir));
    copy.log.OpenLastFile();
    for (;;)
    {
        qbObjectWithProperties* found = nullptr;
        for (qbObjectWithProperties* object : *copy.pool.GetList())
            if (RowOf(*static_cast<kvEntry*>(object)) == toggled)
                found = object;
        if (found)
            copy.pool.Remove(found, true, true, true);
        else
        {
            kvEntry* entry = new kvEntry;
            entry->FromCSVLine(wxString::FromUTF8(toggled));
            copy.log.KeepEntry(entry);
        }
        copy.log.FlushPendingEntries();
    }
}

bool HasTemporaryFile(const std::string& dir)
{
    for (const auto& item : fs::directory_iterator(dir))
        if (item.path().filename().string().find(".tmp-") != std::string::npos)
            return true;
    return false;
}

int RunCrash(const Options& options)
{
    std::printf("crash: %d rounds of SIGKILL during rewrites of a %d-row log, in %s\n", options.rounds,
                options.rows, options.dir.c_str());
    std::multiset<std::string> expected;
    std::string toggled;
    {
        std::string bytes = kvNotesLog::HeaderLine;
        for (int k = 1; k <= options.rows; ++k)
        {
            std::unique_ptr<kvEntry> entry(EntryOf(0, 0, k));
            const std::string row = RowOf(*entry);
            toggled = k == 1 ? row : toggled;
            expected.insert(row);
            bytes += row + "\n";
        }
        std::ofstream(LogPathIn(options.dir), std::ios::binary) << bytes;
    }
    expected.erase(toggled);
    std::mt19937 random(42);
    int withoutToggled = 0;
    int killedInRewrite = 0;
    for (int round = 0; round < options.rounds; ++round)
    {
        const pid_t child = ::fork();
        if (child == 0)
            RunToggler(options, toggled);
        // Aim at a rewrite: wait for its temporary file, then kill at some moment of it.
        const auto giveUp = Clock::now() + std::chrono::seconds(5);
        while (!HasTemporaryFile(options.dir) && Clock::now() < giveUp)
            ::usleep(200);
        ::usleep(random() % 3000);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        const std::string bytes = ReadAll(LogPathIn(options.dir));
        std::multiset<std::string> rows;
        for (const std::string& row : RowsOf(bytes))
            if (!IsHeaderRow(row))
                rows.insert(row);
        const size_t toggles = rows.count(toggled);
        rows.erase(toggled);
        if (rows != expected || toggles > 1 || bytes.empty() || bytes.back() != '\n')
            return Fail("round " + std::to_string(round) + ": " + std::to_string(rows.size() + toggles) +
                        " rows, neither the old log nor the new one"),
                   1;
        withoutToggled += toggles == 0;
        for (const auto& item : fs::directory_iterator(options.dir))
            if (item.path().filename().string().find(".tmp-") != std::string::npos)
                ++killedInRewrite;
        RemoveLeftovers(options.dir);
    }
    std::printf("OK: the log was whole after every kill (%d times without the toggled row); %d kills "
                "came during a rewrite\n",
                withoutToggled, killedInRewrite);
    return 0;
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    const std::map<std::string, int*> numbers = {
        {"--processes", &options.processes}, {"--entries", &options.entries},
        {"--tick-ms", &options.tickMs},      {"--kills", &options.kills},
        {"--stops", &options.stops},         {"--stop-ms", &options.stopMs},
        {"--hosts", &options.hosts},         {"--abandon-ms", &options.abandonMs},
        {"--rounds", &options.rounds},       {"--rows", &options.rows},
        {"--kill-holders", &options.killHolders},
    };
    for (int i = 2; i + 1 < argc; i += 2)
    {
        const std::string name = argv[i];
        if (name == "--dir")
            options.dir = argv[i + 1];
        else if (numbers.count(name))
            *numbers.at(name) = std::atoi(argv[i + 1]);
        else
            return false;
    }
    return (argc % 2) == 0 && options.processes > 0 && options.entries > 0 && options.rows > 0 &&
           options.hosts > 0 && options.stopMs > 0;
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    const std::string mode = argc > 1 ? argv[1] : "";
    if ((mode != "stress" && mode != "crash") || !ParseOptions(argc, argv, options))
    {
        std::fprintf(
            stderr,
            "usage: %s stress|crash [--processes N] [--entries M] [--tick-ms T] [--kills K] [--stops S] "
            "[--stop-ms P] [--hosts H] [--abandon-ms A] [--kill-holders 0|1] [--rounds K] [--rows R] "
            "[--dir D]\n",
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
