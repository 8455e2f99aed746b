/*
 * Keeps one copy's notes log file in step with the entry pool. New entries go to the pool and to
 * m_pendingEntries, and FlushPendingEntries appends them under the lock file. Rewrite writes the
 * whole pool through kvFileReplacer, after first taking in rows that other copies appended, which
 * it finds by comparing row hashes against m_knownRows. m_knownRowsValid says whether those hashes
 * cover the current log, and m_rewriteDue marks a rewrite that was put off because the lock was
 * held. Removal notifications from the pool forget pending entries and, except while ClearEntries
 * is emptying the pool, rewrite the log.
 */
#include "NotesLog.h"

#include "CsvReader.h"
#include "Entry.h"
#include "FileReplacer.h"
#include "NotesLogDialogs.h"
#include "SortedPool.h"
#include "Trace.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

const char* const kvNotesLog::DefaultFileName = "FixtureNotesLog.csv";
const char* const kvNotesLog::LockFileName = "FixtureNotesLog.lck";
const char* const kvNotesLog::HeaderLine =
    "EPOCH Time,ISO Date,ISO Time,UID,Note,Showname,Fixture ID,Username\n";

namespace
{
// Only the first five columns identify the header, so a header with other trailing columns is
// still skipped.
const std::string_view kHeaderStart = "EPOCH Time,ISO Date,ISO Time,UID,Note,";
// Rewrite passes its buffer to the replacer each time it reaches 1048576 bytes, which bounds the
// memory a large pool needs.
const size_t kWriteChunk = 1 << 20;

// A row of the file that holds an entry: not the header, and with at least one separator.
bool IsEntryRow(const kvCsvReader& reader)
{
    // A blank line parses as one empty field and is skipped here.
    return reader.FieldCount() >= 2 && reader.Raw().substr(0, kHeaderStart.size()) != kHeaderStart;
}

uint64_t RowHash(std::string_view row)
{
    return std::hash<std::string_view>()(row);
}

// Appends the entry's row to the bytes, and the row's hash to the hashes.
void AppendRow(const kvEntry& entry, std::string& bytes, std::vector<uint64_t>& hashes)
{
    const size_t start = bytes.size();
    entry.AppendCSVRow(bytes);
    // The row's last byte, its line end, is left out so that the hash matches the one Raw gives
    // when the same row is read back.
    hashes.push_back(RowHash(std::string_view(bytes).substr(start, bytes.size() - start - 1)));
}

// What IsDuplicate compares, as one hash.
uint64_t DuplicateKey(const qbObjectWithProperties* entry)
{
    const wxString key =
        entry->GetPropertyValue("GenericTimestamp") + '\n' + entry->GetPropertyValue("GenericUID");
    // The "\n" keeps timestamp "1" with UID "23" apart from "12" with "3". A hash match is only a
    // prefilter; FindImportedEntry still compares the text.
    return std::hash<std::wstring_view>()(std::wstring_view(key.wc_str(), key.length()));
}

// A file cut off by a copy that died while appending ends without a line end; the next row
// must not be glued to that piece.
bool EndsInsideLine(int fd, off_t size)
{
    char last = '\n';
    // pread does not move the append position. An empty file, or a failed read such as on a
    // write-only descriptor, gives false and so no separating line end. A file ending in ",x"
    // gives true.
    return size > 0 && ::pread(fd, &last, 1, size - 1) == 1 && last != '\n' && last != '\r';
}
} // namespace

void kvNotesLog::RowHashes::Add(uint64_t hash)
{
    m_Hashes.push_back(hash);
}

bool kvNotesLog::RowHashes::Contains(uint64_t hash)
{
    // m_Sorted holds the count at the last sort. Any Add since then makes the two differ, which
    // forces a re-sort and dedupe; lookups with no Add in between cost only a binary search.
    if (m_Sorted != m_Hashes.size())
    {
        std::sort(m_Hashes.begin(), m_Hashes.end());
        m_Hashes.erase(std::unique(m_Hashes.begin(), m_Hashes.end()), m_Hashes.end());
        m_Sorted = m_Hashes.size();
    }
    return std::binary_search(m_Hashes.begin(), m_Hashes.end(), hash);
}

void kvNotesLog::RowHashes::Clear()
{
    m_Hashes.clear();
    // Hands back the memory that a large log's hashes held.
    m_Hashes.shrink_to_fit();
    m_Sorted = 0;
}

kvNotesLog::kvNotesLog(qbSortedPool& pool, kvNotesLogDialogs& dialogs)
    : m_pool(pool), m_dialogs(dialogs), m_config(new wxFileConfig("KelvraZib"))
{
    Bind(qbEVT_POOL, &kvNotesLog::OnEntryPoolEvent, this);
}

kvNotesLog::~kvNotesLog() = default;

void kvNotesLog::SetLockTimes(kvLockFile::Clock::duration abandonAfter, kvLockFile::Clock::duration wait)
{
    m_lock.SetAbandonAfter(abandonAfter);
    m_lockWait = wait;
}

void kvNotesLog::SetLogFile(const wxString& path, bool rowsKnown)
{
    // Selecting the same path again keeps both the known rows and any rewrite that is due.
    if (path == m_logFile)
        return;
    m_logFile = path;
    m_knownRows.Clear();
    // With rowsKnown false, a Rewrite made before the log is read overwrites the file's rows
    // instead of taking them in.
    m_knownRowsValid = rowsKnown;
    m_rewriteDue = false;
}

wxString kvNotesLog::LockPath(const wxString& logPath) const
{
    // The lock has a fixed name beside the log, so every log in one folder shares one lock file.
    return wxFileName(logPath).GetPath(wxPATH_GET_SEPARATOR) + LockFileName;
}

void kvNotesLog::RememberRow(std::string_view row)
{
    m_knownRows.Add(RowHash(row));
}

void kvNotesLog::RememberEntry(const qbObjectWithProperties* entry)
{
    const kvEntry* known = dynamic_cast<const kvEntry*>(entry);
    if (!known)
        return;
    std::string row;
    known->AppendCSVRow(row);
    // A removed entry's row is remembered so that a later rewrite does not bring it back from the
    // file as foreign.
    RememberRow(std::string_view(row).substr(0, row.size() - 1));
}

void kvNotesLog::OpenLastFile()
{
    SetLogFile(m_config->Read("LastFile", wxString()), true);
    if (!m_logFile.empty() && wxFileExists(m_logFile))
        LoadLogFile(m_logFile, false);
    else
        SelectLogLocation();
}

bool kvNotesLog::KeepEntry(kvEntry* entry)
{
    // The entry joins the pending list only when the pool took it.
    if (!m_pool.qbPool::Add(entry, true, false))
        return false;
    m_pendingEntries.Append(entry);
    return true;
}

void kvNotesLog::LoadLogFile(const wxString& path, bool import)
{
    kvCsvReader reader;
    // A failed open is only logged; the loop then finds whatever rows were read, if any.
    if (!reader.Open(path))
        wxLogSysError(_("can't open file '%s'"), path);
    const bool readingCurrentLog = !import && path == m_logFile;
    // Reading the current log makes m_knownRows cover it, since every entry row's raw hash is
    // remembered below.
    if (readingCurrentLog)
        m_knownRowsValid = true;
    // A row whose key no entry has is not found by FindImportedEntry either, so the walk is
    // needed only for the others: importing many new rows stays linear.
    std::unordered_set<uint64_t> poolKeys;
    if (import)
    {
        poolKeys.reserve(m_pool.GetList()->GetCount());
        for (auto node = m_pool.GetList()->GetFirst(); node; node = node->GetNext())
            poolKeys.insert(DuplicateKey(node->GetData()));
    }
    m_pool.BeginUpdate();
    qbObjectWithPropertiesPool::compatibility_iterator position;
    bool first = true;
    while (reader.Next())
    {
        if (!IsEntryRow(reader))
            continue;
        kvEntry* entry = new kvEntry;
        entry->FromCSVRow(reader);
        if (import)
        {
            const uint64_t key = DuplicateKey(entry);
            // The count check runs first, so FindImportedEntry searches only for keys already
            // seen. position carries the last match forward, so the next search resumes there
            // instead of at the list's start.
            const bool found = poolKeys.count(key) && FindImportedEntry(entry, position, first);
            first = false;
            if (found)
            {
                delete entry;
                continue;
            }
            // A later row of the same file with this key is then searched for, and found among the
            // entries just added.
            poolKeys.insert(key);
        }
        m_pool.Add(entry, true, false);
        if (import)
            m_pendingEntries.Append(entry);
        else if (readingCurrentLog)
            RememberRow(reader.Raw());
    }
    m_pool.EndUpdate();
}

bool kvNotesLog::FindImportedEntry(kvEntry* entry,
                                   qbObjectWithPropertiesPool::compatibility_iterator& position, bool first)
{
    qbObjectWithPropertiesPool::compatibility_iterator node = position;
    // With first the search starts at the list's start; otherwise it resumes at the last match,
    // which it checks again.
    if (first)
        node = m_pool.GetList()->GetFirst();
    for (; node; node = node->GetNext())
    {
        if (IsDuplicate(entry, node->GetData()))
        {
            position = node;
            return true;
        }
    }
    return false;
}

bool kvNotesLog::IsDuplicate(const qbObjectWithProperties* a, const qbObjectWithProperties* b)
{
    // A null on either side is never a duplicate, so RemoveDuplicates keeps its first entry.
    return a && b && a->GetPropertyValue("GenericTimestamp") == b->GetPropertyValue("GenericTimestamp") &&
           a->GetPropertyValue("GenericUID") == b->GetPropertyValue("GenericUID");
}

bool kvNotesLog::WriteLogFile(const wxString& path)
{
    return Rewrite(path, m_lockWait);
}

void kvNotesLog::TakeInForeignRows(const wxString& path)
{
    kvCsvReader reader;
    if (!reader.Open(path))
        return;
    std::vector<kvEntry*> foreign;
    std::unordered_set<uint64_t> taken;
    while (reader.Next())
    {
        if (!IsEntryRow(reader))
            continue;
        const uint64_t hash = RowHash(reader.Raw());
        // Rows this copy knows are skipped, and so are repeats within the file, because insert
        // fails for a hash already taken.
        if (m_knownRows.Contains(hash) || !taken.insert(hash).second)
            continue;
        foreign.push_back(new kvEntry);
        foreign.back()->FromCSVRow(reader);
    }
    // The hashes are added only after the loop; adding them during it would force a re-sort on
    // every Contains.
    for (uint64_t hash : taken)
        m_knownRows.Add(hash);
    if (foreign.empty())
        return;
    m_pool.BeginUpdate();
    for (kvEntry* entry : foreign)
        m_pool.Add(entry, true, false);
    m_pool.EndUpdate();
}

bool kvNotesLog::Rewrite(const wxString& path, kvLockFile::Clock::duration wait)
{
    // A rewrite to any other path leaves the current log's state alone.
    const bool currentLog = path == m_logFile && !path.empty();
    // m_rewriteDue is cleared before the attempt and set again only when the lock turns out to be
    // held.
    if (currentLog)
        m_rewriteDue = false;
    if (path.empty() || !m_lock.AcquireWithin(LockPath(path), wait))
    {
        // A lock that stays taken only delays the rewrite of the current log to a later tick;
        // a log that cannot be written at all is not tried again every second.
        if (currentLog && m_lock.LastAttemptFoundLock())
        {
            m_rewriteDue = true;
            return false;
        }
        PrintTrace("Could not open file..\n");
        return false;
    }
    // Without valid known rows, every row in the file would look foreign.
    if (currentLog && m_knownRowsValid)
        TakeInForeignRows(path);

    kvFileReplacer file;
    bool written = file.Begin(path);
    std::string bytes = HeaderLine;
    std::vector<uint64_t> rows;
    // The loop stops at the first failed write, and the rows taken in just above are written too.
    for (auto node = m_pool.GetList()->GetFirst(); node && written; node = node->GetNext())
    {
        if (const kvEntry* entry = dynamic_cast<const kvEntry*>(node->GetData()))
            AppendRow(*entry, bytes, rows);
        if (bytes.size() >= kWriteChunk)
        {
            written = file.Write(bytes);
            bytes.clear();
        }
    }
    // Commit runs only after every write succeeded; otherwise the replacer's destructor removes
    // the temporary file.
    written = written && file.Write(bytes) && file.Commit();
    // The lock is held from the take-in until after the rename, so no copy can append to the old
    // file in between, where the rows would be lost.
    m_lock.Release();
    if (!written)
    {
        PrintTrace("Could not open file..\n");
        return false;
    }
    if (currentLog)
    {
        // Duplicates added here collapse at the next Contains.
        for (uint64_t row : rows)
            m_knownRows.Add(row);
        m_knownRowsValid = true;
        // Every pending entry stands in the pool and has just been written.
        m_pendingEntries.Clear();
    }
    m_config->Write("LastFile", path);
    return true;
}

bool kvNotesLog::AppendPendingEntries()
{
    // Read access lets the append look at the last byte; a write-only log is appended all the same.
    int fd = ::open(m_logFile.utf8_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    // Without read access the log is opened write-only; the pread in EndsInsideLine then fails and
    // adds no line end.
    if (fd < 0 && errno == EACCES)
        fd = ::open(m_logFile.utf8_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    struct stat st;
    const off_t size = ::fstat(fd, &st) == 0 ? st.st_size : 0;
    // For a file ending in ",x", the bytes start with "\n".
    std::string bytes = EndsInsideLine(fd, size) ? "\n" : "";
    std::vector<uint64_t> rows;
    for (auto node = m_pendingEntries.GetFirst(); node; node = node->GetNext())
        AppendRow(*static_cast<const kvEntry*>(node->GetData()), bytes, rows);
    // A write that fails part-way is taken back, so the entries stay pending and are never
    // written twice.
    const bool written = kvFileReplacer::WriteAll(fd, bytes);
    // Truncating back to the size the file had before the append removes a partial row.
    if (!written && ::ftruncate(fd, size) != 0)
        PrintTrace("Could not take back a failed append\n");
    ::close(fd);
    if (!written)
        return false;
    m_pendingEntries.Clear();
    for (uint64_t row : rows)
        m_knownRows.Add(row);
    return true;
}

bool kvNotesLog::FlushPendingEntries(kvLockFile::Clock::duration wait)
{
    // A rewrite writes the pending entries too, and it succeeds only when nothing is left pending.
    if (m_rewriteDue)
        return Rewrite(m_logFile, wait) && m_pendingEntries.IsEmpty();
    if (m_pendingEntries.IsEmpty())
        return true;
    // With the timer's zero wait this is a single attempt.
    if (!m_lock.AcquireWithin(LockPath(m_logFile), wait))
        return false;
    const bool appended = AppendPendingEntries();
    m_lock.Release();
    return appended;
}

bool kvNotesLog::LockLogFile(bool acquire)
{
    return acquire ? m_lock.Acquire(LockPath(m_logFile)) : m_lock.Release();
}

void kvNotesLog::SelectLogLocation()
{
    wxString folder;
    if (!m_dialogs.SelectLogFolder(folder))
        return;
    const wxString path = folder + wxFILE_SEP_PATH + DefaultFileName;
    std::printf("%s\n", static_cast<const char*>(path.utf8_str()));
    std::fflush(stdout);
    // An existing file is left alone: it neither becomes the log nor changes "LastFile".
    if (wxFileExists(path))
        return;
    SetLogFile(path, true);
    // Without O_TRUNC, this only creates the file empty.
    const int fd = ::open(path.utf8_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0)
        ::close(fd);
    m_config->Write("LastFile", path);
}

bool kvNotesLog::SaveLogFile(const wxString& path)
{
    wxString chosen = path;
    if (chosen.empty() && !m_dialogs.SelectSavePath(chosen))
        return false;
    // Rows of a file that only now becomes the log were never this copy's: they are replaced.
    SetLogFile(chosen, false);
    return WriteLogFile(m_logFile);
}

bool kvNotesLog::ClearEntries()
{
    if (!FlushPendingEntries(m_lockWait))
    {
        PrintTrace("Pending entries could not be appended; the entries stay\n");
        return false;
    }
    m_pool.DeselectAll(true);
    for (auto node = m_pool.GetList()->GetFirst(); node; node = node->GetNext())
        node->GetData()->RemoveAllReferences();
    // m_clearing keeps OnEntryPoolEvent from rewriting the log on qbPOOL_CLEARED, so clearing
    // leaves the file's rows in place.
    m_clearing = true;
    m_pool.BeginUpdate();
    m_pool.Clear(true, true, true);
    m_pool.EndUpdate();
    m_clearing = false;
    m_knownRows.Clear();
    return true;
}

void kvNotesLog::ForgetPending(const std::unordered_set<const qbObjectWithProperties*>& gone)
{
    for (auto node = m_pendingEntries.GetFirst(); node;)
    {
        // next is read before DeleteNode frees node.
        auto next = node->GetNext();
        if (gone.count(node->GetData()))
            m_pendingEntries.DeleteNode(node);
        node = next;
    }
}

bool kvNotesLog::RemoveDuplicates()
{
    std::vector<qbObjectWithProperties*> dropped;
    const qbObjectWithProperties* lastKept = nullptr;
    // Only an entry equal to the last kept one is dropped, so for A, A, B, A only the second A
    // goes.
    for (auto node = m_pool.GetList()->GetFirst(); node; node = node->GetNext())
    {
        qbObjectWithProperties* entry = node->GetData();
        if (IsDuplicate(entry, lastKept))
            dropped.push_back(entry);
        else
            lastKept = entry;
    }
    for (qbObjectWithProperties* entry : dropped)
        m_pool.qbPool::Remove(entry, false, true, false);
    ForgetPending(std::unordered_set<const qbObjectWithProperties*>(dropped.begin(), dropped.end()));
    for (qbObjectWithProperties* entry : dropped)
    {
        // The entry is remembered before it is deleted, because RememberEntry reads its
        // properties.
        RememberEntry(entry);
        delete entry;
    }
    return !dropped.empty();
}

void kvNotesLog::OnNew(wxCommandEvent&)
{
    SelectLogLocation();
}

void kvNotesLog::OnOpen(wxCommandEvent&)
{
    if (!m_pool.GetList()->IsEmpty())
    {
        const int answer = m_dialogs.AskSaveChanges();
        if (answer == wxCANCEL || (answer == wxYES && !SaveLogFile(m_logFile)))
            return;
    }
    // ClearEntries flushes the pending entries first; when that fails, Open stops with the pool
    // unchanged.
    if (!ClearEntries())
        return;
    wxString path;
    if (m_dialogs.SelectOpenPath(path))
    {
        SetLogFile(path, true);
        LoadLogFile(m_logFile, false);
    }
    else if (!m_logFile.empty() && wxFileExists(m_logFile))
    {
        // The pool matches the current log again, so a later rewrite keeps all its rows.
        LoadLogFile(m_logFile, false);
    }
    // "LastFile" is written even when no new path was chosen.
    m_config->Write("LastFile", m_logFile);
}

void kvNotesLog::OnSave(wxCommandEvent&)
{
    SaveLogFile(m_logFile);
}

void kvNotesLog::OnSaveAs(wxCommandEvent&)
{
    SaveLogFile(wxString());
}

void kvNotesLog::OnImportData(wxCommandEvent&)
{
    wxString path;
    if (m_dialogs.SelectOpenPath(path))
        LoadLogFile(path, true);
}

void kvNotesLog::OnEntryPoolEvent(wxCommandEvent& event)
{
    const int code = event.GetInt();
    if (code == qbPOOL_OBJECT_REMOVED)
    {
        const auto* entry = static_cast<const qbObjectWithProperties*>(event.GetClientData());
        ForgetPending({entry});
        RememberEntry(entry);
    }
    else if (code == qbPOOL_CLEARED)
    {
        m_pendingEntries.Clear();
    }
    // Every other code is ignored here.
    if ((code == qbPOOL_OBJECT_REMOVED || code == qbPOOL_CLEARED) && !m_clearing)
        WriteLogFile(m_logFile);
}
