/*
 * Drives the entry wizard through its UID and message pages. It checks the factory's page chain
 * and labels, the cut of a scanner's prefix from the UID as text arrives, and events with a
 * foreign id. It also runs whole sessions that finish, cancel, go back or use simulated keys,
 * checking what lands in the entry each time.
 */
#include "Entry.h"
#include "EntryWizard.h"
#include "EntryWizardPageTextCtrl.h"

#include "TestSupport.h"
#include "WizardScript.h"

#include <gtest/gtest.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Null when the page holds no window with the text page's id, or when that window is no text
// control.
wxTextCtrl* TextOf(wxWizardPage* page)
{
    return wxDynamicCast(page->FindWindow(qbWizardPageTextCtrl::ID_TEXT), wxTextCtrl);
}

// The texts of a page's static texts in child order: the title (made first, by the base part),
// then the label.
std::vector<wxString> LabelsOf(wxWizardPage* page)
{
    std::vector<wxString> labels;
    for (wxWindow* child : page->GetChildren())
        if (auto* text = wxDynamicCast(child, wxStaticText))
            labels.push_back(text->GetLabel());
    return labels;
}

class EntryWizardTest : public ::testing::Test
{
protected:
    // entry is declared before wizard, so it exists when the wizard takes its address. The wizard
    // is destroyed in the destructor body, so the entry outlives it.
    EntryWizardTest() : entry(new kvEntry), wizard(new kvEntryWizard(nullptr, entry.get())) {}
    ~EntryWizardTest() override { wizard->Destroy(); }

    // Asks the factory for the first page as the wizard would, with no page before it.
    wxWizardPage* UIDPage() { return wizard->CreatePage(qbWizard::ID_FIRST_PAGE, nullptr); }

    // Runs the wizard with `step` acting on each shown page.
    int RunScripted(const std::function<void(wxWizardPage*)>& step)
    {
        qbtest::OnEachPageShown(*wizard, step);
        EXPECT_TRUE(wizard->Run());
        return wizard->GetReturnCode();
    }

    void Press(int id) { qbtest::Press(*wizard, id); }

    std::unique_ptr<kvEntry> entry;
    kvEntryWizard* wizard;
};

} // namespace

TEST_F(EntryWizardTest, TitlePictureAndPageSize)
{
    EXPECT_EQ(wizard->GetTitle(), "Create new entry");
    EXPECT_EQ(wizard->GetBitmap().GetSize(), wxSize(218, 218));
    EXPECT_GE(wizard->GetPageSize().GetWidth(), 400);
}

TEST_F(EntryWizardTest, FactoryAnswersTheUIDPageThenTheMessagePage)
{
    entry->m_UID.SetValue("0123-456789AB");
    entry->m_Message.SetValue("lamp off");

    wxWizardPage* uid = UIDPage();
    auto* uidPage = dynamic_cast<kvWizardPageTextCtrl*>(uid);
    ASSERT_NE(uidPage, nullptr);
    EXPECT_EQ(uidPage->GetPageId(), kvEntryWizard::ID_PAGE_UID);
    EXPECT_EQ(uid->GetPrev(), nullptr);
    EXPECT_EQ(TextOf(uid)->GetValue(), "0123-456789AB");
    EXPECT_EQ(LabelsOf(uid), (std::vector<wxString>{
                                 "Fill in the RDM UID or use a QR code scanner", "RDM Device UID"}));

    // The page behind is a plain text page, not of the UID page's type, and nothing follows it.
    auto* message = dynamic_cast<qbWizardPageTextCtrl*>(uid->GetNext());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(dynamic_cast<kvWizardPageTextCtrl*>(message), nullptr);
    EXPECT_EQ(message->GetPageId(), kvEntryWizard::ID_PAGE_MESSAGE);
    EXPECT_EQ(message->GetPrev(), uid);
    EXPECT_EQ(message->GetNext(), nullptr);
    EXPECT_EQ(TextOf(message)->GetValue(), "lamp off");
    EXPECT_EQ(LabelsOf(message),
              (std::vector<wxString>{"Fill in the message for this entry", "Message"}));

    // The factory gives nothing after the message page.
    EXPECT_EQ(wizard->CreatePage(kvEntryWizard::ID_PAGE_MESSAGE, message), nullptr);
}

// What a scanner or a hand types arrives in pieces; after each piece the field and the UID
// hold the expected texts.
TEST_F(EntryWizardTest, ScannerPrefixIsCutOnceTheWholeUIDHasArrived)
{
    struct Piece
    {
        std::string typed;
        std::string field;
    };
    struct Case
    {
        const char* name;
        std::vector<Piece> pieces;
    };
    // Once thirteen characters follow "UID: ", everything up to and including the prefix is cut
    // and only those thirteen are kept. With fewer, as in "UID: 12345", the raw text stays. After
    // the cut, typing adds to the UID as usual.
    std::vector<Case> cases = {
        {"by hand", {{"0123-456789AB", "0123-456789AB"}}},
        {"pasted with more after it", {{"xxUID: 0123-456789ABCD", "0123-456789AB"}}},
        {"rest shorter than a UID", {{"UID: 12345", "UID: 12345"}}},
        {"more typed after the cut", {{"UID: 0123-456789AB", "0123-456789AB"}, {"X", "0123-456789ABX"}}},
    };
    // The scanner types one character at a time: raw text until the thirteenth after the prefix.
    const std::string scanned = "UID: 0123-456789AB";
    Case scanner{"scanner", {}};
    // After piece i the field shows the first i characters; the last piece, the thirteenth after
    // the prefix, turns the field into the bare UID.
    for (size_t i = 1; i <= scanned.size(); ++i)
        scanner.pieces.push_back({scanned.substr(i - 1, 1),
                                  i < scanned.size() ? scanned.substr(0, i) : "0123-456789AB"});
    cases.push_back(scanner);

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        kvEntry target;
        // Each case gets its own entry and wizard, so nothing carries over between cases.
        kvEntryWizard local(nullptr, &target);
        wxWizardPage* page = local.CreatePage(qbWizard::ID_FIRST_PAGE, nullptr);
        wxTextCtrl* text = TextOf(page);
        for (const Piece& piece : c.pieces)
        {
            // WriteText inserts at the cursor and raises a text event, so the page's handler runs
            // after every piece.
            text->WriteText(piece.typed);
            EXPECT_EQ(text->GetValue(), piece.field) << "after " << piece.typed;
            EXPECT_EQ(target.m_UID.GetValue(), piece.field) << "after " << piece.typed;
        }
        // The message page behind was rebuilt, not lost.
        ASSERT_NE(page->GetNext(), nullptr);
        EXPECT_EQ(page->GetNext()->GetPrev(), page);
    }
}

TEST_F(EntryWizardTest, TextEventOfAnotherIdChangesNothing)
{
    auto* page = dynamic_cast<kvWizardPageTextCtrl*>(UIDPage());
    wxWizardPage* next = page->GetNext();
    // ChangeValue raises no text event, so the UID stays empty unless the handler is called by
    // hand.
    TextOf(page)->ChangeValue("UID: 0123-456789AB");

    wxCommandEvent other(wxEVT_TEXT, qbWizardPageTextCtrl::ID_TEXT + 1);
    // The id differs from the field's, so the handler returns before writing or rebuilding
    // anything.
    page->OnTextChanged(other);

    EXPECT_EQ(TextOf(page)->GetValue(), "UID: 0123-456789AB");
    EXPECT_EQ(entry->m_UID.GetValue(), "");
    // The same next page shows that the chain behind was not rebuilt.
    EXPECT_EQ(page->GetNext(), next);
}

TEST_F(EntryWizardTest, FinishingWithOKLeavesTheEntryFilledIn)
{
    const int code = RunScripted([this](wxWizardPage* page) {
        // Only the UID page has no page before it, which tells the script which text to type.
        TextOf(page)->WriteText(page->GetPrev() ? "lamp off" : "UID: 0123-456789AB");
        Press(wxID_FORWARD);
    });
    EXPECT_EQ(code, wxID_OK);
    EXPECT_EQ(entry->m_UID.GetValue(), "0123-456789AB");
    EXPECT_EQ(entry->m_Message.GetValue(), "lamp off");
}

TEST_F(EntryWizardTest, CancellingKeepsWhatWasTyped)
{
    const int code = RunScripted([this](wxWizardPage* page) {
        if (!page->GetPrev())
        {
            TextOf(page)->WriteText("0123-456789AB");
            Press(wxID_FORWARD);
            return;
        }
        TextOf(page)->WriteText("half a");
        Press(wxID_CANCEL);
    });
    EXPECT_EQ(code, wxID_CANCEL);
    // Every keystroke is stored as it arrives, so Cancel keeps both texts.
    EXPECT_EQ(entry->m_UID.GetValue(), "0123-456789AB");
    EXPECT_EQ(entry->m_Message.GetValue(), "half a");
}

// Going back and changing the UID rebuilds the Message page, which shows the message again.
TEST_F(EntryWizardTest, MessageSurvivesAChangedUID)
{
    std::vector<wxString> messagesShown;
    const int code = RunScripted([&](wxWizardPage* page) {
        wxTextCtrl* text = TextOf(page);
        // Moving the cursor to the end makes WriteText add to the field instead of replacing any
        // selected text.
        text->SetInsertionPointEnd();
        if (!page->GetPrev())
        {
            // On the second visit "C" is added, so the UID becomes 0123-456789ABC.
            text->WriteText(messagesShown.empty() ? "0123-456789AB" : "C");
            Press(wxID_FORWARD);
            return;
        }
        messagesShown.push_back(text->GetValue());
        // The first visit types the message and goes back; the second visit only records that the
        // message was shown again.
        if (messagesShown.size() == 1)
        {
            text->WriteText("lamp off");
            Press(wxID_BACKWARD);
            return;
        }
        Press(wxID_FORWARD);
    });
    EXPECT_EQ(code, wxID_OK);
    EXPECT_EQ(messagesShown, (std::vector<wxString>{"", "lamp off"}));
    EXPECT_EQ(entry->m_UID.GetValue(), "0123-456789ABC");
    EXPECT_EQ(entry->m_Message.GetValue(), "lamp off");
}

// One whole entry with real keystrokes: a scanner's line ending in Return, then a typed message
// and Return. With KV_SCREENSHOT_DIR set, each page is saved as it is seen.
TEST_F(EntryWizardTest, WholeEntryWithRealKeystrokes)
{
    const wxString shots = wxGetenv("KV_SCREENSHOT_DIR");
    int shown = 0;
    const int code = RunScripted([&](wxWizardPage* page) {
        ++shown;
        const wxString expected = shown == 1 ? "0123-456789AB" : "Lamp 7 flickers";
        wxUIActionSimulator keyboard;
        keyboard.Text(shown == 1 ? "xUID: 0123-456789AB" : "Lamp 7 flickers");
        // Simulated keys arrive through the event loop, so the test waits for the field to show
        // them; the UID page shows its text after the cut.
        EXPECT_TRUE(qbtest::WaitFor([&] { return TextOf(page)->GetValue() == expected; }));
        // When set, runs the import command synchronously on the root window, so the picture is
        // taken before Return is sent.
        if (!shots.empty())
            wxExecute(wxString::Format("import -window root %s/entry-wizard-page%d.png", shots, shown),
                      wxEXEC_SYNC | wxEXEC_NODISABLE);
        // Return moves on from the first page and finishes on the last, so exactly two pages are
        // seen.
        keyboard.Char(WXK_RETURN);
    });
    EXPECT_EQ(code, wxID_OK);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(entry->m_UID.GetValue(), "0123-456789AB");
    EXPECT_EQ(entry->m_Message.GetValue(), "Lamp 7 flickers");
}
