// The program's one window: it owns the entry pool with its list and grid views, the notes log,
// the Sorvel socket with the one-second timer, and the network-interface dialog, and wires the
// menus, the toolbar, the timer and the socket to them. Made and shown by the application object;
// it lives until the program ends.
#pragma once

#include "NICSelectionDialog.h"
#include "NotesLog.h"
#include "ReceivedRecords.h"
#include "SorvelReceiver.h"
#include "SorvelSocket.h"
#include "StandardNotesLogDialogs.h"

#include <memory>
#include <wx/aui/framemanager.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/timer.h>

class kvEntry;
class kvMainFrame;
class kvPowerBlocker;
class qbFilterList;
class qbPropertyGrid;
class qbSortedPool;
class wxAboutDialogInfo;
class wxSocketEvent;

// Set by the window's constructor and cleared by its destructor.
extern kvMainFrame* g_MainFrame;
extern qbSortedPool* g_Pool;

class kvMainFrame : public wxFrame, public kvSorvelReceiver
{
public:
    enum
    {
        ID_TIMER = 6000,
        ID_SOCKET = 6002,
        ID_IMPORT_DATA = 6003,
        ID_MANUAL_ENTRY = 6004,
        ID_REMOVE_DUPLICATES = 6005,
        ID_SELECT_NETWORK_INTERFACE = 6006
    };

    // Reads the log named by "LastFile", or asks for a folder for a new one, before returning.
    kvMainFrame();
    // Writes what the log is still owed, then deletes every entry without touching the log.
    ~kvMainFrame() override;

    void CreateMenuBar();
    // The name and the version text ("Jun 16 2021 1.0b7") of the About box.
    static wxAboutDialogInfo AboutInfo();

    // The notes log's operations, kept by the log component.
    void LoadLogFile(const wxString& path, bool import) { m_notesLog->LoadLogFile(path, import); }
    bool FindImportedEntry(kvEntry* entry, qbObjectWithPropertiesPool::compatibility_iterator& position,
                           bool first)
    {
        return m_notesLog->FindImportedEntry(entry, position, first);
    }
    bool WriteLogFile(const wxString& path) { return m_notesLog->WriteLogFile(path); }
    bool FlushPendingEntries() { return m_notesLog->FlushPendingEntries(); }
    bool LockLogFile(bool acquire) { return m_notesLog->LockLogFile(acquire); }
    void SelectLogLocation() { m_notesLog->SelectLogLocation(); }
    bool SaveLogFile(const wxString& path) { return m_notesLog->SaveLogFile(path); }
    bool ClearEntries() { return m_notesLog->ClearEntries(); }
    bool RemoveDuplicates() { return m_notesLog->RemoveDuplicates(); }
    static bool IsDuplicate(const qbObjectWithProperties* a, const qbObjectWithProperties* b)
    {
        return kvNotesLog::IsDuplicate(a, b);
    }

    // A record accepted by the socket becomes an entry kept like a manual one, unless it
    // still waits from an earlier arrival; it is acknowledged once its row is in the log.
    void AddReceivedEntry(const SorvelEntryPacket& record, uint32_t sender) override;

    qbFilterList* GetList() const { return m_list; }
    qbPropertyGrid* GetPropertyGrid() const { return m_grid; }
    kvNotesLog& GetNotesLog() { return *m_notesLog; }
    kvSorvelSocket& GetSocket() { return m_socket; }
    wxAuiManager& GetAuiManager() { return m_auiManager; }
    wxTimer& GetTimer() { return m_timer; }
    qbNICSelectionDialog& GetNICDialog() { return m_nicDialog; }
    const wxImageList& GetToolImages() const { return m_toolImages; }

    void OnTimer(wxTimerEvent& event);
    void OnSocket(wxSocketEvent& event);
    void OnImportData(wxCommandEvent& event);
    void OnManualEntry(wxCommandEvent& event);
    void OnSelectNetworkInterface(wxCommandEvent& event);
    void OnNew(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnSaveAs(wxCommandEvent& event);
    void OnRemoveDuplicates(wxCommandEvent& event);
    void OnNetworkSettingsChanged(wxCommandEvent& event);
    void OnEntryPoolEvent(wxCommandEvent& event);
    // The toolkit has no Exit of its own on every platform: close as the window's close box does.
    void OnExit(wxCommandEvent& event);

private:
    void CreatePropertyGrid();
    void SetUpDocking();
    void CreateList();
    void FitColumnWidths();
    void CreateToolBar();
    void DestroyEntries();

    wxAuiManager m_auiManager;
    wxTimer m_timer;
    qbFilterList* m_list = nullptr;
    wxImageList m_toolImages;
    qbNICSelectionDialog m_nicDialog;
    kvStandardNotesLogDialogs m_logDialogs;
    // The log file, the pending entries and the settings store; made once the pool exists.
    std::unique_ptr<kvNotesLog> m_notesLog;
    kvSorvelSocket m_socket;
    // The received records still to be acknowledged; made with the notes log.
    std::unique_ptr<kvReceivedRecords> m_received;
    std::unique_ptr<kvPowerBlocker> m_powerBlocker;
    std::unique_ptr<qbSortedPool> m_pool;
    qbPropertyGrid* m_grid = nullptr;

    wxDECLARE_EVENT_TABLE();
};
