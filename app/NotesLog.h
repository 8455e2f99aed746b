// The notes log of one running copy: the current log file, the entries waiting to be appended
// to it, the lock file shared with other copies, and the settings store with "LastFile".
// Owned by the main window, which forwards its log commands and the entry pool's notifications
// here; the entry pool and the dialogs belong to the caller and must outlive this object.
//
// Several copies may share one log. Appends and full rewrites both take the lock file; a
// rewrite goes through a temporary file renamed over the log and first takes in the rows other
// copies appended, so no copy ever loses another's rows.
#pragma once

#include "LockFile.h"
#include "ObjectWithProperties.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>
#include <wx/event.h>
#include <wx/string.h>

class kvEntry;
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
    // Deletes the settings store, which writes it. Call FlushPendingEntries with a wait first.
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
    // Full rewrite of the file from the pool, under the lock, through a temporary file. For the
    // current log it first takes in rows that other copies wrote, and it writes the pending
    // entries, which are then no longer pending. When the lock stays taken, the rewrite of the
    // current log is left to a later FlushPendingEntries. Stores "LastFile" on success.
    bool WriteLogFile(const wxString& path);
    // Appends the pending entries (or makes a rewrite that was left over) under the lock; the
    // one-second timer calls it with no wait. Returns true when nothing is left to write.
    bool FlushPendingEntries(kvLockFile::Clock::duration wait = kvLockFile::Clock::duration::zero());
    bool LockLogFile(bool acquire);
    void SelectLogLocation();
    // With "" asks for the path first. False when nothing was written.
    bool SaveLogFile(const wxString& path);
    // Appends what is pending (waiting briefly for the lock), then empties the pool without
    // rewriting the log. False, with the pool unchanged, when pending entries could not be
    // written.
    bool ClearEntries();
    // Drops (and deletes) every entry equal to its predecessor in the pool's list.
    bool RemoveDuplicates();
    static bool IsDuplicate(const qbObjectWithProperties* a, const qbObjectWithProperties* b);

    void OnNew(wxCommandEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnSaveAs(wxCommandEvent& event);
    void OnImportData(wxCommandEvent& event);
    // Forget removed entries; rewrite the log on qbPOOL_OBJECT_REMOVED and qbPOOL_CLEARED.
    void OnEntryPoolEvent(wxCommandEvent& event);

    const wxString& GetLogFile() const { return m_logFile; }
    const qbObjectWithPropertiesPool& GetPendingEntries() const { return m_pendingEntries; }
    wxFileConfig* GetConfig() { return m_config.get(); }
    // How long an unchanged lock must be waited on before it counts as abandoned, and how long
    // a rewrite, Open and closing wait for the lock.
    void SetLockTimes(kvLockFile::Clock::duration abandonAfter, kvLockFile::Clock::duration wait);

private:
    void SetLogFile(const wxString& path, bool rowsKnown);
    wxString LockPath(const wxString& logPath) const;
    bool Rewrite(const wxString& path, kvLockFile::Clock::duration wait);
    void TakeInForeignRows(const wxString& path);
    bool AppendPendingEntries();
    void ForgetPending(const std::unordered_set<const qbObjectWithProperties*>& gone);
    void RememberRow(std::string_view row);
    void RememberEntry(const qbObjectWithProperties* entry);

    qbSortedPool& m_pool;
    kvNotesLogDialogs& m_dialogs;
    wxString m_logFile;
    qbObjectWithPropertiesPool m_pendingEntries;
    std::unique_ptr<wxFileConfig> m_config;
    kvLockFile m_lock;
    kvLockFile::Clock::duration m_lockWait = std::chrono::seconds(3);

    // Hashes of rows, sorted only when a lookup needs it: loading a log adds one per row, and
    // lookups come only with a rewrite.
    class RowHashes
    {
    public:
        void Add(uint64_t hash);
        bool Contains(uint64_t hash);
        void Clear();

    private:
        std::vector<uint64_t> m_Hashes;
        size_t m_Sorted = 0;
    };

    // The rows of the current log that this copy has read, written or removed; a rewrite
    // takes in every other row it finds. Valid only once the log has been read, written or
    // created by this copy.
    RowHashes m_knownRows;
    bool m_knownRowsValid = false;
    bool m_rewriteDue = false;
    bool m_clearing = false;
};
