/*
 * Tests the network-interface dialog against real interfaces made in a private network namespace,
 * so each test controls exactly what the dialog enumerates. The `Dialog` subclass exposes the
 * radio box, the name list and the no-adapters text, while the fixture's owner frame records each
 * event the dialog sends through `m_Told`. A test builds interfaces, opens the dialog with `Open`
 * (or shows it again with `Reopen`), drives it, and closes it with `CloseByUser` or Escape. It
 * then checks the buttons, the stored address and broadcast in host byte order, and how many
 * settings-changed events reached the owner.
 */
#include "NICSelectionDialog.h"
#include "PrivateNetwork.h"
#include "Recorder.h"
#include "TestSupport.h"

#include <algorithm>
#include <arpa/inet.h>
#include <vector>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

namespace
{
// Opens the dialog's innards to the tests.
class Dialog : public qbNICSelectionDialog
{
public:
    using qbNICSelectionDialog::m_ContentPanel;
    using qbNICSelectionDialog::m_InterfaceNames;
    using qbNICSelectionDialog::m_NoAdaptersText;
    using qbNICSelectionDialog::m_RadioBox;
    using qbNICSelectionDialog::qbNICSelectionDialog;

    // Button labels in order; empty when the dialog has no radio box, as it does when no interface
    // qualifies.
    std::vector<wxString> Buttons() const
    {
        std::vector<wxString> texts;
        for (unsigned i = 0; m_RadioBox && i < m_RadioBox->GetCount(); ++i)
            texts.push_back(m_RadioBox->GetString(i));
        return texts;
    }
    // True only when the radio box is absent and the no-adapters text is both visible and placed
    // in a sizer, so a hidden or unplaced text does not count.
    bool ShowsNoAdapters() const
    {
        return !m_RadioBox && m_NoAdaptersText->IsShown() && m_NoAdaptersText->GetContainingSizer();
    }
};

// Every test runs in its own network namespace with exactly the interfaces it creates, under a
// frame that owns the dialog and records what the dialog tells it.
class NICSelectionDialogTest : public ::testing::Test
{
protected:
    // The namespace must exist before anything is created; a fatal failure here stops the test
    // before it adds interfaces to the host's own namespace.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(qbtest::EnterPrivateNetwork());
        m_Owner = new wxFrame(nullptr, wxID_ANY, "owner");
        m_Owner->PushEventHandler(&m_Told);
    }
    void TearDown() override
    {
        // Nothing to undo when `SetUp` stopped before creating the owner.
        if (!m_Owner)
            return;
        // `m_Told` is a member rather than a heap object, so it comes off the frame's handler
        // stack before the frame is destroyed.
        m_Owner->PopEventHandler();
        m_Owner->Destroy();
        // Top-level windows are destroyed at idle time; pumping lets the frame and the dialog it
        // owns go before the next test.
        qbtest::Pump();
    }

    // Constructs the dialog under the owner and shows it until its first paint.
    Dialog* Open()
    {
        auto* dialog = new Dialog(m_Owner, "Network interface");
        Reopen(dialog);
        return dialog;
    }
    // Shows as the owner's menu does. The window must be on screen before it is closed: a map
    // event that arrives after a hide makes GTK count the dialog as shown again.
    static void Reopen(Dialog* dialog)
    {
        // `painted` lives on this stack frame, so the handler is unbound before returning and a
        // later paint cannot write to it.
        bool painted = false;
        const auto onPaint = [&](wxPaintEvent& event)
        {
            painted = true;
            event.Skip();
        };
        dialog->Bind(wxEVT_PAINT, onPaint);
        dialog->Show();
        EXPECT_TRUE(qbtest::WaitFor([&] { return painted; }));
        EXPECT_TRUE(dialog->Unbind(wxEVT_PAINT, onPaint));
    }
    // Closes as the user does with the close box; the dialog stays alive, hidden.
    static void CloseByUser(Dialog* dialog)
    {
        dialog->Close();
        qbtest::Pump(20);
        EXPECT_FALSE(dialog->IsShown());
    }
    // Settings-changed events the owner has received so far; in the tests a close with at least
    // one button sends one.
    size_t Changes() const { return m_Told.Count(qbEVT_NIC_SETTINGS_CHANGED); }
    // Newest settings-changed event; the tests call it only after checking that `Changes()` is at
    // least one.
    const qbtest::RecordedEvent& LastChange() const
    {
        const auto& events = m_Told.Events();
        return *std::find_if(events.rbegin(), events.rend(),
                             [](const auto& e) { return e.type == qbEVT_NIC_SETTINGS_CHANGED; });
    }

    wxFrame* m_Owner = nullptr;
    qbtest::Recorder m_Told;
};

wxUint32 Host(const char* dotted)
{
    return ntohl(inet_addr(dotted));
}

const wxString kEn0 = "en0 (IP: 192.168.1.20, Broadcast Addr.: 192.168.1.255)";
} // namespace

TEST_F(NICSelectionDialogTest, OneInterfaceIsOfferedStoredAndReported)
{
    // Loopback is up, down0 is down and v6only has only an IPv6 address, so en0 is the only
    // interface that gets a button.
    qbtest::Ip("link set lo up");
    qbtest::AddInterface("en0", {"192.168.1.20/24"});
    qbtest::AddInterface("down0", {"198.18.0.1/24"}, false);
    qbtest::AddInterface("v6only", {});
    qbtest::Ip("-6 addr add fd00::1/64 dev v6only");
    m_Owner->SetSize(0, 0, 200, 100);

    Dialog* dialog = Open();
    EXPECT_EQ(dialog->GetTitle(), "Network interface");
    EXPECT_EQ(dialog->GetSize(), wxSize(600, 500));
    const wxSize screen = wxGetDisplaySize();
    EXPECT_EQ(dialog->GetPosition(), wxPoint((screen.x - 600) / 2, (screen.y - 500) / 2))
        << "centred on the screen";
    ASSERT_TRUE(dialog->m_RadioBox);
    EXPECT_EQ(dialog->m_RadioBox->GetId(), 1);
    EXPECT_EQ(dialog->m_RadioBox->GetLabel(), "Network Interface Options");
    EXPECT_EQ(dialog->Buttons(), std::vector<wxString>{kEn0});
    EXPECT_FALSE(dialog->m_NoAdaptersText->IsShown());
    // The first interface is stored as soon as the dialog exists.
    EXPECT_EQ(dialog->m_SelectedAddress, Host("192.168.1.20"));
    EXPECT_EQ(dialog->m_SelectedBroadcast, Host("192.168.1.255"));

    // A user close stores the chosen interface and sends exactly one event to the owner, with the
    // dialog as sender and no id, value, text or client data.
    CloseByUser(dialog);
    ASSERT_EQ(Changes(), 1u);
    EXPECT_EQ(LastChange().sender, dialog);
    EXPECT_EQ(LastChange().id, wxID_ANY);
    EXPECT_EQ(LastChange().value, 0);
    EXPECT_EQ(LastChange().text, "");
    EXPECT_EQ(LastChange().clientData, nullptr);
}

TEST_F(NICSelectionDialogTest, LoopbackMulticastAndReservedGetNoButton)
{
    // These addresses are enumerated, as `m_InterfaceNames` shows, but the dialog gives none of
    // them a button.
    qbtest::AddInterface("lo2", {"127.0.0.2/8"});
    qbtest::AddInterface("mc", {"224.0.0.1/32"});
    qbtest::AddInterface("res", {"240.1.2.3/8"});

    Dialog* dialog = Open();
    EXPECT_EQ(std::vector<wxString>(dialog->m_InterfaceNames.begin(), dialog->m_InterfaceNames.end()),
              (std::vector<wxString>{"lo2", "mc", "res"}));
    EXPECT_TRUE(dialog->ShowsNoAdapters());
    EXPECT_EQ(dialog->m_NoAdaptersText->GetLabel(), "No network adapters connected.");

    // With no button nothing is stored and the owner is not told.
    CloseByUser(dialog);
    EXPECT_EQ(Changes(), 0u);
    EXPECT_EQ(dialog->m_SelectedAddress, 0u);
}

TEST_F(NICSelectionDialogTest, NoInterfaceAtAllSendsNothing)
{
    Dialog* dialog = Open();
    EXPECT_TRUE(dialog->m_InterfaceNames.empty());
    EXPECT_TRUE(dialog->ShowsNoAdapters());
    CloseByUser(dialog);
    EXPECT_EQ(Changes(), 0u);
    EXPECT_EQ(dialog->m_SelectedAddress | dialog->m_SelectedBroadcast, 0u);
}

TEST_F(NICSelectionDialogTest, OnlyTheFirstTenAreConsidered)
{
    // Twelve up interfaces exist, yet only the first ten enumerated become buttons.
    for (int i = 0; i < 12; ++i)
        qbtest::AddInterface("q" + std::to_string(i), {"198.18.0." + std::to_string(10 + i) + "/24"});
    Dialog* dialog = Open();
    const std::vector<wxString> buttons = dialog->Buttons();
    ASSERT_EQ(buttons.size(), 10u);
    EXPECT_EQ(buttons.front(), "q0 (IP: 198.18.0.10, Broadcast Addr.: 198.18.0.255)");
    EXPECT_EQ(buttons.back(), "q9 (IP: 198.18.0.19, Broadcast Addr.: 198.18.0.255)");
}

TEST_F(NICSelectionDialogTest, BroadcastFollowsTheNetmask)
{
    qbtest::AddInterface("wide", {"10.1.2.3/0"});
    qbtest::AddInterface("host", {"198.18.0.7/32"});
    qbtest::AddInterface("odd", {"172.16.5.9/20"});
    Dialog* dialog = Open();
    EXPECT_EQ(dialog->Buttons(), (std::vector<wxString>{
                                     "wide (IP: 10.1.2.3, Broadcast Addr.: 255.255.255.255)",
                                     "host (IP: 198.18.0.7, Broadcast Addr.: 198.18.0.7)",
                                     "odd (IP: 172.16.5.9, Broadcast Addr.: 172.16.15.255)",
                                 }));
}

TEST_F(NICSelectionDialogTest, ReopeningKeepsTheChosenButtonByItsText)
{
    qbtest::AddInterface("a0", {"198.18.0.1/24"});
    qbtest::AddInterface("a1", {"198.18.0.2/24"});
    qbtest::AddInterface("a2", {"198.18.0.3/24"});
    Dialog* dialog = Open();
    ASSERT_EQ(dialog->Buttons().size(), 3u);
    // Choosing a button only moves the radio box; the stored address changes at the close below.
    dialog->m_RadioBox->SetSelection(1);

    CloseByUser(dialog);
    EXPECT_EQ(dialog->m_SelectedAddress, Host("198.18.0.2"));
    EXPECT_EQ(dialog->m_SelectedBroadcast, Host("198.18.0.255"));
    Reopen(dialog);
    EXPECT_EQ(dialog->m_RadioBox->GetSelection(), 1);

    // The chosen interface's address changes: its text is gone, so the first button is chosen.
    CloseByUser(dialog);
    // a1's new address changes its label, so on reopening no button matches the remembered text.
    qbtest::ReplaceAddress("a1", "198.18.0.22/24");
    Reopen(dialog);
    EXPECT_EQ(dialog->m_RadioBox->GetString(1), "a1 (IP: 198.18.0.22, Broadcast Addr.: 198.18.0.255)");
    EXPECT_EQ(dialog->m_RadioBox->GetSelection(), 0);
    EXPECT_EQ(dialog->m_SelectedAddress, Host("198.18.0.2")) << "stored values change only on close";
    CloseByUser(dialog);
    EXPECT_EQ(dialog->m_SelectedAddress, Host("198.18.0.1"));
    // One event per close that had buttons: three closes, three events.
    EXPECT_EQ(Changes(), 3u);
}

TEST_F(NICSelectionDialogTest, InterfacesComingAndGoingBetweenShows)
{
    Dialog* dialog = Open();
    EXPECT_TRUE(dialog->ShowsNoAdapters());

    CloseByUser(dialog);
    qbtest::AddInterface("en0", {"192.168.1.20/24"});
    Reopen(dialog);
    EXPECT_EQ(dialog->Buttons(), std::vector<wxString>{kEn0});
    EXPECT_FALSE(dialog->m_NoAdaptersText->IsShown());
    EXPECT_EQ(dialog->m_RadioBox->GetSelection(), 0);
    // The no-adapters text has left the sizer, leaving the radio box as its only item.
    EXPECT_EQ(dialog->m_RadioBox->GetContainingSizer()->GetItemCount(), 1u);
    CloseByUser(dialog);
    EXPECT_EQ(dialog->m_SelectedAddress, Host("192.168.1.20"));
    EXPECT_EQ(Changes(), 1u);

    // With en0 down no interface qualifies; the close sends nothing and keeps the earlier stored
    // address.
    qbtest::Ip("link set en0 down");
    Reopen(dialog);
    EXPECT_TRUE(dialog->ShowsNoAdapters());
    CloseByUser(dialog);
    EXPECT_EQ(Changes(), 1u);
    EXPECT_EQ(dialog->m_SelectedAddress, Host("192.168.1.20")) << "kept without interfaces";
}

TEST_F(NICSelectionDialogTest, EveryShowAndHideEnumeratesOnce)
{
    qbtest::AddInterface("en0", {"192.168.1.20/24"});
    // The dialog prints one line to stdout each time it enumerates, so capturing stdout counts the
    // enumerations: construction, show and hide each make one.
    testing::internal::CaptureStdout();
    auto* dialog = new Dialog(m_Owner, "Network interface");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Update Network Interfaces\n");

    testing::internal::CaptureStdout();
    Reopen(dialog);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Update Network Interfaces\n");
    testing::internal::CaptureStdout();
    dialog->Hide();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Update Network Interfaces\n");
}

TEST_F(NICSelectionDialogTest, StoredAddressIsTheOneTheChosenButtonShows)
{
    qbtest::AddInterface("a0", {"198.18.0.1/24"});
    qbtest::AddInterface("a1", {"198.18.0.2/24"});
    Dialog* dialog = Open();
    dialog->m_RadioBox->SetSelection(1);

    // Enumerating again under the old buttons: a0 is gone, so index 1 now means nothing, and the
    // stored address must still be a1's.
    qbtest::Ip("link del a0");
    dialog->RefreshInterfaces();
    EXPECT_EQ(dialog->m_SelectedAddress, Host("198.18.0.2"));

    // a1's address changes, so the chosen button's text matches no enumerated interface and the
    // cleared address stays zero.
    qbtest::ReplaceAddress("a1", "198.18.0.9/24");
    dialog->m_SelectedAddress = 0;
    dialog->RefreshInterfaces();
    EXPECT_EQ(dialog->m_SelectedAddress, 0u) << "the chosen button's interface is gone";
}

TEST_F(NICSelectionDialogTest, AmpersandInANameIsShownAsWritten)
{
    // The ampersand stays in the label rather than being taken as a mnemonic marker.
    qbtest::AddInterface("a&b", {"198.18.0.1/24"});
    Dialog* dialog = Open();
    EXPECT_EQ(dialog->Buttons(),
              std::vector<wxString>{"a&b (IP: 198.18.0.1, Broadcast Addr.: 198.18.0.255)"});
    EXPECT_EQ(dialog->m_SelectedAddress, Host("198.18.0.1"));
}

TEST_F(NICSelectionDialogTest, WithoutParentOrWindowNothingBreaks)
{
    qbtest::AddInterface("en0", {"192.168.1.20/24"});
    // A dialog with no parent can show and close, and is destroyed at the next pump.
    auto* orphan = new Dialog(nullptr, "orphan");
    orphan->Show();
    orphan->Close();
    EXPECT_FALSE(orphan->IsShown());
    orphan->Destroy();

    // A dialog made without a window enumerates nothing, prints nothing and stores no address.
    Dialog bare;
    testing::internal::CaptureStdout();
    bare.RebuildChoices();
    bare.StoreSelection();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(bare.m_SelectedAddress, 0u);
    qbtest::Pump();
}

TEST_F(NICSelectionDialogTest, ContentColoursReachThePanel)
{
    Dialog* dialog = Open();
    // The content background colour is set on both the dialog and its content panel; the
    // foreground colour is checked only on the panel.
    dialog->SetContentBackgroundColour(*wxBLACK);
    dialog->SetContentForegroundColour(*wxLIGHT_GREY);
    EXPECT_EQ(dialog->GetBackgroundColour(), *wxBLACK);
    EXPECT_EQ(dialog->m_ContentPanel->GetBackgroundColour(), *wxBLACK);
    EXPECT_EQ(dialog->m_ContentPanel->GetForegroundColour(), *wxLIGHT_GREY);
}

// Escape is Cancel, which closes the dialog as its close box does: the chosen interface is kept
// and the owner is told.
TEST_F(NICSelectionDialogTest, EscapeClosesLikeTheCloseBox)
{
    qbtest::Ip("link set lo up");
    qbtest::AddInterface("en0", {"192.168.1.20/24"});
    qbtest::AddInterface("en1", {"10.1.2.3/8"});
    Dialog* dialog = Open();
    ASSERT_EQ(dialog->Buttons().size(), 2u);
    wxUIActionSimulator sim;
    // The pointer is moved to the centre of the 600x500 dialog before the keys are sent.
    sim.MouseMove(dialog->GetScreenRect().GetPosition() + wxPoint(300, 250));
    dialog->m_RadioBox->SetFocus();
    qbtest::Pump(50);
    // Space is what makes the focused second button the selection; the wait below confirms it.
    sim.Char(WXK_DOWN); // to the second interface, and choose it
    sim.Char(WXK_SPACE);
    ASSERT_TRUE(qbtest::WaitFor([&] { return dialog->m_RadioBox->GetSelection() == 1; }, 2000));

    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(qbtest::WaitFor([&] { return !dialog->IsShown(); }, 2000));
    EXPECT_EQ(Changes(), 1u);
    EXPECT_EQ(dialog->m_SelectedAddress, Host("10.1.2.3"));
    EXPECT_EQ(dialog->m_SelectedBroadcast, Host("10.255.255.255"));
}
