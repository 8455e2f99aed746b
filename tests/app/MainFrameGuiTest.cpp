// The main window as the program builds it, in a private network and with its own HOME: what it
// holds after start-up, how it reads or asks for the log, and what its commands, timer and
// closing do to the pool and the log file.
#include "Entry.h"
#include "EntryWizard.h"
#include "FilterList.h"
#include "MainFrame.h"
#include "PrivateNetwork.h"
#include "PropertyGrid.h"
#include "Recorder.h"
#include "SortedPool.h"
#include "TestSupport.h"
#include "WizardPageTextCtrl.h"
#include "WizardScript.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <wx/aboutdlg.h>
#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

namespace
{

// The log's column headings. Each Row below is one line in that layout, and the rows are declared
// out of order (B, A, C) so that callers can mix them and check the sorting.
const std::string Header = "EPOCH Time,ISO Date,ISO Time,UID,Note,Showname,Fixture ID,Username\n";
const std::string RowB = "2000,1970-01-01,00:00:02,0000-0000000B,b,S,2,Ann\n";
const std::string RowA = "1000,1970-01-01,00:00:01,0000-0000000A,a,S,1,Ann\n";
const std::string RowC = "3000,1970-01-01,00:00:03,0000-0000000C,c,S,3,Ann\n";
const uint32_t Loopback = 0x7F000001;

// Builds a received record with only the second opcode byte, the lowest UID byte, the timestamp
// and the message set, and everything else zero. strcpy fills the fields, so callers must keep the
// strings shorter than the fields. For "9000" and 0x09 the tests expect the row
// "9000,1970-01-01,00:00:09,0000-00000009,<message>,,0,", with the timestamp read as thousandths
// of a second and the show and user left empty.
SorvelEntryPacket Record(const char* timestamp, uint8_t lowUidByte, const char* message)
{
    SorvelEntryPacket record{};
    record.opcode[1] = 0x31;
    record.uid[0] = lowUidByte;
    std::strcpy(record.timestamp, timestamp);
    std::strcpy(record.message, message);
    return record;
}

// Where peers listen for the poll (UDP 8224 on every address).
class PollListener
{
public:
    // Binds port 8224 on any address, because sin_addr stays zero. The two-second receive timeout
    // keeps Receive from blocking forever when nothing comes. If bind fails, the test fails, but
    // the object is still built.
    PollListener() : m_fd(socket(AF_INET, SOCK_DGRAM, 0))
    {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(8224);
        const timeval wait{2, 0};
        setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        EXPECT_EQ(bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
    }
    ~PollListener() { close(m_fd); }

    // The next datagram, or "" when none came.
    std::string Receive()
    {
        char buffer[512];
        // On a timeout recv returns -1, which gives an empty string just as no data does. A
        // datagram longer than 512 bytes is cut short.
        const ssize_t size = recv(m_fd, buffer, sizeof buffer, 0);
        return size > 0 ? std::string(buffer, size) : std::string();
    }

private:
    int m_fd;
};

// Answers every modal dialog of one kind, also the toolkit's native ones, without showing it.
template <class Dialog> class DialogAnswerer : public wxModalDialogHook
{
public:
    explicit DialogAnswerer(std::function<int(Dialog&)> answer) : m_answer(std::move(answer)) { Register(); }

    // Counts the dialogs of this kind that were answered, for tests to compare with what they
    // expect.
    int shown = 0;

protected:
    // Returning wxID_NONE lets other kinds of dialog show as usual. For a Dialog, the answer
    // becomes the ShowModal result and the dialog is never shown.
    int Enter(wxDialog* dialog) override
    {
        auto* ours = dynamic_cast<Dialog*>(dialog);
        if (!ours)
            return wxID_NONE;
        ++shown;
        return m_answer(*ours);
    }
    void Exit(wxDialog*) override {}

private:
    std::function<int(Dialog&)> m_answer;
};

// Runs a step on every page that a wizard made elsewhere shows, as a user would act on it.
class WizardDriver : public wxEventFilter
{
public:
    explicit WizardDriver(std::function<void(wxWizard&, wxWizardPage*)> step) : m_step(std::move(step))
    {
        wxEvtHandler::AddFilter(this);
    }
    ~WizardDriver() override { wxEvtHandler::RemoveFilter(this); }

    // Acts only on page-shown events and passes every event on with Event_Skip, so the wizard
    // still handles it normally.
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() != wxEVT_WIZARD_PAGE_SHOWN)
            return Event_Skip;
        wxWizardPage* page = static_cast<wxWizardEvent&>(event).GetPage();
        // Finds the wizard through the page's top-level parent and queues the step with CallAfter.
        // The step runs only if the wizard is still modal and still on that page, so a step queued
        // for a page already left does nothing.
        if (auto* wizard = page ? dynamic_cast<wxWizard*>(wxGetTopLevelParent(page)) : nullptr)
            wizard->CallAfter(
                [this, wizard, page]
                {
                    if (wizard->IsModal() && wizard->GetCurrentPage() == page)
                        m_step(*wizard, page);
                });
        return Event_Skip;
    }

private:
    std::function<void(wxWizard&, wxWizardPage*)> m_step;
};

class MainFrameTest : public ::testing::Test
{
protected:
    // A default route over loopback lets the poll's broadcast come back to a test socket.
    static void SetUpTestSuite()
    {
        // Runs once for the suite. If the namespace or the route cannot be made, s_privateNetwork
        // stays false and SetUp skips each test.
        s_privateNetwork = EnterPrivateNetwork() && std::system("ip route add default dev lo") == 0;
    }

    void SetUp() override
    {
        if (!s_privateNetwork)
            GTEST_SKIP() << "needs root to make a network namespace of its own";
        // Points HOME at a fresh folder, so the settings file named by SettingsPath is read and
        // written there.
        setenv("HOME", home.Path().c_str(), 1);
        logPath = logDir.File("FixtureNotesLog.csv");
    }

    void TearDown() override { Close(); }

    // Starts the window with "LastFile" naming a log that holds the given rows.
    void StartWithLog(const std::string& rows)
    {
        // The settings name the log by its full path, so the window opens it at start-up instead
        // of asking for a folder.
        qbtest::WriteFile(logPath, Header + rows);
        qbtest::WriteFile(SettingsPath(), "LastFile=" + logPath + "\n");
        // The test never deletes the frame with delete; Close destroys it through the toolkit.
        frame = new kvMainFrame;
    }

    void Close()
    {
        if (!frame)
            return;
        // Destroy takes effect later, so Close waits until g_MainFrame turns null, which the tests
        // treat as the frame being gone.
        frame->Destroy();
        frame = nullptr;
        qbtest::WaitFor([] { return g_MainFrame == nullptr; });
    }

    std::string SettingsPath() const { return home.File(".KelvraZib"); }
    std::string Log() const { return qbtest::ReadFile(logPath); }
    qbBaseListPropertyGrid* List() const { return frame->GetList()->GetList(); }

    // Reads each row's GenericTimestamp in list order, which the tests use to check sorting and
    // removals.
    std::vector<wxString> ListedTimestamps() const
    {
        std::vector<wxString> shown;
        for (long row = 0; row < List()->GetItemCount(); ++row)
            shown.push_back(List()->GetRowObject(row)->GetPropertyValue("GenericTimestamp"));
        return shown;
    }

    void Tick()
    {
        // Calls the handler directly with an event for the frame's own timer, so a tick happens at
        // once and in step with the test, without waiting for the 1000 ms interval.
        wxTimerEvent tick(frame->GetTimer());
        frame->OnTimer(tick);
    }

    // As a peer on this host sends a record to the program.
    static void SendToProgram(const SorvelEntryPacket& record)
    {
        // Sends the raw record to UDP port 8225 on loopback, so it arrives through the frame's
        // socket as a peer's packet would.
        const int out = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in program{};
        program.sin_family = AF_INET;
        program.sin_port = htons(8225);
        program.sin_addr.s_addr = htonl(Loopback);
        sendto(out, &record, sizeof record, 0, reinterpret_cast<sockaddr*>(&program), sizeof program);
        close(out);
    }

    void Command(int id)
    {
        // The frame handles the command before this returns, as it would a click on its menu item.
        wxCommandEvent command(wxEVT_MENU, id);
        frame->ProcessWindowEvent(command);
    }

    static bool s_privateNetwork;
    qbtest::TempDir home;
    qbtest::TempDir logDir;
    std::string logPath;
    kvMainFrame* frame = nullptr;
};

// Stays false until SetUpTestSuite succeeds.
bool MainFrameTest::s_privateNetwork = false;

TEST_F(MainFrameTest, StartsWithThePoolItsViewsAndTheLogInKeyOrder)
{
    // The rows go in as B, C, A, and the list must show them sorted by timestamp.
    StartWithLog(RowB + RowC + RowA);

    EXPECT_EQ(g_MainFrame, frame);
    EXPECT_EQ(frame->GetTitle(), "Kelvra Zib");
    EXPECT_EQ(wxTheApp->GetVendorName(), "Tessel lighting bv");
    ASSERT_NE(g_Pool, nullptr);
    EXPECT_EQ(g_Pool->GetKeys(),
              wxArrayString(
                  3, std::vector<wxString>{"GenericDescription", "GenericTimestamp", "GenericUID"}.data()));
    EXPECT_NE(g_Pool->GetHandlers().Find(frame), nullptr);
    EXPECT_EQ(g_PropertyGrid, frame->GetPropertyGrid());
    EXPECT_EQ(frame->GetPropertyGrid()->GetName(), "Property");
    EXPECT_EQ(List()->GetHeadings(),
              wxArrayString(8, std::vector<wxString>{"Timestamp", "UID", "Date", "Time", "Message", "User",
                                                     "Show", "Fixture ID"}
                                   .data()));

    EXPECT_EQ(ListedTimestamps(), (std::vector<wxString>{"1000", "2000", "3000"}));
    EXPECT_EQ(frame->GetNotesLog().GetLogFile(), wxString::FromUTF8(logPath));
    EXPECT_TRUE(frame->GetTimer().IsRunning());
    EXPECT_EQ(frame->GetTimer().GetInterval(), 1000);
    EXPECT_TRUE(frame->GetSocket().IsOpen());

    EXPECT_EQ(frame->GetSize(), wxSize(1300, 700));
    const wxRect screen = wxGetClientDisplayRect();
    // Allows one pixel: the frame's top plus half its 700-pixel height should fall on the middle
    // of the screen.
    EXPECT_NEAR(frame->GetRect().GetTop() + 350, screen.GetTop() + screen.GetHeight() / 2, 1);

    wxAuiManager& docking = frame->GetAuiManager();
    const wxAuiPaneInfo& listPane = docking.GetPane(frame->GetList());
    const wxAuiPaneInfo& gridPane = docking.GetPane(frame->GetPropertyGrid());
    ASSERT_TRUE(listPane.IsOk() && gridPane.IsOk());
    EXPECT_EQ(listPane.dock_direction, wxAUI_DOCK_CENTER);
    EXPECT_EQ(listPane.caption, "Entries");
    EXPECT_EQ(gridPane.dock_direction, wxAUI_DOCK_RIGHT);
    EXPECT_EQ(gridPane.dock_layer, 1);
    EXPECT_EQ(gridPane.caption, "Properties");
    // Neither pane may be pinned or closed by the user.
    for (const wxAuiPaneInfo* pane : {&listPane, &gridPane})
        EXPECT_FALSE(pane->HasPinButton() || pane->HasCloseButton()) << pane->name;
}

TEST_F(MainFrameTest, MenusAndToolbarCarryTheirCommands)
{
    StartWithLog(RowA);

    struct Item
    {
        wxString menu;
        int id;
        wxString label;
        wxString help;
    };
    const std::vector<Item> expected = {
        {"&File", wxID_NEW, "&New\tCtrl-n", "Create new database file"},
        {"&File", wxID_OPEN, "&Open\tCtrl-o", "Open database file"},
        {"&File", wxID_SAVEAS, "Save As\tCtrl-shift-s", "Save database file as"},
        {"&File", wxID_EXIT, "E&xit\tCtrl-q", "Quit Kelvra Zib"},
        {"&Edit", kvMainFrame::ID_MANUAL_ENTRY, "Manual Entry\tCtrl-m", "Add manual a new Entry's"},
        {"&Edit", kvMainFrame::ID_REMOVE_DUPLICATES, "Remove Duplicates", "Remove duplicate Entry's"},
        {"&Edit", kvMainFrame::ID_SELECT_NETWORK_INTERFACE, "Select Nework Interface",
         "Select the Nework Interface used for communication"},
        {"&Help", wxID_ABOUT, "&About", ""},
    };
    std::vector<Item> built;
    wxMenuBar* menuBar = frame->GetMenuBar();
    ASSERT_NE(menuBar, nullptr);
    for (size_t i = 0; i < menuBar->GetMenuCount(); ++i)
        for (const wxMenuItem* item : menuBar->GetMenu(i)->GetMenuItems())
        {
            // Every item must be a plain command, with no checks or radio items.
            EXPECT_EQ(item->GetKind(), wxITEM_NORMAL);
            built.push_back({menuBar->GetMenuLabel(i), item->GetId(), item->GetItemLabel(), item->GetHelp()});
        }
    // Compares items in order across all menus, so a moved item fails as well as a changed one.
    ASSERT_EQ(built.size(), expected.size());
    for (size_t i = 0; i < built.size(); ++i)
    {
        EXPECT_EQ(built[i].menu, expected[i].menu) << i;
        EXPECT_EQ(built[i].id, expected[i].id) << i;
        EXPECT_EQ(built[i].label.ToStdString(), expected[i].label.ToStdString()) << i;
        // A standard command without a help text gets the toolkit's own.
        if (!expected[i].help.empty())
        {
            EXPECT_EQ(built[i].help.ToStdString(), expected[i].help.ToStdString()) << i;
        }
    }

    wxToolBar* toolBar = frame->GetToolBar();
    ASSERT_NE(toolBar, nullptr);
    EXPECT_EQ(toolBar->GetName(), "toolbar");
    ASSERT_EQ(toolBar->GetToolsCount(), 2u);
    EXPECT_EQ(toolBar->GetToolByPos(0)->GetId(), kvMainFrame::ID_IMPORT_DATA);
    EXPECT_EQ(toolBar->GetToolByPos(0)->GetLabel(), "Import Data");
    EXPECT_EQ(toolBar->GetToolByPos(0)->GetShortHelp(), "Import Device data from a .csv file");
    EXPECT_EQ(toolBar->GetToolByPos(1)->GetId(), kvMainFrame::ID_MANUAL_ENTRY);
    EXPECT_EQ(toolBar->GetToolByPos(1)->GetLabel(), "Manual Entry");
    EXPECT_EQ(toolBar->GetToolByPos(1)->GetShortHelp(), "Add a note to a Device");
    // The image list holds three images of 512 by 512, while the first tool's bitmap is 32 by 32.
    EXPECT_EQ(frame->GetToolImages().GetImageCount(), 3);
    EXPECT_EQ(frame->GetToolImages().GetSize(), wxSize(512, 512));
    EXPECT_EQ(toolBar->GetToolByPos(0)->GetNormalBitmap().GetSize(), wxSize(32, 32));

    const wxAboutDialogInfo about = kvMainFrame::AboutInfo();
    EXPECT_EQ(about.GetName(), "Kelvra Zib");
    // Only the end of the version text is fixed, and it may contain no double space.
    EXPECT_TRUE(about.GetVersion().EndsWith(" 1.0b7")) << about.GetVersion();
    EXPECT_FALSE(about.GetVersion().Contains("  "));
}

// Start-up without a usable "LastFile" asks for a folder; a cancel keeps what was named.
TEST_F(MainFrameTest, NoUsableLastFileAsksForAFolder)
{
    struct Case
    {
        const char* name;
        std::string settings;
        // What GetLogFile should report after the folder dialog is cancelled: empty with no
        // settings, otherwise the missing path that was named.
        wxString logAfterCancel;
    };
    const std::string missing = logDir.File("gone.csv");
    const std::vector<Case> cases = {
        {"no settings", "", ""},
        {"missing file", "LastFile=" + missing + "\n", wxString::FromUTF8(missing)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Removes the previous case's settings; when this case has none, the file stays absent.
        std::remove(SettingsPath().c_str());
        if (!c.settings.empty())
            qbtest::WriteFile(SettingsPath(), c.settings);
        wxString message;
        // Made before the frame, so the folder dialog the constructor opens is cancelled rather
        // than shown.
        DialogAnswerer<wxDirDialog> answerer(
            [&](wxDirDialog& dialog)
            {
                message = dialog.GetMessage();
                return wxID_CANCEL;
            });
        frame = new kvMainFrame;
        EXPECT_EQ(answerer.shown, 1);
        EXPECT_EQ(message, "Select the location for the Fixture Note Log file");
        EXPECT_EQ(frame->GetNotesLog().GetLogFile(), c.logAfterCancel);
        // The pool stays empty because no log was read.
        EXPECT_EQ(g_Pool->GetList()->GetCount(), 0u);
        Close();
    }
}

TEST_F(MainFrameTest, TimerAppendsTheKeptEntriesInArrivalOrderThenPolls)
{
    StartWithLog(RowA);
    qbtest::Recorder recorder;
    // The recorder sees every pool event, so the test can check that each received record adds one
    // object.
    g_Pool->AddReference(&recorder);

    // The records arrive as 9000 then 8000. The log must keep that arrival order, not timestamp
    // order, while the list holds all three rows.
    frame->AddReceivedEntry(Record("9000", 0x09, "from the network"), Loopback);
    frame->AddReceivedEntry(Record("8000", 0x08, "and another"), Loopback);
    EXPECT_EQ(recorder.Values(qbEVT_POOL), (std::vector<int>{qbPOOL_OBJECT_ADDED, qbPOOL_OBJECT_ADDED}));
    EXPECT_EQ(ListedTimestamps().size(), 3u);
    // Both records wait in the notes log until a tick writes them.
    EXPECT_EQ(frame->GetNotesLog().GetPendingEntries().GetCount(), 2u);

    // Bound before the tick, so the acknowledgements and the poll sent during it are caught.
    PollListener poll;
    Tick();
    // The records' acknowledgements go to their sender (this host) once the rows are written,
    // before the poll.
    for (const char* message : {"from the network", "and another"})
        EXPECT_NE(poll.Receive().find(message), std::string::npos) << message;
    // After the acknowledgements, the tick sends the 16-byte poll.
    EXPECT_EQ(poll.Receive(), std::string("Sorvel\0\x01\0\x30\0\0\0\0\0\0", 16));
    EXPECT_EQ(Log(), Header + RowA + "9000,1970-01-01,00:00:09,0000-00000009,from the network,,0,\n" +
                         "8000,1970-01-01,00:00:08,0000-00000008,and another,,0,\n");
    EXPECT_EQ(frame->GetNotesLog().GetPendingEntries().GetCount(), 0u);
    // No lock file is left after the write.
    EXPECT_FALSE(wxFileExists(logDir.File("FixtureNotesLog.lck")));
    g_Pool->RemoveReference(&recorder);
}

// A peer's record over the network while the log cannot be written: kept once however often it
// comes, and not acknowledged; once the log can be written again, the tick writes its row and
// acknowledges it, before the poll.
TEST_F(MainFrameTest, ReceivedRecordIsAcknowledgedOnlyOnceItsRowIsInTheLog)
{
    StartWithLog(RowA);
    PollListener peer; // the peer's side: acknowledgements and polls arrive at 8224
    const SorvelEntryPacket record = Record("9000", 0x09, "over the wire");
    const std::string away = logPath + ".away";
    ASSERT_EQ(0, std::rename(logPath.c_str(), away.c_str()));
    // A folder takes the log's place, so writes fail while the file is kept aside.
    ASSERT_TRUE(wxMkdir(logPath));
    for (int arrival = 0; arrival < 2; ++arrival)
    {
        SendToProgram(record);
        // The count reaches 2 (RowA plus the record) on the first arrival and stays 2 on the
        // second, since it is the same record.
        EXPECT_TRUE(qbtest::WaitFor([] { return g_Pool->GetList()->GetCount() == 2; }));
        // Pumps events so the frame handles the socket's data before the tick.
        qbtest::Pump(50);
        Tick();
        // Only the poll arrives, because a record that cannot be written is not acknowledged.
        EXPECT_EQ(peer.Receive(), std::string("Sorvel\0\x01\0\x30\0\0\0\0\0\0", 16));
    }
    EXPECT_EQ(g_Pool->GetList()->GetCount(), 2u);

    ASSERT_TRUE(wxRmdir(logPath));
    ASSERT_EQ(0, std::rename(away.c_str(), logPath.c_str()));
    // With the log back, this tick writes the row, acknowledges the record once and then polls.
    Tick();
    const SorvelEntryPacket ack = SorvelAcknowledgement(record);
    EXPECT_EQ(peer.Receive(), std::string(reinterpret_cast<const char*>(&ack), sizeof ack));
    EXPECT_EQ(peer.Receive(), std::string("Sorvel\0\x01\0\x30\0\0\0\0\0\0", 16));
    EXPECT_EQ(Log(), Header + RowA + "9000,1970-01-01,00:00:09,0000-00000009,over the wire,,0,\n");
}

// A modal dialog runs a nested event loop: a record that arrives meanwhile is still kept,
// written by the window's own timer and acknowledged.
TEST_F(MainFrameTest, RecordsAreTakenAndAcknowledgedWhileADialogIsOpen)
{
    StartWithLog(RowA);
    PollListener peer;
    const SorvelEntryPacket record = Record("9000", 0x09, "during a dialog");
    const std::string row = "9000,1970-01-01,00:00:09,0000-00000009,during a dialog,,0,\n";
    // ShowModal runs the dialog's own event loop until the watcher ends it.
    wxDialog dialog(frame, wxID_ANY, "busy");
    wxTimer watcher;
    int ticks = 0;
    watcher.Bind(wxEVT_TIMER,
                 [&](wxTimerEvent&)
                 {
                     // The first watcher tick sends the record. Later ticks end the dialog once
                     // the row is in the log, or after 100 ticks (about five seconds at 50 ms), so
                     // the test cannot hang.
                     if (ticks++ == 0)
                         SendToProgram(record);
                     if (Log().find(row) != std::string::npos || ticks > 100)
                         dialog.EndModal(wxID_OK);
                 });
    watcher.Start(50);
    dialog.ShowModal();
    watcher.Stop();

    EXPECT_EQ(Log(), Header + RowA + row);
    const SorvelEntryPacket ack = SorvelAcknowledgement(record);
    std::string got;
    // The frame's polls are 16 bytes long and are skipped; the first other datagram must be the
    // acknowledgement.
    while ((got = peer.Receive()).size() == 16) // the polls of the ticks before
    {
    }
    EXPECT_EQ(got, std::string(reinterpret_cast<const char*>(&ack), sizeof ack));
}

TEST_F(MainFrameTest, ManualEntryKeepsAConfirmedNoteOnly)
{
    StartWithLog(RowA);
    qbtest::Recorder recorder;
    g_Pool->AddReference(&recorder);

    // Runs the wizard twice, first cancelled on a later page and then finished, so only the second
    // run may add an entry.
    for (bool confirm : {false, true})
    {
        SCOPED_TRACE(confirm ? "finished" : "cancelled");
        WizardDriver driver(
            [confirm](wxWizard& wizard, wxWizardPage* page)
            {
                auto* text = wxDynamicCast(page->FindWindow(qbWizardPageTextCtrl::ID_TEXT), wxTextCtrl);
                ASSERT_NE(text, nullptr);
                // The first page, which has no previous page, gets the UID; later pages get the
                // message.
                text->WriteText(page->GetPrev() ? "gobo stuck" : "UID: 0123-456789AB");
                // The first page always goes forward; a later page cancels in the first run and
                // goes forward in the second.
                qbtest::Press(wizard, page->GetPrev() && !confirm ? wxID_CANCEL : wxID_FORWARD);
            });
        Command(kvMainFrame::ID_MANUAL_ENTRY);
    }

    // A single pool event shows that the cancelled run added nothing.
    EXPECT_EQ(recorder.Values(qbEVT_POOL), (std::vector<int>{qbPOOL_OBJECT_ADDED}));
    ASSERT_EQ(g_Pool->GetList()->GetCount(), 2u);
    const qbObjectWithProperties* kept = g_Pool->GetList()->GetLast()->GetData();
    EXPECT_EQ(kept->GetPropertyValue("GenericUID"), "0123-456789AB");
    EXPECT_EQ(kept->GetPropertyValue("GenericMessage"), "gobo stuck");
    // Only the last three digits of the manual entry's timestamp are checked, and they must be
    // zero.
    EXPECT_TRUE(kept->GetPropertyValue("GenericTimestamp").EndsWith("000"));
    // The manual entry waits to be written, just as a received one does.
    EXPECT_EQ(frame->GetNotesLog().GetPendingEntries().GetCount(), 1u);
    EXPECT_EQ(List()->GetItemCount(), 2);
    g_Pool->RemoveReference(&recorder);
}

// Another copy appended a row since the log was read; two selected rows go, and only they.
TEST_F(MainFrameTest, RemovingSelectedRowsRewritesTheLogWithoutExactlyThem)
{
    const std::string rowD = "4000,1970-01-01,00:00:04,0000-0000000D,d,S,4,Ann\n";
    const std::string rowE = "5000,1970-01-01,00:00:05,0000-0000000E,e,S,5,Ann\n";
    const std::string appended = "500,1970-01-01,00:00:00,0000-00000009,from another copy,S,9,Bob\n";
    StartWithLog(RowA + RowB + RowC + rowD + rowE);
    // This row is added after start-up, so the pool never holds it; it stands for a row written by
    // another copy.
    qbtest::WriteFile(logPath, Log() + appended);
    // Rows 1 and 2 of the sorted list are B (2000) and C (3000).
    List()->GetRowObject(1)->SetSelected(true, true);
    List()->GetRowObject(2)->SetSelected(true, true);
    // The selection reaches the property grid through events, so the test waits up to a second for
    // both objects.
    qbtest::WaitFor([&] { return frame->GetPropertyGrid()->GetObjectCount() == 2; }, 1000);

    frame->GetList()->RemoveSelected();

    // The rewrite drops B and C only and keeps the appended row, which the list never held.
    EXPECT_EQ(Log(), Header + RowA + rowD + rowE + appended);
    EXPECT_EQ(ListedTimestamps(), (std::vector<wxString>{"1000", "4000", "5000"}));
    // Removed rows leave the property grid too.
    EXPECT_EQ(frame->GetPropertyGrid()->GetObjectCount(), 0u);
}

// A log that cannot be written is shown once in a notice that keeps nothing waiting: the timer
// goes on, and the notice does not come again every second.
TEST_F(MainFrameTest, ALogThatCannotBeWrittenIsShownOnceWithoutStoppingTheWindow)
{
    StartWithLog(RowA);
    frame->AddReceivedEntry(Record("9000", 0x09, "waits"), Loopback);
    ASSERT_EQ(::unlink(logPath.c_str()), 0);
    // With the file gone and a folder in its place, the tick's write fails.
    ASSERT_EQ(::mkdir(logPath.c_str(), 0777), 0); // a folder where the log should be
    Tick();
    // Finds the notice by its window name.
    auto* notice = dynamic_cast<wxDialog*>(wxWindow::FindWindowByName("notesLogProblem"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->IsShown());
    EXPECT_FALSE(notice->IsModal());
    // Hiding it stands for the user closing it, and the next tick, with the log still failing,
    // must not show it again.
    notice->Hide();
    Tick();
    EXPECT_FALSE(notice->IsShown());
    // After two failed ticks the entry is still pending.
    EXPECT_EQ(frame->GetNotesLog().GetPendingEntries().GetCount(), 1u);

    ASSERT_EQ(::rmdir(logPath.c_str()), 0);
    Tick();
    // The old log was removed, so the new file holds only the pending row, with no header.
    EXPECT_EQ(Log(), "9000,1970-01-01,00:00:09,0000-00000009,waits,,0,\n");
}

TEST_F(MainFrameTest, RemoveDuplicatesRefillsTheListAndRewritesOnlyWhenSomethingWent)
{
    StartWithLog(RowA + RowB);
    // RowA and RowB differ, so nothing is removed and the file is left as it was.
    Command(kvMainFrame::ID_REMOVE_DUPLICATES);
    EXPECT_EQ(Log(), Header + RowA + RowB) << "nothing dropped, nothing written";

    Close();
    // Each row appears twice, and rows 1 and 3 of the sorted list are selected before the
    // duplicates go.
    StartWithLog(RowA + RowB + RowA + RowB);
    // A selected duplicate is shown in the grid and the list when it goes.
    List()->GetRowObject(1)->SetSelected(true, true);
    List()->GetRowObject(3)->SetSelected(true, true);
    Command(kvMainFrame::ID_REMOVE_DUPLICATES);
    // Pumps events so the list and the grid take in the removals.
    qbtest::Pump(150);

    EXPECT_EQ(ListedTimestamps(), (std::vector<wxString>{"1000", "2000"}));
    EXPECT_EQ(g_Pool->GetList()->GetCount(), 2u);
    // The log is rewritten with each row once and the header kept.
    EXPECT_EQ(Log(), Header + RowA + RowB);
}

TEST_F(MainFrameTest, ForeignPoolsAndTheInterfaceDialogLeaveTheLogAlone)
{
    StartWithLog(RowA);
    // Adds a line the frame never read, so any rewrite of the log would show as a change.
    const std::string before = Log() + "tail\n";
    qbtest::WriteFile(logPath, before);

    qbPool other(10);
    kvEntry* stranger = new kvEntry;
    other.Add(stranger, false, false);
    other.AddReference(frame);
    // Clears a pool that is not g_Pool but has the frame as a reference; the log must stay
    // untouched.
    other.Clear(true, true, true);
    // The interface dialog is modeless; asking again only shows it again.
    for (int i = 0; i < 2; ++i)
    {
        Command(kvMainFrame::ID_SELECT_NETWORK_INTERFACE);
        EXPECT_TRUE(frame->GetNICDialog().IsShown());
    }
    frame->GetNICDialog().Hide();
    testing::internal::CaptureStdout();
    wxCommandEvent nicClosed(qbEVT_NIC_SETTINGS_CHANGED);
    // The settings-changed event is expected only to print its message.
    frame->ProcessWindowEvent(nicClosed);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "IP Settings Changed..\n");

    EXPECT_EQ(Log(), before);
}

TEST_F(MainFrameTest, ClosingWritesPendingEntriesAndKeepsLastFile)
{
    StartWithLog(RowA);
    frame->AddReceivedEntry(Record("9000", 0x09, "late"), Loopback);
    // Exit closes the frame itself, and once it is gone the test expects the pending record to be
    // written and the settings to be saved.
    Command(wxID_EXIT);
    qbtest::WaitFor([] { return g_MainFrame == nullptr; });
    // The frame is already destroyed; clearing the pointer keeps TearDown's Close from destroying
    // it again.
    frame = nullptr;

    EXPECT_EQ(g_MainFrame, nullptr);
    EXPECT_EQ(g_Pool, nullptr);
    EXPECT_EQ(Log(), Header + RowA + "9000,1970-01-01,00:00:09,0000-00000009,late,,0,\n");
    // After closing, LastFile still names the log.
    EXPECT_NE(qbtest::ReadFile(SettingsPath()).find("LastFile=" + logPath), std::string::npos);
}

} // namespace
