#include "NotesLog.h"

#include "CsvReader.h"
#include "Entry.h"
#include "FileReplacer.h"
#include "NotesLogDialogs.h"
#include "RegularFile.h"
#include "SortedPool.h"
#include "Trace.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>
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
const std::string_view kHeaderStart = "EPOCH Time,ISO Date,ISO Time,UID,Note,";
const std::string_view kByteOrderMark = "\xEF\xBB\xBF";
const kvLockFile::Clock::duration kNoWait = kvLockFile::Clock::duration::zero();

bool IsHeader(std::string_view row)
{
    return row.substr(0, kHeaderStart.size()) == kHeaderStart;
}

// A row of the file that holds an entry: not the header, and with at least one separator.
bool IsEntryRow(const kvCsvReader& reader)
{
    return reader.FieldCount() >= 2 && !IsHeader(reader.Raw());
}

// Appends the entry's row to the bytes and returns the row's hash.
uint64_t AppendRow(const kvEntry& entry, std::string& bytes)
{
    const size_t start = bytes.size();
    entry.AppendCSVRow(bytes);
    return kvEntry::RowHashOf(std::string_view(bytes).substr(start, bytes.size() - start - 1));
}

// What IsDuplicate compares, as one hash.
uint64_t DuplicateKey(const qbObjectWithProperties* entry)
{
    const wxString key =
        entry->GetPropertyValue("GenericTimestamp") + '\n' + entry->GetPropertyValue("GenericUID");
    return std::hash<std::wstring_view>()(std::wstring_view(key.wc_str(), key.length()));
}

// A file cut off by a copy that died while appending ends without a line end; the next row
// must not be glued to that piece.
bool EndsInsideLine(int fd, off_t size)
{
    char last = '\n';
    return size > 0 && ::pread(fd, &last, 1, size - 1) == 1 && last != '\n' && last != '\r';
}

bool EndsInsideLine(const std::string& bytes)
{
    return !bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r';
}

wxString CannotWrite(const wxString& path, int error)
{
    return wxString::Format(_("The notes log \"%s\" cannot be written: %s.\nWhat is not written yet stays "
                              "here and is written as soon as the log takes it."),
                            path, kvRegularFile::Describe(error, path));
}

wxString LockKept(const wxString& lockPath)
{
    return wxString::Format(
        _("Another copy of Kelvra Zib has kept the lock file \"%s\" for a long time, so the "
          "notes log cannot be written.\nWhat is not written yet stays here and is written "
          "as soon as the lock is free."),
        lockPath);
}

wxString LockIsNoLock(const wxString& lockPath)
{
    wxString kind = kvRegularFile::KindAt(lockPath, false);
    if (kind.empty())
        kind = _("something else");
    return wxString::Format(_("The lock file \"%s\" is %s, not a lock file of Kelvra Zib, so the notes log "
                              "cannot be written.\nRemove it; what is not written yet stays here and is "
                              "written as soon as it is gone."),
                            lockPath, kind);
}

wxString LockUnreadable(const wxString& lockPath, int error)
{
    return wxString::Format(_("The lock file \"%s\" cannot be read (%s), so this copy cannot tell whether "
                              "the copy that made it still writes, and the notes log cannot be written.\nIf "
                              "no copy of Kelvra Zib writes to this log, remove the lock file; what is not "
                              "written yet stays here and is written as soon as it is gone."),
                            lockPath, wxSysErrorMsgStr(error));
}

wxString LockIrremovable(const wxString& lockPath, int error)
{
    return wxString::Format(_("The lock file \"%s\" was left behind, and this copy may not remove it (%s), so "
                              "the notes log cannot be written.\nRemove it, as its owner if need be; what is "
                              "not written yet stays here and is written as soon as it is gone."),
                            lockPath, wxSysErrorMsgStr(error));
}

wxString CannotRead(const wxString& path, int error)
{
    return wxString::Format(_("The notes log \"%s\" cannot be read: %s.\nNotes removed here stay in it, and "
                              "new notes wait, until it can be read again."),
                            path, kvRegularFile::Describe(error, path));
}

wxString LockBeside(const wxString& path)
{
    return wxFileName(path).GetPath(wxPATH_GET_SEPARATOR) + kvNotesLog::LockFileName;
}

// Whether both paths name one file or folder, however each reaches it ("" is the working folder).
bool SameNode(const wxString& a, const wxString& b)
{
    if (a == b)
        return true;
    const auto statOf = [](const wxString& path, struct stat& st) {
        return ::stat(path.empty() ? "." : static_cast<const char*>(path.utf8_str()), &st) == 0;
    };
    struct stat stA, stB;
    return statOf(a, stA) && statOf(b, stB) && stA.st_dev == stB.st_dev && stA.st_ino == stB.st_ino;
}

// Whether both paths are in one folder, however each reaches it.
bool InSameFolder(const wxString& a, const wxString& b)
{
    return SameNode(wxFileName(a).GetPath(), wxFileName(b).GetPath());
}
} // namespace

kvNotesLog::kvNotesLog(qbSortedPool& pool, kvNotesLogDialogs& dialogs)
    : m_pool(pool), m_dialogs(dialogs), m_config(new wxFileConfig("KelvraZib"))
{
    Bind(qbEVT_POOL, &kvNotesLog::OnEntryPoolEvent, this);
}

kvNotesLog::~kvNotesLog() = default;

void kvNotesLog::SetLockAbandonAfter(kvLockFile::Clock::duration abandonAfter)
{
    m_lock.SetAbandonAfter(abandonAfter);
    m_fileLock.SetAbandonAfter(abandonAfter);
}

void kvNotesLog::SetLogFile(const wxString& path)
{
    if (path == m_logFile)
        return;
    if (!m_removedRows.empty())
        PrintTrace("Rows removed from the former log stay in it\n");
    m_logFile = path;
    m_removedRows.clear();
    m_wholePoolDue = false;
    m_listedRowsDue = false;
    m_lockBusySince.reset();
    // The pool's entries stand for rows of the former log, none of this one.
    for (qbObjectWithProperties* object : *m_pool.GetList())
        if (kvEntry* entry = dynamic_cast<kvEntry*>(object))
            entry->SetRowHash(kvEntry::NoRow);
}

kvNotesLog::Refusal kvNotesLog::TakeLocks(const wxString& logPath, kvLockFile::Clock::duration wait)
{
    const kvLockFile::Clock::time_point end = kvLockFile::Clock::now() + wait;
    const wxString inUse = LockBeside(logPath);
    if (!m_lock.AcquireWithin(inUse, wait))
        return {&m_lock, inUse};
    const wxString atFile = LockBeside(kvFileReplacer::ResolveLinks(logPath));
    if (!InSameFolder(inUse, atFile) &&
        !m_fileLock.AcquireWithin(atFile, std::max(end - kvLockFile::Clock::now(), kNoWait)))
    {
        m_lock.Release();
        return {&m_fileLock, atFile};
    }
    return {};
}

void kvNotesLog::ReleaseLocks()
{
    m_lock.Release();
    m_fileLock.Release();
}

bool kvNotesLog::LocksStillHeld() const
{
    return m_lock.StillHeld() && (!m_fileLock.IsHeld() || m_fileLock.StillHeld());
}

void kvNotesLog::OpenLastFile()
{
    SetLogFile(m_config->Read("LastFile", wxString()));
    if (!m_logFile.empty() && wxFileExists(m_logFile))
        LoadLogFile(m_logFile, false);
    else
        SelectLogLocation();
}

bool kvNotesLog::KeepEntry(kvEntry* entry)
{
    if (!m_pool.qbPool::Add(entry, true, false))
        return false;
    m_pendingEntries.Append(entry);
    return true;
}

void kvNotesLog::LoadLogFile(const wxString& path, bool import)
{
    kvCsvReader reader(kvEntry::RowFieldCount);
    if (!reader.Open(path))
        wxLogError(_("can't open file '%s' (%s)"), path, kvRegularFile::Describe(reader.Error(), path));
    const bool readingCurrentLog = !import && path == m_logFile;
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
            const bool found = poolKeys.count(key) && FindImportedEntry(entry, position, first);
            first = false;
            if (found)
            {
                delete entry;
                continue;
            }
            poolKeys.insert(key);
        }
        if (readingCurrentLog)
            entry->SetRowHash(kvEntry::RowHashOf(reader.Raw()));
        m_pool.Add(entry, true, false);
        if (import)
            m_pendingEntries.Append(entry);
    }
    m_pool.EndUpdate();
}

bool kvNotesLog::FindImportedEntry(kvEntry* entry,
                                   qbObjectWithPropertiesPool::compatibility_iterator& position, bool first)
{
    qbObjectWithPropertiesPool::compatibility_iterator node = position;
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
    return a && b && a->GetPropertyValue("GenericTimestamp") == b->GetPropertyValue("GenericTimestamp") &&
           a->GetPropertyValue("GenericUID") == b->GetPropertyValue("GenericUID");
}

void kvNotesLog::Tell(const wxString& problem)
{
    if (!m_problemShown)
    {
        m_problemShown = true;
        PrintTrace("Could not open file..\n");
        m_dialogs.ShowWriteProblem(problem);
    }
}

kvNotesLog::Outcome kvNotesLog::Fail(const wxString& problem)
{
    Tell(problem);
    return Outcome::Failed;
}

kvNotesLog::Outcome kvNotesLog::UnderLock(const wxString& logPath, kvLockFile::Clock::duration wait,
                                          const std::function<Outcome()>& write)
{
    if (logPath.empty())
        return Fail(
            _("No notes log is open, so new notes cannot be written.\nChoose a log with New or Open."));
    const Refusal refusal = TakeLocks(logPath, wait);
    if (refusal.lock)
        return Refused(refusal, logPath);
    m_lockBusySince.reset();
    const Outcome outcome = write();
    ReleaseLocks();
    if (outcome == Outcome::Written)
        m_problemShown = false;
    return outcome;
}

kvNotesLog::Outcome kvNotesLog::Refused(const Refusal& refusal, const wxString& logPath)
{
    const int error = refusal.lock->LastError();
    switch (refusal.lock->LastObstacle())
    {
    case kvLockFile::Obstacle::CannotCreate:
        return Fail(CannotWrite(logPath, error));
    case kvLockFile::Obstacle::NotALock:
        return Fail(LockIsNoLock(refusal.path));
    case kvLockFile::Obstacle::Irremovable:
        return Fail(LockIrremovable(refusal.path, error));
    default:
        break;
    }
    // Another copy appending is no problem; one that keeps the lock (a copy of this host that
    // hangs is never taken over, nor is a lock that cannot be read) keeps everything here
    // waiting, and would have it lost at close. Once that has gone on as long as an abandoned
    // lock may stay, the user is told.
    const kvLockFile::Clock::time_point now = kvLockFile::Clock::now();
    if (!m_lockBusySince)
        m_lockBusySince = now;
    else if (now - *m_lockBusySince >= m_lock.GetAbandonAfter())
        Tell(refusal.lock->LastObstacle() == kvLockFile::Obstacle::Unreadable ? LockUnreadable(refusal.path, error)
                                                                               : LockKept(refusal.path));
    return Outcome::Busy;
}

bool kvNotesLog::OwesLog() const
{
    return m_wholePoolDue || m_listedRowsDue || !m_removedRows.empty() || !m_pendingEntries.IsEmpty();
}

kvNotesLog::Outcome kvNotesLog::WriteOwed(kvLockFile::Clock::duration wait)
{
    if (!OwesLog())
        return Outcome::Written;
    return UnderLock(m_logFile, wait, [this] { return WriteOwedLocked(); });
}

kvNotesLog::Outcome kvNotesLog::WriteOwedLocked()
{
    if (m_wholePoolDue)
        return WriteWholePool(m_logFile, true);
    if (!m_removedRows.empty() || m_listedRowsDue)
        return RewriteOwnRows();
    return AppendPendingEntries();
}

kvNotesLog::Outcome kvNotesLog::Replace(kvFileReplacer& file, const wxString& path, const std::string& bytes)
{
    if (!file.Write(bytes) || !file.Finish())
        return Fail(CannotWrite(path, errno));
    // A copy that was paused while it held the lock may have lost it to another meanwhile; a
    // rename now would undo what that one wrote since.
    if (!LocksStillHeld())
        return Outcome::Busy;
    if (!file.Commit())
        return Fail(CannotWrite(path, errno));
    return Outcome::Written;
}

kvNotesLog::Outcome kvNotesLog::WriteWholePool(const wxString& path, bool currentLog)
{
    kvFileReplacer file;
    if (!file.Begin(path))
        return Fail(CannotWrite(path, errno));
    std::string bytes = HeaderLine;
    std::vector<std::pair<kvEntry*, uint64_t>> rows;
    rows.reserve(m_pool.GetList()->GetCount());
    for (qbObjectWithProperties* object : *m_pool.GetList())
        if (kvEntry* entry = dynamic_cast<kvEntry*>(object))
            rows.emplace_back(entry, AppendRow(*entry, bytes));
    const Outcome outcome = Replace(file, path, bytes);
    if (outcome != Outcome::Written)
        return outcome;
    // Also when a Save As is written only on a later tick.
    m_config->Write("LastFile", path);
    if (!currentLog)
        return outcome;
    for (const auto& [entry, hash] : rows)
        entry->SetRowHash(hash);
    // Every pending entry stands in the pool and has just been written.
    m_pendingEntries.Clear();
    m_removedRows.clear();
    m_wholePoolDue = false;
    m_listedRowsDue = false;
    return outcome;
}

kvNotesLog::Outcome kvNotesLog::RewriteOwnRows()
{
    // Asked first: while the log may not be written, a tick does not read it whole in vain.
    kvFileReplacer file;
    if (!file.Begin(m_logFile))
        return Fail(CannotWrite(m_logFile, errno));
    // Only where the rows stand counts here.
    kvCsvReader reader(0);
    if (!reader.Open(m_logFile) && reader.Error() != ENOENT)
        return Fail(CannotRead(m_logFile, reader.Error()));
    std::unordered_map<uint64_t, size_t> toDrop;
    for (uint64_t hash : m_removedRows)
        ++toDrop[hash];
    // The rows that stay, counted, when the listed entries that lack one are to get it.
    std::unordered_map<uint64_t, size_t> standing;
    // Kept rows are copied in runs, byte for byte, whoever wrote them and however.
    const std::string& data = reader.Data();
    std::string bytes;
    size_t copied = 0;
    bool dropped = false;
    while (reader.Next())
    {
        const uint64_t hash = kvEntry::RowHashOf(reader.Raw());
        const auto found = toDrop.find(hash);
        if (found == toDrop.end() || found->second == 0)
        {
            if (m_listedRowsDue)
                ++standing[hash];
            continue;
        }
        --found->second;
        dropped = true;
        bytes.append(data, copied, reader.RowBegin() - copied);
        copied = reader.NextRowBegin();
    }
    // The rows left to drop are gone already: another copy removed them.
    if (!dropped && !m_listedRowsDue)
    {
        m_removedRows.clear();
        return AppendPendingEntries();
    }
    bytes.append(data, copied, std::string::npos);
    // A log made by New or by an append gets the header with its first rewrite.
    const size_t textStart =
        bytes.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0 ? kByteOrderMark.size() : 0;
    if (!IsHeader(std::string_view(bytes).substr(textStart)))
        bytes.insert(textStart, HeaderLine);
    const std::vector<kvEntry*> unwritten =
        m_listedRowsDue ? ListedWithoutRow(standing) : std::vector<kvEntry*>();
    if ((!unwritten.empty() || !m_pendingEntries.IsEmpty()) && EndsInsideLine(bytes))
        bytes += '\n';
    std::vector<uint64_t> listedHashes;
    for (const kvEntry* entry : unwritten)
        listedHashes.push_back(AppendRow(*entry, bytes));
    std::vector<uint64_t> hashes;
    AppendPendingRows(bytes, hashes);
    const Outcome outcome = Replace(file, m_logFile, bytes);
    if (outcome == Outcome::Written)
    {
        for (size_t i = 0; i < unwritten.size(); ++i)
            unwritten[i]->SetRowHash(listedHashes[i]);
        m_removedRows.clear();
        m_listedRowsDue = false;
        PendingWritten(hashes);
    }
    return outcome;
}

std::vector<kvEntry*> kvNotesLog::ListedWithoutRow(std::unordered_map<uint64_t, size_t>& standing) const
{
    // Pending entries get their rows as pending entries do.
    std::unordered_set<const qbObjectWithProperties*> pending;
    for (auto node = m_pendingEntries.GetFirst(); node; node = node->GetNext())
        pending.insert(node->GetData());
    std::vector<kvEntry*> unwritten;
    for (qbObjectWithProperties* object : *m_pool.GetList())
    {
        kvEntry* entry = dynamic_cast<kvEntry*>(object);
        if (!entry || pending.count(entry))
            continue;
        const auto row = standing.find(entry->GetRowHash());
        if (row != standing.end() && row->second > 0)
            --row->second;
        else
            unwritten.push_back(entry);
    }
    return unwritten;
}

void kvNotesLog::AppendPendingRows(std::string& bytes, std::vector<uint64_t>& hashes) const
{
    for (auto node = m_pendingEntries.GetFirst(); node; node = node->GetNext())
        hashes.push_back(AppendRow(*static_cast<const kvEntry*>(node->GetData()), bytes));
}

void kvNotesLog::PendingWritten(const std::vector<uint64_t>& hashes)
{
    auto hash = hashes.begin();
    for (auto node = m_pendingEntries.GetFirst(); node && hash != hashes.end(); node = node->GetNext())
        static_cast<kvEntry*>(node->GetData())->SetRowHash(*hash++);
    m_pendingEntries.Clear();
}

kvNotesLog::Outcome kvNotesLog::AppendPendingEntries()
{
    if (m_pendingEntries.IsEmpty())
        return Outcome::Written;
    // Read access lets the append look at the last byte; a write-only log is appended all the same.
    // Only a regular file takes rows: what goes into a pipe or a device is gone.
    int fd = kvRegularFile::Open(m_logFile, O_RDWR | O_APPEND | O_CREAT);
    if (fd < 0 && errno == EACCES)
        fd = kvRegularFile::Open(m_logFile, O_WRONLY | O_APPEND | O_CREAT);
    if (fd < 0)
        return Fail(CannotWrite(m_logFile, errno));
    struct stat st;
    const off_t size = ::fstat(fd, &st) == 0 ? st.st_size : 0;
    std::string bytes = EndsInsideLine(fd, size) ? "\n" : "";
    std::vector<uint64_t> hashes;
    AppendPendingRows(bytes, hashes);
    if (!LocksStillHeld())
    {
        ::close(fd);
        return Outcome::Busy;
    }
    // A write that fails part-way is taken back, so the entries stay pending and are never
    // written twice.
    const bool written = kvFileReplacer::WriteAll(fd, bytes);
    const int error = errno;
    if (!written && ::ftruncate(fd, size) != 0)
        PrintTrace("Could not take back a failed append\n");
    ::close(fd);
    if (!written)
        return Fail(CannotWrite(m_logFile, error));
    PendingWritten(hashes);
    return Outcome::Written;
}

bool kvNotesLog::WriteLogFile(const wxString& path)
{
    const bool currentLog = path == m_logFile && !path.empty();
    const Outcome outcome = currentLog
                                ? WriteOwed(kNoWait)
                                : UnderLock(path, kNoWait, [&] { return WriteWholePool(path, false); });
    if (outcome != Outcome::Written)
        return false;
    m_config->Write("LastFile", path);
    return true;
}

bool kvNotesLog::FlushPendingEntries(kvLockFile::Clock::duration wait)
{
    if (!m_openDue)
        return WriteOwed(wait) == Outcome::Written;
    // The open writes what is owed first, and reads the chosen log only once that is written.
    FinishOpen();
    return !OwesLog();
}

bool kvNotesLog::Close(kvLockFile::Clock::duration wait)
{
    m_openDue = false;
    return WriteOwed(wait) == Outcome::Written;
}

bool kvNotesLog::LockLogFile(bool acquire)
{
    if (acquire)
        return !TakeLocks(m_logFile, kNoWait).lock;
    const bool released = m_lock.Release();
    m_fileLock.Release();
    return released;
}

void kvNotesLog::SelectLogLocation()
{
    wxString folder;
    if (!m_dialogs.SelectLogFolder(folder))
        return;
    const wxString path = folder + wxFILE_SEP_PATH + DefaultFileName;
    PrintTrace((path + "\n").utf8_str());
    if (wxFileExists(path))
        return;
    SetLogFile(path);
    const int fd = kvRegularFile::Open(path, O_WRONLY | O_APPEND | O_CREAT);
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
    // Saved onto itself, under whatever name, the log keeps every row and gets those of the
    // listed entries it lacks.
    if (!SameNode(chosen, m_logFile))
    {
        SetLogFile(chosen);
        m_wholePoolDue = true;
    }
    else
        m_listedRowsDue = true;
    return WriteLogFile(m_logFile);
}

bool kvNotesLog::ClearEntries()
{
    // Without a log the entries have nowhere to go; the user was asked before.
    if (!m_logFile.empty() && WriteOwed(kNoWait) != Outcome::Written)
        return false;
    m_pool.DeselectAll(true);
    for (auto node = m_pool.GetList()->GetFirst(); node; node = node->GetNext())
        node->GetData()->RemoveAllReferences();
    m_pool.BeginUpdate();
    m_pool.Clear(true, true, true);
    m_pool.EndUpdate();
    return true;
}

void kvNotesLog::FinishOpen()
{
    if (!ClearEntries())
        return;
    m_openDue = false;
    SetLogFile(m_openPath);
    LoadLogFile(m_logFile, false);
    m_config->Write("LastFile", m_logFile);
}

void kvNotesLog::ForgetPending(const std::unordered_set<const qbObjectWithProperties*>& gone)
{
    for (auto node = m_pendingEntries.GetFirst(); node;)
    {
        auto next = node->GetNext();
        if (gone.count(node->GetData()))
            m_pendingEntries.DeleteNode(node);
        node = next;
    }
}

void kvNotesLog::RemoveRowOf(const qbObjectWithProperties* entry)
{
    // After a Save As that is not written yet, the whole pool replaces the log anyway.
    const kvEntry* known = dynamic_cast<const kvEntry*>(entry);
    if (known && known->GetRowHash() != kvEntry::NoRow && !m_wholePoolDue)
        m_removedRows.push_back(known->GetRowHash());
}

bool kvNotesLog::RemoveDuplicates()
{
    std::vector<qbObjectWithProperties*> dropped;
    const qbObjectWithProperties* lastKept = nullptr;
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
        RemoveRowOf(entry);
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
        if (answer == wxCANCEL)
            return;
        // Everything is written to the current log in any case; without one, Yes saves the
        // entries to a file of the user's choice first.
        wxString savePath;
        if (answer == wxYES && m_logFile.empty())
        {
            if (!m_dialogs.SelectSavePath(savePath))
                return;
            SaveLogFile(savePath);
        }
    }
    wxString path;
    if (m_dialogs.SelectOpenPath(path))
    {
        m_openPath = path;
        m_openDue = true;
        FlushPendingEntries();
    }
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
    switch (event.GetInt())
    {
    case qbPOOL_OBJECT_REMOVED:
    {
        const auto* entry = static_cast<const qbObjectWithProperties*>(event.GetClientData());
        ForgetPending({entry});
        RemoveRowOf(entry);
        if (m_bulkDepth == 0 && !m_removedRows.empty())
            WriteOwed(kNoWait);
        break;
    }
    case qbPOOL_CLEARED:
        // The entries are gone; the log keeps their rows.
        m_pendingEntries.Clear();
        break;
    case qbPOOL_BEGIN_UPDATE:
        ++m_bulkDepth;
        break;
    case qbPOOL_END_UPDATE:
        if (m_bulkDepth > 0 && --m_bulkDepth == 0 && !m_removedRows.empty())
            WriteOwed(kNoWait);
        break;
    default:
        break;
    }
}
