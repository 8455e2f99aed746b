#include "FilterComboCtrl.h"
#include "ListViewComboPopup.h"
#include "Pool.h"
#include "Recorder.h"
#include "TestSupport.h"
#include "ViewTestObjects.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>
#include <wx/button.h>
#include <wx/combo.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace
{
const wxColour LightGrey(192, 192, 192);

// Keeps what is written to the standard error stream (where the toolkit reports its own
// warnings) while the object lives, and hands it over on Take.
class StderrCapture
{
public:
    StderrCapture() : m_File(std::tmpfile()), m_Saved(dup(STDERR_FILENO))
    {
        std::fflush(stderr);
        dup2(fileno(m_File), STDERR_FILENO);
    }
    ~StderrCapture() { Take(); }

    std::string Take()
    {
        if (m_Saved < 0)
            return std::string();
        std::fflush(stderr);
        dup2(m_Saved, STDERR_FILENO);
        close(m_Saved);
        m_Saved = -1;
        std::string text;
        std::rewind(m_File);
        for (int c; (c = std::fgetc(m_File)) != EOF;)
            text += char(c);
        std::fclose(m_File);
        return text;
    }

private:
    std::FILE* m_File;
    int m_Saved;
};

// What the screen shows now.
wxImage Screenshot()
{
    wxScreenDC screen;
    const wxSize size = screen.GetSize();
    wxBitmap bitmap(size);
    wxMemoryDC memory(bitmap);
    memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    memory.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

// With KV_SCREENSHOT_DIR set, the whole screen is saved there under the name, to be looked at.
void SaveScreenshot(const char* name)
{
    const wxString folder = wxGetenv("KV_SCREENSHOT_DIR");
    if (!folder.empty())
        wxExecute(wxString::Format("import -window root %s/%s.png", folder, name),
                  wxEXEC_SYNC | wxEXEC_NODISABLE);
}

// Where the text of a field is drawn, relative to the field's top-left corner: the box around
// every pixel inside its border that stands out from the field's background.
wxRect InkOf(const wxImage& screen, const wxWindow* field)
{
    const wxRect outer = field->GetScreenRect();
    const wxRect inner = wxRect(outer).Deflate(3);
    const int x0 = inner.GetRight(), y0 = inner.GetTop();
    const auto differs = [&](int x, int y)
    {
        return std::abs(screen.GetRed(x, y) - screen.GetRed(x0, y0)) +
                   std::abs(screen.GetGreen(x, y) - screen.GetGreen(x0, y0)) +
                   std::abs(screen.GetBlue(x, y) - screen.GetBlue(x0, y0)) >
               150;
    };
    wxRect ink;
    for (int y = inner.GetTop(); y <= inner.GetBottom(); ++y)
        for (int x = inner.GetLeft(); x <= inner.GetRight(); ++x)
            if (differs(x, y))
                ink.Union(wxRect(x, y, 1, 1)); // the first pixel replaces the empty box
    return ink.IsEmpty() ? ink : wxRect(ink.GetPosition() - outer.GetPosition(), ink.GetSize());
}

class FilterBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "box", wxPoint(0, 0), wxSize(500, 200));
        host = new wxPanel(frame);
        box = new qbFilterComboCtrl(host, 77, pool.GetList(), "", true, true);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(box, 0, wxEXPAND);
        host->SetSizer(sizer);
        frame->Show();
        host->PushEventHandler(&recorder);
        field = box->m_TextCtrl;
        qbtest::Pump(50);
    }

    void TearDown() override
    {
        host->PopEventHandler(false);
        frame->Destroy();
        qbtest::Pump();
        for (auto& lamp : lamps)
            lamp->RemoveAllReferences();
    }

    void AddLamps(const std::vector<wxString>& values)
    {
        lamps = qbtest::MakeLamps(values);
        for (auto& lamp : lamps)
            pool.Add(lamp.get(), false, false);
    }

    size_t Applied() const { return recorder.Count(qbEVT_FILTER_APPLIED); }

    // The last recorded event of a type (the buttons' and the field's own events are recorded too).
    const qbtest::RecordedEvent& Last(wxEventType type) const
    {
        const auto& events = recorder.Events();
        for (auto e = events.rbegin(); e != events.rend(); ++e)
            if (e->type == type)
                return *e;
        static const qbtest::RecordedEvent none;
        return none;
    }

    // Types at the caret as a person would, then waits for the apply that follows the pause.
    void TypeAndWait(const wxString& text)
    {
        const size_t before = Applied();
        field->WriteText(text);
        ASSERT_TRUE(qbtest::WaitFor([&] { return Applied() > before; }, 2000)) << text;
    }

    void Key(int code, bool alt = false, bool shift = false)
    {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        key.SetAltDown(alt);
        key.SetShiftDown(shift);
        key.SetEventObject(field);
        field->GetEventHandler()->ProcessEvent(key);
    }

    void ChooseHistory(const wxString& text)
    {
        wxCommandEvent chosen(wxEVT_COMBOBOX, wxID_ANY);
        chosen.SetString(text);
        box->GetEventHandler()->ProcessEvent(chosen);
    }

    wxColour ColourAt(long position) const
    {
        wxTextAttr style;
        field->GetStyle(position, style);
        return style.GetTextColour();
    }

    // Puts a box with or without completion where the fixture's box was.
    void UseBox(bool completion)
    {
        box->Destroy();
        box = new qbFilterComboCtrl(host, 77, pool.GetList(), "", completion, true);
        host->GetSizer()->Add(box, 0, wxEXPAND);
        host->Layout();
        field = box->m_TextCtrl;
        recorder.Clear();
        qbtest::Pump(50);
    }

    // Real keystrokes into the field, as a person gives them: the keys, then the text.
    void Press(std::initializer_list<int> codes, const char* text = "", int modifiers = wxMOD_NONE)
    {
        if (!field->HasFocus())
        {
            field->SetFocus();
            qbtest::Pump(100);
        }
        wxUIActionSimulator keys;
        for (int code : codes)
            keys.Char(code, modifiers);
        keys.Text(text);
        // The simulator's keys have reached the server, not yet the field.
        qbtest::Pump(30);
    }

    // Presses and waits for the apply that follows the pause.
    void PressAndWait(std::initializer_list<int> codes, const char* text = "")
    {
        const size_t before = Applied();
        Press(codes, text);
        ASSERT_TRUE(qbtest::WaitFor([&] { return Applied() > before; }, 3000)) << text;
        qbtest::Pump(30);
    }

    size_t FilteredCount()
    {
        qbObjectWithPropertiesPool passing;
        box->GetFilteredObjects(&passing);
        return passing.GetCount();
    }

    qbPool pool{1000};
    qbtest::Lamps lamps;
    qbtest::Recorder recorder;
    wxFrame* frame = nullptr;
    wxPanel* host = nullptr;
    qbFilterComboCtrl* box = nullptr;
    wxTextCtrl* field = nullptr;
};
} // namespace

TEST_F(FilterBoxTest, ChildrenCarryTheirIdsAndNames)
{
    EXPECT_EQ(box->GetName(), "FilterComboControl");
    EXPECT_EQ(field->GetId(), qbFilterComboCtrl::ID_TEXT);
    EXPECT_EQ(field->GetName(), "TextControl");
    EXPECT_TRUE(field->IsMultiLine());
    const auto* history = wxWindow::FindWindowById(qbFilterComboCtrl::ID_HISTORY, box);
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->GetLabel(), "v");
    const auto* refresh = wxWindow::FindWindowById(qbFilterComboCtrl::ID_REFRESH, box);
    ASSERT_NE(refresh, nullptr);
    EXPECT_EQ(refresh->GetLabel(), "Refresh");
    EXPECT_EQ(refresh->GetToolTipText(), "Reapply the filter");
    EXPECT_EQ(box->GetHistoryList()->GetId(), 1);
    EXPECT_EQ(box->GetHistoryList()->GetName(), "listCtrl");
    EXPECT_FALSE(box->IsTimerRunning());

    auto* bare = new qbFilterComboCtrl(host, wxID_ANY, nullptr, "", false, false);
    EXPECT_EQ(wxWindow::FindWindowById(qbFilterComboCtrl::ID_REFRESH, bare), nullptr);
    // Without a source nothing passes, and nothing breaks.
    EXPECT_EQ(FilteredCount(), 0u);
    bare->Destroy();
}

// Quick typing applies once, after the pause; a pause with the text as last applied sends none.
TEST_F(FilterBoxTest, OneApplyAfterTypingPauses)
{
    wxStopWatch watch;
    field->WriteText("a");
    field->WriteText("b");
    ASSERT_TRUE(qbtest::WaitFor([&] { return Applied() == 1; }, 2000));
    EXPECT_GE(watch.Time(), 290);
    qbtest::Pump(500);
    EXPECT_EQ(Applied(), 1u);
    EXPECT_EQ(Last(qbEVT_FILTER_APPLIED).id, 77);
    EXPECT_EQ(Last(qbEVT_FILTER_APPLIED).sender, box);
    EXPECT_EQ(box->GetFilterExpression(), "ab");

    field->SetValue("ab"); // a change event with the same text
    EXPECT_TRUE(box->IsTimerRunning());
    qbtest::Pump(500);
    EXPECT_EQ(Applied(), 1u);
    EXPECT_FALSE(box->IsTimerRunning());
}

// "me" completes to "message" in light grey after the caret; Up and Down cycle through the
// matches, wrapping at both ends.
TEST_F(FilterBoxTest, CompletionShowsAndCyclesTheMatches)
{
    box->AddKeyword("Message", "GenericMessage");
    box->AddKeyword("Member", "GenericMember");
    TypeAndWait("me");
    EXPECT_EQ(field->GetValue(), "message");
    EXPECT_EQ(field->GetInsertionPoint(), 2);
    EXPECT_EQ(box->GetCompletion(), "ssage");
    EXPECT_EQ(ColourAt(4), LightGrey);
    EXPECT_NE(ColourAt(0), LightGrey);
    EXPECT_EQ(box->GetFilterExpression(), "me"); // the grey part is not part of the filter

    const struct
    {
        int key;
        const char* shown;
    } steps[] = {{WXK_UP, "member"}, {WXK_UP, "message"}, {WXK_DOWN, "member"}, {WXK_DOWN, "message"}};
    for (const auto& step : steps)
    {
        const size_t before = Applied();
        Key(step.key);
        ASSERT_TRUE(qbtest::WaitFor([&] { return Applied() > before; }, 2000));
        EXPECT_EQ(field->GetValue(), step.shown);
        EXPECT_EQ(field->GetInsertionPoint(), 2);
    }
}

TEST_F(FilterBoxTest, CompletionKeepsTheUsersLetterCase)
{
    box->AddKeyword("Message", "GenericMessage");
    TypeAndWait("Me");
    EXPECT_EQ(field->GetValue(), "Message");
    TearDown();
    SetUp();
    box->AddKeyword("Message", "GenericMessage");
    TypeAndWait("mE");
    EXPECT_EQ(field->GetValue(), "mEssage");
}

// Right takes the whole word as typed and applies at once; Left drops the completion and
// leaves the caret between the two typed letters.
TEST_F(FilterBoxTest, RightAcceptsAndLeftRejectsTheCompletion)
{
    box->AddKeyword("Message", "GenericMessage");
    TypeAndWait("me");
    const size_t before = Applied();
    Key(WXK_RIGHT);
    ASSERT_EQ(Applied(), before + 1);
    EXPECT_EQ(Last(qbEVT_FILTER_APPLIED).sender, field);
    EXPECT_EQ(Last(qbEVT_FILTER_APPLIED).id, wxID_ANY);
    EXPECT_EQ(box->GetTypedText(), "message");
    EXPECT_EQ(box->GetFilterExpression(), "message");
    EXPECT_EQ(box->GetCompletion(), "");
    EXPECT_EQ(field->GetInsertionPoint(), 7);
    EXPECT_NE(ColourAt(4), LightGrey);
    // With nothing shown, the arrows are the field's own.
    Key(WXK_LEFT);
    EXPECT_EQ(Applied(), before + 1);

    field->Clear();
    TypeAndWait("me");
    const size_t beforeLeft = Applied();
    Key(WXK_LEFT);
    EXPECT_EQ(Applied(), beforeLeft + 1);
    EXPECT_EQ(field->GetValue(), "me");
    EXPECT_EQ(field->GetInsertionPoint(), 1);
    EXPECT_EQ(box->GetCompletion(), "");

    // With the caret put inside the suggestion, what Left leaves is the filter.
    field->Clear();
    TypeAndWait("mes");
    field->SetInsertionPoint(5);
    Key(WXK_LEFT);
    EXPECT_EQ(field->GetValue(), "messa");
    EXPECT_EQ(box->GetFilterExpression(), "messa");
}

// Accepting or rejecting a completion and choosing a history entry apply at once, and the
// next pause compares the field with what they applied: going back to the text applied
// before them must apply again, or the list would stay filtered by text no longer shown.
TEST_F(FilterBoxTest, ThePauseAfterAnImmediateApplyComparesWithIt)
{
    const auto addWords = [&]
    {
        box->AddKeyword("Message", "GenericMessage");
        box->AddKeyword("Member", "GenericMember");
    };
    const auto expectApplied = [&](const wxString& text)
    {
        const size_t before = Applied();
        field->ChangeValue(wxEmptyString);
        field->WriteText(text);
        EXPECT_TRUE(qbtest::WaitFor([&] { return Applied() > before; }, 2000)) << text;
        EXPECT_EQ(box->GetFilterExpression(), text);
    };

    addWords();
    TypeAndWait("me");
    Key(WXK_RIGHT);
    ASSERT_EQ(box->GetFilterExpression(), "message");
    expectApplied("me");

    TearDown();
    SetUp();
    addWords();
    TypeAndWait("me");
    const size_t before = Applied();
    Key(WXK_UP); // the pause that shows "member" applies the field as it was, "message"
    ASSERT_TRUE(qbtest::WaitFor([&] { return Applied() > before; }, 2000));
    Key(WXK_LEFT);
    ASSERT_EQ(box->GetFilterExpression(), "me");
    expectApplied("message");

    TearDown();
    SetUp();
    TypeAndWait("Name=L1");
    ChooseHistory("Value=2");
    ASSERT_EQ(box->GetFilterExpression(), "Value=2");
    expectApplied("Name=L1");
}

// The history keeps 20 filters, newest first; a known filter moves to the front, and blanks
// at the ends do not make a second entry. Every new filter also becomes a completion word.
TEST_F(FilterBoxTest, HistoryOfTwentyWithMovesToTheFront)
{
    for (int i = 1; i <= 21; ++i)
        box->AddToHistory(wxString::Format("f%d", i));
    ASSERT_EQ(box->GetHistory().size(), 20u);
    EXPECT_EQ(box->GetHistory()[0], "f21");
    EXPECT_EQ(box->GetHistory()[19], "f2");
    EXPECT_EQ(box->GetHistory().Index("f1"), wxNOT_FOUND);
    EXPECT_NE(box->GetKeywords().Index("f1"), wxNOT_FOUND); // words outlive their entry

    box->AddToHistory("f5");
    box->AddToHistory("  f7 ");
    box->AddToHistory("   ");
    EXPECT_EQ(box->GetHistory().size(), 20u);
    EXPECT_EQ(box->GetHistory()[0], "f7");
    EXPECT_EQ(box->GetHistory()[1], "f5");
    EXPECT_EQ(box->GetKeywords().size(), 21u);

    auto* rows = box->GetHistoryList();
    ASSERT_EQ(rows->GetItemCount(), 20);
    EXPECT_EQ(rows->GetItemText(0), "f7");
    EXPECT_EQ(rows->GetItemText(19), "f2");

    box->MoveHistoryToFront("f2");
    EXPECT_EQ(rows->GetItemText(0), "f2");
    box->MoveHistoryToFront("unknown");
    EXPECT_EQ(box->GetHistory().size(), 20u);
}

// Enter at the end of an applied filter confirms it into the history without a second apply;
// Enter elsewhere leaves no line end in the field either.
TEST_F(FilterBoxTest, EnterConfirmsIntoTheHistory)
{
    TypeAndWait("abc");
    field->WriteText("\n");
    qbtest::Pump(20);
    EXPECT_EQ(field->GetValue(), "abc");
    ASSERT_EQ(box->GetHistory().size(), 1u);
    EXPECT_EQ(box->GetHistory()[0], "abc");
    qbtest::Pump(500);
    EXPECT_EQ(Applied(), 1u);

    field->SetInsertionPoint(1);
    field->WriteText("\n");
    qbtest::Pump(20);
    EXPECT_EQ(field->GetValue(), "abc");
    EXPECT_EQ(box->GetHistory().size(), 1u);
}

// Alt+Enter makes the next result selected as a whole, once.
TEST_F(FilterBoxTest, AltEnterSelectsTheNextResultOnce)
{
    AddLamps({"1", "2", "3"});
    Key(WXK_RETURN, true);
    EXPECT_EQ(Applied(), 1u);
    EXPECT_EQ(Last(qbEVT_FILTER_APPLIED).sender, field);
    EXPECT_EQ(FilteredCount(), 3u);
    for (auto& lamp : lamps)
        EXPECT_TRUE(lamp->IsSelected());

    for (auto& lamp : lamps)
        lamp->SetSelected(false, true);
    EXPECT_EQ(FilteredCount(), 3u);
    for (auto& lamp : lamps)
        EXPECT_FALSE(lamp->IsSelected());

    Key(WXK_RETURN, true, true); // with Shift as well it is still Alt+Enter
    EXPECT_EQ(recorder.Count(qbEVT_FILTER_ENTER), 0u);
    EXPECT_EQ(box->ApplyFilter()->GetCount(), 3u);
    EXPECT_TRUE(lamps[0]->IsSelected());
}

TEST_F(FilterBoxTest, ShiftEnterReportsTheTextLeftOfTheCaret)
{
    field->ChangeValue("abc");
    field->SetInsertionPoint(2);
    Key(WXK_RETURN, false, true);
    ASSERT_EQ(recorder.Count(qbEVT_FILTER_ENTER), 1u);
    EXPECT_EQ(Last(qbEVT_FILTER_ENTER).text, "ab");
    EXPECT_EQ(Last(qbEVT_FILTER_ENTER).sender, host);
    EXPECT_EQ(Last(qbEVT_FILTER_ENTER).id, wxID_ANY);
    EXPECT_EQ(field->GetValue(), "abc");
    EXPECT_EQ(Applied(), 0u);
}

// The typed part narrows the base filter.
TEST_F(FilterBoxTest, TheTypedFilterJoinsTheBaseFilter)
{
    const struct
    {
        const char* base;
        const char* typed;
        const char* expression;
    } cases[] = {{"A=1", " x ", "x,A=1"}, {"", " x ", "x"}, {"A=1", "", "A=1"}, {"", "", ""}};
    for (const auto& c : cases)
    {
        box->m_BaseFilter = c.base;
        field->Clear();
        ChooseHistory(c.typed);
        EXPECT_EQ(box->GetFilterExpression(), c.expression) << c.base << "|" << c.typed;
    }

    AddLamps({"1", "2", "12"});
    box->AddKeyword("Value", "GenericValue");
    box->m_BaseFilter = "Value=1";
    ChooseHistory("Value=2");
    EXPECT_EQ(FilteredCount(), 1u);
}

TEST_F(FilterBoxTest, ScannerExtraction)
{
    const struct
    {
        const char* prefix;
        int length;
        const char* text;
        const char* extracted;
    } cases[] = {
        {"UID: ", 13, "UID: 1234-56789ABC", "1234-56789ABC"},
        {"UID: ", 13, "xx UID: 1234-56789ABC more", "1234-56789ABC"},
        {"UID: ", 13, "UID: 12", "12"},
        {"UID: ", 13, "no prefix here", "no prefix here"},
        {"UID: ", -1, "UID: ab cd", "ab"},
        {"UID: ", -1, "UID: abcd", "abcd"},
        {"", 13, "UID: 1234", "UID: 1234"},
    };
    for (const auto& c : cases)
    {
        box->SetScanPrefix(c.prefix, c.length);
        EXPECT_EQ(box->ExtractFilterText(c.text), c.extracted) << c.text;
    }
}

// A scanned line ended by a line end leaves the value in the field and filters by it.
TEST_F(FilterBoxTest, AScannedLineFiltersByItsValue)
{
    box->SetScanPrefix("UID: ", 13);
    box->AddKeyword("Message", "GenericMessage");
    TypeAndWait("UID: 1234-56789ABC\n");
    EXPECT_EQ(field->GetValue(), "1234-56789ABC");
    EXPECT_EQ(box->GetFilterExpression(), "1234-56789ABC");
    qbtest::Pump(400);
    EXPECT_EQ(Applied(), 1u);
}

TEST_F(FilterBoxTest, ARemovedKeywordStillCompletesButNoLongerNamesAField)
{
    AddLamps({"1", "2"});
    box->AddKeyword("Name", "GenericName");
    ChooseHistory("Name=L1");
    EXPECT_EQ(FilteredCount(), 1u);

    box->RemoveKeyword("Name", "GenericName");
    EXPECT_EQ(FilteredCount(), 0u);
    field->Clear();
    TypeAndWait("na");
    EXPECT_EQ(field->GetValue(), "name");
}

// A history choice applies at once with the whole entry as typed; a click below the rows
// chooses nothing. Driven with the real pointer over the dropped-down list.
TEST_F(FilterBoxTest, ChoosingFromTheHistoryList)
{
    box->AddToHistory("older");
    box->AddToHistory("newer");
    auto* rows = box->GetHistoryList();
    auto* combo = rows->GetComboCtrl();
    const auto dropDown = [&]
    {
        wxCommandEvent press(wxEVT_BUTTON, qbFilterComboCtrl::ID_HISTORY);
        box->GetEventHandler()->ProcessEvent(press);
        return qbtest::WaitFor([&] { return combo->IsPopupShown() && rows->IsShownOnScreen(); }, 2000);
    };
    const auto clickAt = [&](wxPoint point)
    {
        wxUIActionSimulator mouse;
        mouse.MouseMove(point);
        qbtest::Pump(100);
        mouse.MouseClick();
        return qbtest::WaitFor([&] { return !combo->IsPopupShown(); }, 2000);
    };

    ASSERT_TRUE(dropDown());
    EXPECT_EQ(rows->GetItemCount(), 2);
    wxRect second;
    rows->GetItemRect(1, second);
    const wxPoint below = rows->ClientToScreen(wxPoint(10, second.GetBottom() + 3 * second.height));
    ASSERT_TRUE(clickAt(below));
    EXPECT_EQ(Applied(), 0u);

    ASSERT_TRUE(dropDown());
    ASSERT_TRUE(clickAt(rows->ClientToScreen(second.GetPosition() + wxPoint(10, second.height / 2))));
    ASSERT_EQ(Applied(), 1u);
    EXPECT_EQ(Last(qbEVT_FILTER_APPLIED).id, wxID_ANY);
    EXPECT_EQ(Last(qbEVT_FILTER_APPLIED).sender, box);
    EXPECT_EQ(field->GetValue(), "older");
    EXPECT_EQ(box->GetTypedText(), "older");
    EXPECT_EQ(box->GetHistory()[0], "older");
    EXPECT_FALSE(box->IsTimerRunning());

    rows->SetStringValue("newer");
    EXPECT_EQ(rows->GetFirstSelected(), 1);
}

TEST_F(FilterBoxTest, RefreshAppliesTheFieldAgain)
{
    box->AddKeyword("Message", "GenericMessage");
    field->ChangeValue("mes");
    field->SetInsertionPoint(3);
    wxCommandEvent press(wxEVT_BUTTON, qbFilterComboCtrl::ID_REFRESH);
    wxWindow::FindWindowById(qbFilterComboCtrl::ID_REFRESH, box)->GetEventHandler()->ProcessEvent(press);
    ASSERT_EQ(Applied(), 1u);
    EXPECT_EQ(Last(qbEVT_FILTER_APPLIED).id, 77);
    EXPECT_EQ(field->GetValue(), "message");
    EXPECT_EQ(box->GetTypedText(), "mes");
}

TEST_F(FilterBoxTest, ColoursOfTheBoxAndTheTypedText)
{
    box->SetBackgroundColour(wxColour(0, 0, 74));
    EXPECT_EQ(box->GetBackgroundColour(), wxColour(0, 0, 74));
    EXPECT_EQ(wxWindow::FindWindowById(qbFilterComboCtrl::ID_HISTORY, box)->GetForegroundColour(),
              wxColour(0, 0, 74));

    box->SetTextColour(*wxRED);
    box->AddKeyword("Message", "GenericMessage");
    TypeAndWait("me");
    EXPECT_EQ(ColourAt(0), *wxRED);
    EXPECT_EQ(ColourAt(4), LightGrey);
    Key(WXK_RIGHT);
    EXPECT_EQ(ColourAt(4), *wxRED);
}

// Real keystrokes: typing, accepting a completion, Shift+Enter and Enter.
TEST_F(FilterBoxTest, RealKeystrokes)
{
    box->AddKeyword("Message", "GenericMessage");
    field->SetFocus();
    qbtest::Pump(100);
    wxUIActionSimulator keys;
    keys.Text("me");
    ASSERT_TRUE(qbtest::WaitFor([&] { return Applied() == 1; }, 3000));
    EXPECT_EQ(field->GetValue(), "message");

    keys.Char(WXK_RIGHT);
    ASSERT_TRUE(qbtest::WaitFor([&] { return Applied() == 2; }, 3000));
    EXPECT_EQ(box->GetTypedText(), "message");

    keys.Char(WXK_RETURN, wxMOD_SHIFT);
    ASSERT_TRUE(qbtest::WaitFor([&] { return recorder.Count(qbEVT_FILTER_ENTER) == 1; }, 3000));
    EXPECT_EQ(Last(qbEVT_FILTER_ENTER).text, "message");

    keys.Char(WXK_RETURN);
    ASSERT_TRUE(qbtest::WaitFor([&] { return box->GetHistory().size() == 1; }, 3000));
    EXPECT_EQ(box->GetHistory()[0], "message");
    EXPECT_EQ(field->GetValue(), "message");
}

// The field keeps a long filter on one line as a one-line field does, and nothing it lays out
// makes the toolkit complain: not a long text, not a line end before it is taken out, not a
// resize.
TEST_F(FilterBoxTest, LongTextStaysOnOneLineWithoutToolkitWarnings)
{
    StderrCapture errors;
    const wxString longFilter =
        "Name=a very long filter that is wider than the field, Value=12345678901234567890";
    TypeAndWait(longFilter);
    field->WriteText("\n");
    qbtest::Pump(50);
    for (int width : {300, 700, 500})
    {
        frame->SetSize(wxSize(width, 200));
        qbtest::Pump(50);
    }
    EXPECT_EQ(field->GetValue(), longFilter);
    EXPECT_EQ(field->PositionToCoords(field->GetLastPosition()).y, field->PositionToCoords(0).y);
    const std::string written = errors.Take();
    EXPECT_EQ(written.find("Gtk-"), std::string::npos) << written;
}

// The filter sits in the field where a one-line field of the same height shows its text.
TEST_F(FilterBoxTest, TextSitsWhereAOneLineFieldShowsIt)
{
    auto* reference = new wxTextCtrl(host, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(-1, 22));
    auto* elsewhere = new wxButton(host, wxID_ANY, "keeps the caret away");
    host->GetSizer()->Add(reference, 0, wxEXPAND | wxTOP, 10);
    host->GetSizer()->Add(elsewhere);
    host->Layout();
    elsewhere->SetFocus();
    field->ChangeValue("Name=L1");
    reference->ChangeValue("Name=L1");
    qbtest::Pump(300);
    SaveScreenshot("filter-box");

    const wxImage screen = Screenshot();
    const wxRect text = InkOf(screen, field), expected = InkOf(screen, reference);
    ASSERT_FALSE(expected.IsEmpty());
    ASSERT_FALSE(text.IsEmpty());
    EXPECT_NEAR(text.GetLeft(), expected.GetLeft(), 1);
    EXPECT_NEAR(text.GetTop(), expected.GetTop(), 1);
    EXPECT_NEAR(text.GetHeight(), expected.GetHeight(), 1) << "the whole line shows";
}

// The "v" button drops the history list down, just tall enough for its entries.
TEST_F(FilterBoxTest, TheHistoryButtonDropsTheListDownToFitItsEntries)
{
    box->AddToHistory("Name=L1");
    box->AddToHistory("Value=2");
    auto* rows = box->GetHistoryList();
    auto* combo = rows->GetComboCtrl();
    wxCommandEvent press(wxEVT_BUTTON, qbFilterComboCtrl::ID_HISTORY);
    wxWindow::FindWindowById(qbFilterComboCtrl::ID_HISTORY, box)->GetEventHandler()->ProcessEvent(press);
    ASSERT_TRUE(qbtest::WaitFor([&] { return combo->IsPopupShown() && rows->IsShownOnScreen(); }, 2000));
    qbtest::Pump(100);
    SaveScreenshot("filter-box-history");

    wxRect last;
    ASSERT_TRUE(rows->GetItemRect(1, last));
    const int height = rows->GetClientSize().GetHeight();
    EXPECT_GE(height, last.GetBottom() + 1);
    EXPECT_LE(height, last.GetBottom() + 1 + last.height / 2);
    EXPECT_EQ(rows->GetClientSize().GetWidth(), rows->GetSize().GetWidth()) << "no scroll bar";
    combo->Dismiss();
    qbtest::Pump(50);
}

// A person moving the caret into an applied filter and typing there keeps the whole text, with
// completion and without; a suggestion is offered only at the end of the text.
TEST_F(FilterBoxTest, TypingInsideTheTextKeepsIt)
{
    for (bool completion : {true, false})
    {
        SCOPED_TRACE(completion ? "with completion" : "without completion");
        UseBox(completion);
        PressAndWait({}, "abc");
        PressAndWait({WXK_HOME, WXK_RIGHT}, "x");
        EXPECT_EQ(field->GetValue(), "axbc");
        EXPECT_EQ(box->GetFilterExpression(), "axbc");
        EXPECT_EQ(field->GetInsertionPoint(), 2);
    }

    // After an accepted completion confirmed with Enter, every later edit keeps the text.
    UseBox(true);
    box->AddKeyword("Message", "GenericMessage");
    PressAndWait({}, "me");
    PressAndWait({WXK_RIGHT});
    Press({WXK_RETURN});
    PressAndWait({WXK_HOME}, "x");
    EXPECT_EQ(field->GetValue(), "xmessage");
    PressAndWait({WXK_HOME, WXK_RIGHT}, "y");
    EXPECT_EQ(field->GetValue(), "xymessage");
    EXPECT_EQ(box->GetFilterExpression(), "xymessage");

    // Typed before a suggestion, a letter keeps what was typed; the suggestion, which no longer
    // follows the caret, goes.
    field->ChangeValue(wxEmptyString);
    PressAndWait({}, "me");
    ASSERT_EQ(field->GetValue(), "message");
    PressAndWait({WXK_HOME}, "x");
    EXPECT_EQ(field->GetValue(), "xme");
    EXPECT_EQ(box->GetFilterExpression(), "xme");
    EXPECT_EQ(field->GetInsertionPoint(), 1);
    // At the end of the typed text the suggestion follows the typing.
    PressAndWait({WXK_HOME, WXK_DELETE});
    EXPECT_EQ(field->GetValue(), "me");
    field->ChangeValue(wxEmptyString);
    PressAndWait({}, "mes");
    PressAndWait({}, "s");
    EXPECT_EQ(field->GetValue(), "message");
    EXPECT_EQ(box->GetFilterExpression(), "mess");
    EXPECT_EQ(ColourAt(5), LightGrey);
}

// Enter confirms exactly the text typed so far and applies it, also before the typing pause;
// with a suggestion shown it confirms the typed part and leaves the field as it was.
TEST_F(FilterBoxTest, EnterBeforeThePauseConfirmsWhatWasTyped)
{
    Press({}, "Fixture");
    Press({WXK_RETURN});
    ASSERT_TRUE(qbtest::WaitFor([&] { return box->GetHistory().size() == 1; }, 3000));
    EXPECT_EQ(box->GetHistory()[0], "Fixture");
    EXPECT_EQ(box->GetFilterExpression(), "Fixture");
    EXPECT_EQ(Applied(), 1u);

    Press({}, "2");
    Press({WXK_RETURN});
    ASSERT_TRUE(qbtest::WaitFor([&] { return box->GetHistory().size() == 2; }, 3000));
    EXPECT_EQ(box->GetHistory()[0], "Fixture2");
    EXPECT_EQ(box->GetFilterExpression(), "Fixture2");
    EXPECT_EQ(field->GetValue(), "Fixture2");
    qbtest::Pump(500);
    EXPECT_EQ(Applied(), 2u);

    box->AddKeyword("Message", "GenericMessage");
    field->ChangeValue(wxEmptyString);
    PressAndWait({}, "me");
    const size_t before = Applied();
    Press({WXK_RETURN});
    ASSERT_TRUE(qbtest::WaitFor([&] { return box->GetHistory().size() == 3; }, 3000));
    EXPECT_EQ(box->GetHistory()[0], "me");
    EXPECT_EQ(field->GetValue(), "message");
    EXPECT_EQ(ColourAt(4), LightGrey);
    qbtest::Pump(500);
    EXPECT_EQ(Applied(), before);
}

// Alt+Enter right after typing selects what the typed filter lets through, not the whole list.
TEST_F(FilterBoxTest, AltEnterBeforeThePauseSelectsWhatWasTyped)
{
    AddLamps({"1", "2", "3"});
    box->AddKeyword("Name", "GenericName");
    recorder.onEvent = [&](const qbtest::RecordedEvent& event)
    {
        if (event.type == qbEVT_FILTER_APPLIED)
            FilteredCount(); // as the filter list rebuilds its rows
    };
    Press({}, "L1");
    Press({WXK_RETURN}, "", wxMOD_ALT);
    ASSERT_TRUE(qbtest::WaitFor([&] { return lamps[1]->IsSelected(); }, 3000));
    EXPECT_FALSE(lamps[0]->IsSelected());
    EXPECT_FALSE(lamps[2]->IsSelected());
    EXPECT_EQ(box->GetFilterExpression(), "L1");
}

// Keys that do not change the text leave a suggestion in its colour, and so does typing before
// it: it is the suggestion's colour until the person accepts it.
TEST_F(FilterBoxTest, TheSuggestionKeepsItsColourWhileTyping)
{
    box->AddKeyword("Message", "GenericMessage");
    PressAndWait({}, "me");
    ASSERT_EQ(ColourAt(4), LightGrey);
    wxUIActionSimulator keys;
    keys.KeyDown(WXK_SHIFT);
    keys.KeyUp(WXK_SHIFT);
    qbtest::Pump(50);
    EXPECT_EQ(ColourAt(4), LightGrey);

    Press({}, "s");
    ASSERT_EQ(field->GetValue(), "messsage");
    EXPECT_TRUE(box->IsTimerRunning());
    EXPECT_NE(ColourAt(2), LightGrey) << "a typed letter";
    EXPECT_EQ(ColourAt(5), LightGrey);
}

// The history list dropped down by "v" answers the keys: Up and Down move, Enter chooses (the
// entry becomes the filter and is applied), Escape closes it and leaves the filter as it was.
TEST_F(FilterBoxTest, TheHistoryListWorksWithKeys)
{
    box->AddToHistory("older");
    box->AddToHistory("newer");
    PressAndWait({}, "abc");
    auto* rows = box->GetHistoryList();
    auto* combo = rows->GetComboCtrl();
    auto* button = wxWindow::FindWindowById(qbFilterComboCtrl::ID_HISTORY, box);
    const auto dropDown = [&]
    {
        wxUIActionSimulator mouse;
        mouse.MouseMove(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
        qbtest::Pump(50);
        mouse.MouseClick();
        return qbtest::WaitFor([&] { return combo->IsPopupShown() && rows->IsShownOnScreen(); }, 2000);
    };
    const auto press = [&](std::initializer_list<int> codes)
    {
        wxUIActionSimulator keys;
        for (int code : codes)
        {
            keys.Char(code);
            qbtest::Pump(50);
        }
    };

    ASSERT_TRUE(dropDown());
    const size_t before = Applied();
    press({WXK_DOWN, WXK_DOWN, WXK_UP, WXK_DOWN, WXK_RETURN});
    ASSERT_TRUE(qbtest::WaitFor([&] { return !combo->IsPopupShown(); }, 2000));
    EXPECT_EQ(Applied(), before + 1);
    EXPECT_EQ(field->GetValue(), "older");
    EXPECT_EQ(box->GetFilterExpression(), "older");
    EXPECT_EQ(box->GetHistory()[0], "older");

    ASSERT_TRUE(dropDown());
    press({WXK_DOWN, WXK_ESCAPE});
    ASSERT_TRUE(qbtest::WaitFor([&] { return !combo->IsPopupShown(); }, 2000));
    qbtest::Pump(400);
    EXPECT_EQ(Applied(), before + 1);
    EXPECT_EQ(field->GetValue(), "older");
    EXPECT_EQ(box->GetFilterExpression(), "older");
}
