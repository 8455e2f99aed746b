#include "MainFrame.h"

#include "CommonLook.h"
#include "Entry.h"
#include "EntryWizard.h"
#include "FilterList.h"
#include "PowerBlocker.h"
#include "PropertyGrid.h"
#include "SortedPool.h"
#include "ToolPicture.h"
#include "Trace.h"
#include "images/ImportData.xpm"
#include "images/ManualEntry.xpm"
#include "images/Network.xpm"

#include <chrono>
#include <climits>
#include <wx/aboutdlg.h>
#include <wx/app.h>
#include <wx/aui/dockart.h>
#include <wx/menu.h>
#include <wx/socket.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

kvMainFrame* g_MainFrame = nullptr;
qbSortedPool* g_Pool = nullptr;

namespace
{
const wxColour White(255, 255, 255);
const wxColour BorderGrey(50, 50, 50);
const wxColour FilterFieldGrey(80, 80, 80);
const wxColour DialogGrey(100, 100, 100);
const int ToolImageSize = 512;
const int ToolBitmapSize = 32;
// Columns of the entry list, in the entry's column order.
const int UIDColumn = 1;
const int MessageColumn = 4;
const int MessageColumnChars = 22;
const int ColumnAir = 24;
// How long closing waits for another copy's lock before the pending entries are given up.
const std::chrono::seconds CloseLockWait(3);

// The black drawings would vanish on the dark toolbar: it shows them grey, at tool size.
wxBitmap ToolBitmap(const wxImageList& images, int index)
{
    wxImage image = images.GetBitmap(index).ConvertToImage();
    image.Replace(0, 0, 0, GetGreyColour().Red(), GetGreyColour().Green(), GetGreyColour().Blue());
    image.Rescale(ToolBitmapSize, ToolBitmapSize, wxIMAGE_QUALITY_HIGH);
    return wxBitmap(image);
}

// __DATE__ pads a day below 10 with a blank ("Jun  6 2021"); the version shows it once.
wxString BuildDate()
{
    wxString date(__DATE__);
    date.Replace("  ", " ");
    return date;
}
} // namespace

kvMainFrame::kvMainFrame()
    : wxFrame(nullptr, wxID_ANY, "Kelvra Zib", wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE,
              "frame"),
      m_timer(this, ID_TIMER), m_toolImages(ToolImageSize, ToolImageSize, true),
      m_nicDialog(this, _("Select Network Interface")), m_logDialogs(this), m_socket(this, ID_SOCKET)
{
    m_powerBlocker = std::make_unique<kvPowerBlocker>("Kelvra Zib should not stop sending data packets");
    if (wxTheApp)
        wxTheApp->SetVendorName("Tessel lighting bv");
    SetIcon(wxIcon(GetLogoXpm()));

    g_MainFrame = this;
    m_pool = std::make_unique<qbSortedPool>(INT_MAX);
    g_Pool = m_pool.get();
    for (const char* key : {"GenericDescription", "GenericTimestamp", "GenericUID"})
        m_pool->AddKey(key, -1);
    m_pool->AddReference(this);

    CreatePropertyGrid();
    m_auiManager.SetManagedWindow(this);
    SetUpDocking();
    CreateList();
    m_nicDialog.SetForegroundColour(GetGreyColour());
    m_nicDialog.SetBackgroundColour(DialogGrey);
    m_notesLog = std::make_unique<kvNotesLog>(*m_pool, m_logDialogs);
    m_received = std::make_unique<kvReceivedRecords>(*m_notesLog, m_socket);

    m_list->Rebuild();
    m_list->GetList()->SortByColumn(0, true);
    m_auiManager.AddPane(m_list, wxAuiPaneInfo()
                                     .Centre()
                                     .MinSize(300, 50)
                                     .PinButton(false)
                                     .CloseButton(false)
                                     .Name(m_list->GetName())
                                     .Caption(m_list->GetName()));
    m_auiManager.AddPane(m_grid, wxAuiPaneInfo()
                                     .Right()
                                     .Layer(1)
                                     .MinSize(350, 150)
                                     .PinButton(false)
                                     .CloseButton(false)
                                     .Name(m_grid->GetName())
                                     .Caption(_("Properties")));
    m_auiManager.Update();

    m_socket.SetReceiver(this);
    m_socket.Open();
    m_timer.Start(1000, wxTIMER_CONTINUOUS);

    SetSize(wxSize(1300, 700));
    Centre(wxBOTH);
    m_auiManager.Update();

    {
        kvEntry prototype;
        m_list->SetColumns(&prototype);
        m_list->GetList()->SortByColumn(1, true);
    }
    FitColumnWidths();
    CreateToolBar();
    CreateMenuBar();

    m_notesLog->OpenLastFile();
}

kvMainFrame::~kvMainFrame()
{
    // Nothing else writes what the timer has not written yet; only here is the lock waited for.
    if (!m_notesLog->Close(CloseLockWait))
        PrintTrace("Pending entries could not be appended\n");
    // What did not reach the log stays unacknowledged: its peer sends it to whoever runs next.
    m_received->AcknowledgeWritten();
    m_received.reset();
    m_timer.Stop();
    m_auiManager.DetachPane(m_list);
    m_list->Destroy();
    m_list = nullptr;
    DestroyEntries();
    m_auiManager.UnInit();
    // The settings store is written when the notes log goes.
    m_notesLog.reset();
    g_MainFrame = nullptr;
}

void kvMainFrame::DestroyEntries()
{
    for (qbObjectWithProperties* entry : *m_pool->GetList())
        entry->RemoveAllReferences();
    if (!m_pool->RemoveReference(this))
        PrintTrace("Remove Ref g_Pool failed\n");
    m_pool->RemoveAllReferences();
    // Unregistered, so the clear does not rewrite the log.
    m_pool->Clear(true, true, true);
    m_pool.reset();
    g_Pool = nullptr;
    g_PropertyGrid = nullptr;
}

void kvMainFrame::CreatePropertyGrid()
{
    m_grid = new qbPropertyGrid(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxPG_SPLITTER_AUTO_CENTER,
                                "wxPropertyGrid");
    m_grid->SetName("Property");
    g_PropertyGrid = m_grid;
    m_grid->SetCaptionBackgroundColour(GetBlackColour());
    m_grid->SetCellBackgroundColour(GetDarkBlueColour());
    m_grid->SetCellTextColour(White);
    m_grid->SetEmptySpaceColour(GetBlackColour());
    m_grid->SetCellDisabledTextColour(GetGreyColour());
    m_grid->SetMarginColour(GetBlackColour());
    m_grid->SetLineColour(GetBlackColour());
}

void kvMainFrame::SetUpDocking()
{
    m_auiManager.SetFlags(m_auiManager.GetFlags() | wxAUI_MGR_TRANSPARENT_DRAG | wxAUI_MGR_ALLOW_ACTIVE_PANE);
    wxAuiDockArt* art = m_auiManager.GetArtProvider();
    const struct
    {
        int setting;
        wxColour colour;
    } colours[] = {
        {wxAUI_DOCKART_SASH_COLOUR, GetGreyColour()},
        {wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR, GetDarkBlueColour()},
        {wxAUI_DOCKART_INACTIVE_CAPTION_GRADIENT_COLOUR, GetDarkBlueColour()},
        {wxAUI_DOCKART_INACTIVE_CAPTION_TEXT_COLOUR, White},
        {wxAUI_DOCKART_ACTIVE_CAPTION_COLOUR, GetDarkBlueColour()},
        {wxAUI_DOCKART_ACTIVE_CAPTION_GRADIENT_COLOUR, GetDarkBlueColour()},
        {wxAUI_DOCKART_ACTIVE_CAPTION_TEXT_COLOUR, White},
        {wxAUI_DOCKART_BORDER_COLOUR, BorderGrey},
        {wxAUI_DOCKART_BACKGROUND_COLOUR, GetBlackColour()},
        {wxAUI_DOCKART_GRIPPER_COLOUR, GetGreyColour()},
    };
    for (const auto& entry : colours)
        art->SetColour(entry.setting, entry.colour);
}

void kvMainFrame::CreateList()
{
    m_list = new qbFilterList(this, wxID_ANY, m_pool.get(), _("Entries"), wxString());
    qbFilterComboCtrl* filterBox = m_list->GetFilterBox();
    filterBox->SetScanPrefix(UID_SCAN_PREFIX, UID_TEXT_LENGTH);
    filterBox->m_TextCtrl->SetBackgroundColour(FilterFieldGrey);
}

void kvMainFrame::FitColumnWidths()
{
    // Widths that fit a heading cut a UID short and leave a message unreadable.
    qbBaseListPropertyGrid* list = m_list->GetList();
    list->SetColumnWidth(UIDColumn, list->GetTextExtent("0000-00000000").x + ColumnAir);
    list->SetColumnWidth(MessageColumn, list->GetCharWidth() * MessageColumnChars);
}

void kvMainFrame::CreateToolBar()
{
    for (const char* const* xpm : {ImportData_xpm, ManualEntry_xpm, Network_xpm})
        m_toolImages.Add(wxBitmap(ReadToolPicture(xpm)));
    auto* toolBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxBORDER_NONE | wxTB_HORZ_TEXT, "toolbar");
    toolBar->SetToolBitmapSize(wxSize(ToolBitmapSize, ToolBitmapSize));
    toolBar->AddTool(ID_IMPORT_DATA, _("Import Data"), ToolBitmap(m_toolImages, 0),
                     _("Import Device data from a .csv file"));
    toolBar->AddTool(ID_MANUAL_ENTRY, _("Manual Entry"), ToolBitmap(m_toolImages, 1),
                     _("Add a note to a Device"));
    toolBar->Realize();
    SetToolBar(toolBar);
}

void kvMainFrame::CreateMenuBar()
{
    auto* file = new wxMenu;
    file->Append(wxID_NEW, _("&New\tCtrl-n"), _("Create new database file"));
    file->Append(wxID_OPEN, _("&Open\tCtrl-o"), _("Open database file"));
    file->Append(wxID_SAVEAS, _("Save As\tCtrl-shift-s"), _("Save database file as"));
    file->Append(wxID_EXIT, "E&xit\tCtrl-q", _("Quit Kelvra Zib"));

    auto* edit = new wxMenu;
    edit->Append(ID_MANUAL_ENTRY, _("Manual Entry\tCtrl-m"), _("Add manual a new Entry's"));
    edit->Append(ID_REMOVE_DUPLICATES, _("Remove Duplicates"), _("Remove duplicate Entry's"));
    edit->Append(ID_SELECT_NETWORK_INTERFACE, _("Select Nework Interface"),
                 _("Select the Nework Interface used for communication"));

    auto* help = new wxMenu;
    help->Append(wxID_ABOUT, _("&About"), wxString());

    auto* menuBar = new wxMenuBar;
    menuBar->Append(file, _("&File"));
    menuBar->Append(edit, _("&Edit"));
    menuBar->Append(help, _("&Help"));
    SetMenuBar(menuBar);
}

wxAboutDialogInfo kvMainFrame::AboutInfo()
{
    wxAboutDialogInfo info;
    info.SetName("Kelvra Zib");
    info.SetVersion(BuildDate() + " 1.0b7", wxString());
    // Where the system does not put the program's icon in the box itself, the logo stands in.
    info.SetIcon(wxIcon(GetLogoXpm()));
    return info;
}

void kvMainFrame::AddReceivedEntry(const SorvelEntryPacket& record, uint32_t sender)
{
    m_received->AddReceivedEntry(record, sender);
}

void kvMainFrame::OnTimer(wxTimerEvent&)
{
    // A peer forgets what is acknowledged: only rows in the log are, and before the poll, so
    // that the peer does not send them again.
    m_notesLog->FlushPendingEntries();
    m_received->AcknowledgeWritten();
    m_socket.SendPoll();
}

void kvMainFrame::OnSocket(wxSocketEvent& event)
{
    m_socket.OnSocketEvent(event);
}

void kvMainFrame::OnImportData(wxCommandEvent& event)
{
    m_notesLog->OnImportData(event);
}

void kvMainFrame::OnManualEntry(wxCommandEvent&)
{
    auto entry = std::make_unique<kvEntry>();
    entry->SetTimestampNow();
    entry->SetUserName();
    bool confirmed = false;
    {
        // The pages write into the entry, so the wizard goes before the entry is kept or deleted.
        kvEntryWizard wizard(this, entry.get());
        wizard.Run();
        confirmed = wizard.GetReturnCode() == wxID_OK;
    }
    if (confirmed && m_notesLog->KeepEntry(entry.get()))
        entry.release();
}

void kvMainFrame::OnSelectNetworkInterface(wxCommandEvent&)
{
    m_nicDialog.Show(true);
}

void kvMainFrame::OnNew(wxCommandEvent& event)
{
    m_notesLog->OnNew(event);
}

void kvMainFrame::OnAbout(wxCommandEvent&)
{
    wxAboutBox(AboutInfo(), this);
}

void kvMainFrame::OnOpen(wxCommandEvent& event)
{
    m_notesLog->OnOpen(event);
}

void kvMainFrame::OnSave(wxCommandEvent& event)
{
    m_notesLog->OnSave(event);
}

void kvMainFrame::OnSaveAs(wxCommandEvent& event)
{
    m_notesLog->OnSaveAs(event);
}

void kvMainFrame::OnRemoveDuplicates(wxCommandEvent&)
{
    // The dropped entries are deleted: the list lets go of every row first.
    m_list->ClearList();
    const bool dropped = RemoveDuplicates();
    m_list->Rebuild();
    if (dropped)
        SaveLogFile(m_notesLog->GetLogFile());
}

void kvMainFrame::OnNetworkSettingsChanged(wxCommandEvent&)
{
    PrintTrace("IP Settings Changed..\n");
}

void kvMainFrame::OnEntryPoolEvent(wxCommandEvent& event)
{
    // Other pools' notices may climb here from child windows; only the entry pool's count.
    if (!m_notesLog || event.GetEventObject() != m_pool.get())
        return;
    // Before the log forgets the pending entries that the clear deleted.
    if (event.GetInt() == qbPOOL_CLEARED && m_received)
        m_received->PoolCleared();
    m_notesLog->OnEntryPoolEvent(event);
}

void kvMainFrame::OnExit(wxCommandEvent&)
{
    Close(false);
}

// The rest of the file is the event table, laid out by hand.
// clang-format off
wxBEGIN_EVENT_TABLE(kvMainFrame, wxFrame)
    EVT_TIMER(kvMainFrame::ID_TIMER, kvMainFrame::OnTimer)
    EVT_SOCKET(kvMainFrame::ID_SOCKET, kvMainFrame::OnSocket)
    EVT_MENU(kvMainFrame::ID_IMPORT_DATA, kvMainFrame::OnImportData)
    EVT_MENU(kvMainFrame::ID_MANUAL_ENTRY, kvMainFrame::OnManualEntry)
    EVT_MENU(kvMainFrame::ID_SELECT_NETWORK_INTERFACE, kvMainFrame::OnSelectNetworkInterface)
    EVT_MENU(wxID_NEW, kvMainFrame::OnNew)
    EVT_MENU(wxID_ABOUT, kvMainFrame::OnAbout)
    EVT_MENU(wxID_OPEN, kvMainFrame::OnOpen)
    EVT_MENU(wxID_SAVE, kvMainFrame::OnSave)
    EVT_MENU(wxID_SAVEAS, kvMainFrame::OnSaveAs)
    EVT_MENU(kvMainFrame::ID_REMOVE_DUPLICATES, kvMainFrame::OnRemoveDuplicates)
    EVT_COMMAND(wxID_ANY, qbEVT_NIC_SETTINGS_CHANGED, kvMainFrame::OnNetworkSettingsChanged)
    EVT_COMMAND(wxID_ANY, qbEVT_POOL, kvMainFrame::OnEntryPoolEvent)
    EVT_MENU(wxID_EXIT, kvMainFrame::OnExit)
wxEND_EVENT_TABLE()
