// The notes log of one running copy: the current log file, the entries waiting to be appended
// to it, the lock file shared with other copies, and the settings store with "LastFile".
// Owned by the main window, which forwards its log commands and the entry pool's notifications
// here; the entry pool and the dialogs belong to the caller and must outlive this object.
//
// Several copies may share one log, and copies of the original program too. Every write takes
// the lock file beside the path in use (and, where links lead the log into another folder, the
// one beside the file itself too) and changes only what this copy did: an append adds the rows of the pending
// entries, and a removal rewrites the log with one row fewer per removed entry (each entry
// remembers the hash of its row), keeping every other row's bytes as they stand, whoever wrote
// them. Other copies' rows never enter this copy's pool. Nothing ever waits for the lock but
// closing: what cannot be written now is tried again on the next tick.
#pragma once

#include "LockFile.h"
#include "ObjectWithProperties.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include <wx/event.h>
#include <wx/string.h>

class kvEntry;
class kvFileReplacer;
class kvNotesLogDialogs;
class qbSortedPool;
class wxFileConfig;

class kvNotesLog : public wxEvtHandler
{
public:
    static const char* const DefaultFileName;
    static const char* const LockFileName;
    static const char* const HeaderLine;

    // Opens the settings store "KelvraZib". Binds qbEVT_POOL to OnEntryPoolEvent, so that a
    // caller without a window may register this object with the pool itself; the main window
    // registers itself instead and forwards (never both).
    kvNotesLog(qbSortedPool& pool, kvNotesLogDialogs& dialogs);
    // Deletes the settings store, which writes it. Call Close first.
    ~kvNotesLog() override;

    // Start-up: the log named by "LastFile" when that file exists, otherwise SelectLogLocation.
    void OpenLastFile();

    // Keeps a new manual or received entry: appended to the pool (code 6002) and to the
    // pending list. False when the pool refuses it; the caller then still owns the entry.
    bool KeepEntry(kvEntry* entry);

    // Reads a log into the pool in key order. With import, rows already in the pool are
    // skipped as FindImportedEntry finds them, and the others are also queued for the append.
    void LoadLogFile(const wxString& path, bool import);
    bool FindImportedEntry(kvEntry* entry, qbObjectWithPropertiesPool::compatibility_iterator& position,
                           bool first);
    // For the current log: writes what this copy owes it (see FlushPendingEntries). For another
    // path: the header and a row for every entry of the pool, replacing that file. Stores
    // "LastFile" = path on success.
    bool WriteLogFile(const wxString& path);
    // The one-second tick: writes what this copy owes the current log (the whole pool after a
    // Save As, the removal of removed entries' rows, the pending entries), then carries out an
    // Open that waited for that. Waits for the lock only as long as given. True when nothing is
    // left to write; what is left is tried again on the next call.
    bool FlushPendingEntries(kvLockFile::Clock::duration wait = kvLockFile::Clock::duration::zero());
    // Closing: forgets an Open that waits, and writes what is owed, waiting for the lock up
    // to the given time. False when something could not be written.
    bool Close(kvLockFile::Clock::duration wait);
    bool LockLogFile(bool acquire);
    void SelectLogLocation();
    // With "" asks for the path first. A path other than the current log becomes the current
    // log and gets the whole pool. False when that is not written yet (it is tried again).
    bool SaveLogFile(const wxString& path);
    // Writes what is owed, then empties the pool without rewriting the log. False, with the
    // pool unchanged, when something could not be written.
    bool ClearEntries();
    // Drops (and deletes) every entry equal to its predecessor in the pool's list.
    bool RemoveDuplicates();
    static bool IsDuplicate(const qbObjectWithProperties* a, const qbObjectWithProperties* b);

    void OnNew(wxCommandEvent& event);
    // The chosen log is read once what is owed to the current one is written: at once, or on
    // a later tick. A cancelled dialog changes nothing.
    void OnOpen(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnSaveAs(wxCommandEvent& event);
    void OnImportData(wxCommandEvent& event);
    // A removed entry leaves the pending list and its row is removed from the log: at once, or
    // at the end of the bulk change it belongs to (6006 ... 6007), so that removing a selection
    // rewrites the log once.
    void OnEntryPoolEvent(wxCommandEvent& event);

    const wxString& GetLogFile() const { return m_logFile; }
    const qbObjectWithPropertiesPool& GetPendingEntries() const { return m_pendingEntries; }
    wxFileConfig* GetConfig() { return m_config.get(); }
    // How long a lock that names no running holder of this host must stay unchanged before it
    // counts as abandoned.
    void SetLockAbandonAfter(kvLockFile::Clock::duration abandonAfter);

private:
    enum class Outcome
    {
        Written,
        Busy,  // the lock is held elsewhere, or was lost before the write: try again later
        Failed // the log cannot be read or written; the user has been told
    };

    // The lock that kept a write from taking the locks it needs, and its path.
    struct Refusal
    {
        const kvLockFile* lock = nullptr;
        wxString path;
    };

    // A path that is not the current log's makes the pool's entries stand for no row.
    void SetLogFile(const wxString& path);
    // Takes the lock beside the path in use, where every copy that uses that path looks (the
    // original's too), and where links lead into another folder, the one beside the file, where
    // copies that reach it otherwise look. All or none: no lock is held after a refusal.
    Refusal TakeLocks(const wxString& logPath, kvLockFile::Clock::duration wait);
    void ReleaseLocks();
    // Whether every lock taken is still this copy's.
    bool LocksStillHeld() const;
    // Tells what keeps the lock from being taken, as soon as it is clear that it will not go
    // away by itself.
    Outcome Refused(const Refusal& refusal, const wxString& logPath);
    bool OwesLog() const;
    Outcome WriteOwed(kvLockFile::Clock::duration wait);
    Outcome WriteOwedLocked();
    Outcome UnderLock(const wxString& logPath, kvLockFile::Clock::duration wait,
                      const std::function<Outcome()>& write);
    Outcome WriteWholePool(const wxString& path, bool currentLog);
    // Takes the removed entries' rows out of the log, and adds the header and the rows of the
    // listed entries it lacks when a Save As onto it asks for that; every other row stays.
    Outcome RewriteOwnRows();
    // The pool's entries, pending ones aside, whose rows are not among those standing (each
    // standing row counts for one entry).
    std::vector<kvEntry*> ListedWithoutRow(std::unordered_map<uint64_t, size_t>& standing) const;
    Outcome AppendPendingEntries();
    // Writes the bytes into the begun replacement and puts it in place of the file, unless the
    // lock was lost meanwhile.
    Outcome Replace(kvFileReplacer& file, const wxString& path, const std::string& bytes);
    // The pending entries' rows, appended to the bytes, with the hash of each.
    void AppendPendingRows(std::string& bytes, std::vector<uint64_t>& hashes) const;
    // The pending entries' rows stand in the log: they remember them and are no longer pending.
    void PendingWritten(const std::vector<uint64_t>& hashes);
    // Tells the user, once until a write succeeds again.
    void Tell(const wxString& problem);
    // Tells, and gives what a failed write gives.
    Outcome Fail(const wxString& problem);
    void FinishOpen();
    void ForgetPending(const std::unordered_set<const qbObjectWithProperties*>& gone);
    // The entry's row is to be taken out of the log.
    void RemoveRowOf(const qbObjectWithProperties* entry);

    qbSortedPool& m_pool;
    kvNotesLogDialogs& m_dialogs;
    wxString m_logFile;
    qbObjectWithPropertiesPool m_pendingEntries;
    std::unique_ptr<wxFileConfig> m_config;
    kvLockFile m_lock;
    kvLockFile m_fileLock;

    // Hashes of rows of removed entries still to be taken out of the current log, one per
    // entry (identical rows stand in it as often as they were removed).
    std::vector<uint64_t> m_removedRows;
    // The current log is to get the whole pool (a Save As that could not be written yet).
    bool m_wholePoolDue = false;
    // The current log is to get the header and every listed entry it lacks (a Save As onto it).
    bool m_listedRowsDue = false;
    // A path chosen by Open, read once the current log has all it is owed.
    bool m_openDue = false;
    wxString m_openPath;
    // Removals within a bulk change of the pool are written at its end.
    int m_bulkDepth = 0;
    // A failure has been shown; the next one is shown only after a write succeeded.
    bool m_problemShown = false;
    // Since when every attempt has found the lock taken by another copy; none after one got it.
    std::optional<kvLockFile::Clock::time_point> m_lockBusySince;
};
