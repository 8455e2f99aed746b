/*
 * Tests the core wizard: building the page chain through the CreatePage factory, rebuilding the
 * chain behind a page with UpdateNext, page layout, the default button, Return handling, and real
 * keyboard input on every page kind. StubWizard sends CreatePage to a function that can be
 * replaced and records every id asked for. StubPage and TextPage hold a Lifetime member that
 * records, in static state shared by all tests, which pages are alive and when each page's
 * constructor finished, so tests can tell a replaced page from a destroyed one. Scripted runs
 * drive the modal wizard from a callback on each shown page, and RefuseDialogs counts any other
 * dialog that opens.
 */
#include "PageChain.h"
#include "StringProperty.h"
#include "TestSupport.h"
#include "Wizard.h"
#include "WizardPage.h"
#include "WizardPageBitmap.h"
#include "WizardPageCheckListBox.h"
#include "WizardPageChoice.h"
#include "WizardPageComboBox.h"
#include "WizardPageFileSelect.h"
#include "WizardPageRadio.h"
#include "WizardPageSpinCtrl.h"
#include "WizardPageTextAndSpinCtrl.h"
#include "WizardPageTextCtrl.h"
#include "WizardScript.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <vector>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

namespace
{

// Kept by every test page: which pages are alive, by serial number rather than address (a new
// page may be built where a deleted one was), and the order in which page constructors completed.
struct Lifetime
{
    // Serials of pages not yet destroyed.
    static std::set<int> alive;
    static std::vector<int> completed;
    static int made;

    // Serials come from `++made`, so they run 1, 2, 3, ... and are never reused.
    explicit Lifetime(int pageId) : serial(++made)
    {
        alive.insert(serial);
        completed.push_back(pageId);
    }
    ~Lifetime() { alive.erase(serial); }

    const int serial;
};
std::set<int> Lifetime::alive;
std::vector<int> Lifetime::completed;
// Not reset by the fixture, so serials stay unique across every test in the run.
int Lifetime::made = 0;

// A page kind with no controls of its own that lays out like every page kind.
class StubPage : public qbWizardPage
{
public:
    StubPage(qbWizard* wizard, int pageId, qbWizardPage* prev, const wxString& title = "")
        : qbWizardPage(wizard, pageId, prev, title)
    {
        // The label sits above m_Sizer, which holds the title, so the title lands below the page's
        // controls, as in the other page kinds.
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(new wxStaticText(this, wxID_ANY, "control"), 0, wxTOP, 7);
        column->Add(m_Sizer, 0, wxALL, 5);
        SetSizer(column);
    }

    using qbWizardPage::m_Sizer;
    // This member is initialised only after the qbWizardPage base constructor returns, so
    // `completed` lists a page after the pages that the base constructor built behind it.
    const Lifetime life{GetPageId()};
};

// The factory answers what the test's function answers; by default a chain of `length` pages
// numbered 6001, 6002, ...
class StubWizard : public qbWizard
{
public:
    explicit StubWizard(int length, wxWindow* parent = nullptr)
        : qbWizard(parent, "stub", wxNullBitmap)
    {
        // A page's id is one above the id it was asked for. With length 3, the ids asked for are
        // 6000, 6001 and 6002, which build pages 6001 to 6003; the request for 6003 gives 6003 -
        // 6000 = 3, which is not below 3, so the chain ends with nullptr.
        factory = [this, length](int id, qbWizardPage* previous) -> qbWizardPage* {
            if (id - ID_FIRST_PAGE >= length)
                return nullptr;
            return new StubPage(this, id + 1, previous);
        };
    }

    // Every request is recorded, including those that return nullptr.
    qbWizardPage* CreatePage(int id, qbWizardPage* previous) override
    {
        asked.push_back(id);
        return factory(id, previous);
    }

    std::function<qbWizardPage*(int, qbWizardPage*)> factory;
    std::vector<int> asked;
};

class WizardTest : public ::testing::Test
{
protected:
    // The Lifetime lists are shared by all tests, so each test clears them first.
    WizardTest()
    {
        Lifetime::alive.clear();
        Lifetime::completed.clear();
    }
};

// Gives nullptr for any page that is not a StubPage, such as a chain tail of another kind.
StubPage* Page(wxWizardPage* page)
{
    return dynamic_cast<StubPage*>(page);
}

// Runs the wizard with `step` acting on each shown page; -1 when it had no first page.
int RunScripted(qbWizard& wizard, const std::function<void(wxWizardPage*)>& step)
{
    qbtest::OnEachPageShown(wizard, step);
    return wizard.Run() ? wizard.GetReturnCode() : -1;
}

} // namespace

TEST_F(WizardTest, NoFirstPageShowsNothing)
{
    StubWizard wizard(0);
    bool shown = false;
    // Records any show, even if the window is hidden again later.
    wizard.Bind(wxEVT_SHOW, [&](wxShowEvent& event) { shown = shown || event.IsShown(); });
    EXPECT_FALSE(wizard.Run());
    EXPECT_FALSE(shown);
    // The factory is asked exactly once, for the first page, and nothing is shown.
    EXPECT_EQ(wizard.asked, std::vector<int>{qbWizard::ID_FIRST_PAGE});
}

TEST_F(WizardTest, WholeChainExistsBeforeTheWizardShows)
{
    StubWizard wizard(3);
    std::vector<bool> shownWhileBuilding;
    // Wraps the default factory so each request also records whether the wizard was visible at
    // that moment.
    auto build = wizard.factory;
    wizard.factory = [&](int id, qbWizardPage* previous) {
        shownWhileBuilding.push_back(wizard.IsShown());
        return build(id, previous);
    };

    std::vector<StubPage*> chain;
    const int code = RunScripted(wizard, [&](wxWizardPage* page) {
        // The chain is collected only on the first shown page, before Cancel ends the run.
        if (chain.empty())
            for (wxWizardPage* p = page; p; p = p->GetNext())
                chain.push_back(Page(p));
        qbtest::Press(wizard, wxID_CANCEL);
    });

    EXPECT_EQ(code, wxID_CANCEL);
    // Four requests, one more than the three pages because of the request that returned nullptr,
    // and none of them made while the wizard was visible.
    EXPECT_EQ(shownWhileBuilding, std::vector<bool>(4, false));
    // Asked depth first from inside each constructor: the last page completes first.
    EXPECT_EQ(wizard.asked, (std::vector<int>{6000, 6001, 6002, 6003}));
    EXPECT_EQ(Lifetime::completed, (std::vector<int>{6003, 6002, 6001}));
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain[0]->GetPrev(), nullptr);
    EXPECT_EQ(chain[1]->GetPrev(), chain[0]);
    EXPECT_EQ(chain[2]->GetPrev(), chain[1]);
    EXPECT_EQ(chain[2]->GetNext(), nullptr);
    for (StubPage* page : chain)
        EXPECT_EQ(page->GetParent(), &wizard);
}

TEST_F(WizardTest, UpdateNextRebuildsOnlyTheChainBehind)
{
    StubWizard wizard(3);
    // Builds the chain directly, without running the wizard; the first page's constructor brings
    // the rest of the chain with it.
    auto* first = Page(wizard.CreatePage(qbWizard::ID_FIRST_PAGE, nullptr));
    StubPage* oldSecond = Page(first->GetNext());
    // Only the serial is kept, because the third page is destroyed, and reading through its
    // pointer afterwards would be undefined.
    const int oldThird = Page(oldSecond->GetNext())->life.serial;

    first->UpdateNext();

    StubPage* second = Page(first->GetNext());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, oldSecond);
    EXPECT_EQ(second->GetPrev(), first);
    ASSERT_NE(second->GetNext(), nullptr);
    EXPECT_NE(Page(second->GetNext())->life.serial, oldThird);
    EXPECT_EQ(second->GetNext()->GetNext(), nullptr);
    EXPECT_EQ(first->GetPrev(), nullptr);

    // The replaced page lives on, hidden and cut off; the page behind it is gone.
    EXPECT_EQ(Lifetime::alive.count(oldThird), 0u);
    ASSERT_EQ(Lifetime::alive.count(oldSecond->life.serial), 1u);
    EXPECT_EQ(oldSecond->GetParent(), &wizard);
    EXPECT_FALSE(oldSecond->IsShown());
    EXPECT_EQ(oldSecond->GetNext(), nullptr);
    // Four are alive: the first page, the old second page, and the new second and third pages.
    EXPECT_EQ(Lifetime::alive.size(), 4u);
}

TEST_F(WizardTest, FactoryAnsweringNullKeepsTheEarlierNextPage)
{
    StubWizard wizard(3);
    auto* first = Page(wizard.CreatePage(qbWizard::ID_FIRST_PAGE, nullptr));
    StubPage* second = Page(first->GetNext());
    // From here on every request fails.
    wizard.factory = [](int, qbWizardPage*) { return nullptr; };

    first->UpdateNext();

    EXPECT_EQ(first->GetNext(), second);
    EXPECT_EQ(second->GetNext(), nullptr);
    // Two alive: the old third page is destroyed even though the second page remains first's next,
    // now with nothing behind it.
    EXPECT_EQ(Lifetime::alive.size(), 2u);
}

TEST_F(WizardTest, UpdateNextOnTheLastPageAsksAgainAndChangesNothing)
{
    StubWizard wizard(2);
    auto* first = Page(wizard.CreatePage(qbWizard::ID_FIRST_PAGE, nullptr));
    auto* last = Page(first->GetNext());
    wizard.asked.clear();

    last->UpdateNext();

    // The page asks with its own id, 6002, which leaves no room in a chain of 2 (6002 - 6000 = 2),
    // so the answer is nullptr.
    EXPECT_EQ(wizard.asked, std::vector<int>{6002});
    EXPECT_EQ(last->GetNext(), nullptr);
    EXPECT_EQ(first->GetNext(), last);
}

TEST_F(WizardTest, TitleSitsBelowTheControls)
{
    StubWizard wizard(0);
    // Built on the stack after the wizard, so they are destroyed before it; each is outside any
    // chain.
    StubPage untitled(&wizard, 6001, nullptr);
    StubPage titled(&wizard, 6001, nullptr, "A title");

    EXPECT_TRUE(untitled.m_Sizer->IsEmpty());
    ASSERT_EQ(titled.m_Sizer->GetItemCount(), 1u);
    wxSizerItem* title = titled.m_Sizer->GetItem(size_t(0));
    EXPECT_EQ(title->GetFlag(), wxTOP);
    // The title item has a top border of 10 and no other flags.
    EXPECT_EQ(title->GetBorder(), 10);
    auto* text = wxDynamicCast(title->GetWindow(), wxStaticText);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetLabel(), "A title");
    EXPECT_EQ(text->GetName(), "staticText");

    // A page kind lays its controls out above it.
    qbStringProperty property;
    // A real page kind with controls must also place its title below them.
    qbWizardPageTextCtrl page(&wizard, 6001, nullptr, "Label", "value", &property, "Text title");
    qbtest::ExpectTitleBelowControls(&page, "Text title");
}

// The page area is sized for the widest page of the chain, not for the first page alone: a later,
// wider page shows whole.
TEST_F(WizardTest, ALaterWiderPageIsNotClipped)
{
    StubWizard wizard(2);
    const auto build = wizard.factory;
    // Replaces only the second page with one titled with 50 'W' characters, so it needs more width
    // than the first.
    wizard.factory = [&](int id, qbWizardPage* previous) -> qbWizardPage*
    {
        if (id == qbWizard::ID_FIRST_PAGE + 1)
            return new StubPage(&wizard, id + 1, previous, wxString(wxUniChar('W'), 50));
        return build(id, previous);
    };
    wxSize first, shown, needed;
    RunScripted(wizard,
                [&](wxWizardPage* page)
                {
                    // Only the first page has a next page; it records its own best size and moves
                    // forward.
                    if (page->GetNext())
                    {
                        first = page->GetBestSize();
                        return Page(page)->ClickForward();
                    }
                    shown = page->GetSize();
                    needed = page->GetBestSize();
                    qbtest::Press(wizard, wxID_CANCEL);
                });
    ASSERT_GT(needed.x, first.x);
    EXPECT_GE(shown.x, needed.x);
    EXPECT_GE(shown.y, needed.y);
}

TEST_F(WizardTest, ForwardIsTheDefaultButtonOnEveryPage)
{
    // A button with the Forward id in the parent, ahead of the wizard, must not be taken for
    // the wizard's own.
    wxFrame frame(nullptr, wxID_ANY, "parent");
    // The decoy is created first, so a lookup by id that starts at the frame would find it rather
    // than the wizard's button.
    auto* decoy = new wxButton(&frame, wxID_FORWARD, "decoy");
    StubWizard wizard(2, &frame);

    std::vector<wxWindow*> defaults;
    std::vector<wxWindow*> focused;
    const int code = RunScripted(wizard, [&](wxWizardPage* page) {
        // The default item and the focused window are recorded on each page before moving forward.
        defaults.push_back(wizard.GetDefaultItem());
        focused.push_back(wxWindow::FindFocus());
        Page(page)->ClickForward();
    });

    EXPECT_EQ(code, wxID_OK);
    wxWindow* forward = wizard.FindWindow(wxID_FORWARD);
    ASSERT_NE(forward, nullptr);
    EXPECT_NE(forward, decoy);
    EXPECT_EQ(defaults, std::vector<wxWindow*>(2, forward));
    // Pages without a field to type into leave the keyboard to Forward.
    EXPECT_EQ(focused, std::vector<wxWindow*>(2, forward));
}

TEST_F(WizardTest, EnterOnThePageClicksForward)
{
    StubWizard wizard(2);
    std::vector<int> shown;
    bool otherKeySkipped = false;
    const int code = RunScripted(wizard, [&](wxWizardPage* page) {
        shown.push_back(Page(page)->GetPageId());
        // A key other than Return, passed straight to the handler, must be skipped so that
        // controls still get it.
        wxKeyEvent other(wxEVT_KEY_DOWN);
        other.m_uniChar = 'a';
        other.m_keyCode = 'A';
        Page(page)->OnKeyDown(other);
        otherKeySkipped = other.GetSkipped();

        // Return is sent through the page's handler chain with both the character 13 and
        // WXK_RETURN set.
        wxKeyEvent enter(wxEVT_KEY_DOWN);
        enter.m_uniChar = 13;
        enter.m_keyCode = WXK_RETURN;
        enter.SetEventObject(page);
        page->ProcessWindowEvent(enter);
    });

    EXPECT_TRUE(otherKeySkipped);
    EXPECT_EQ(shown, (std::vector<int>{6001, 6002}));
    // Return on the last page finishes the wizard, so the run ends with wxID_OK.
    EXPECT_EQ(code, wxID_OK);
}

namespace
{

// A text page that records its lifetime like the stub pages.
class TextPage : public qbWizardPageTextCtrl
{
public:
    using qbWizardPageTextCtrl::qbWizardPageTextCtrl;
    wxTextCtrl* Text() const { return m_TextCtrl; }
    const Lifetime life{GetPageId()};
};

// Three text pages, each bound to its own property; the first shows "init", which its property
// does not hold.
class TextWizardTest : public WizardTest
{
protected:
    // Only the first page starts with "init"; the later ones start empty.
    TextWizardTest() : wizard(3)
    {
        wizard.factory = [this](int id, qbWizardPage* previous) -> qbWizardPage* {
            const int index = id - qbWizard::ID_FIRST_PAGE;
            if (index >= 3)
                return nullptr;
            return new TextPage(&wizard, id + 1, previous, "Label", index ? "" : "init",
                                &properties[index], "Title");
        };
        first = dynamic_cast<TextPage*>(wizard.CreatePage(qbWizard::ID_FIRST_PAGE, nullptr));
    }

    // Declared before `wizard`, so the properties outlive the pages bound to them.
    qbStringProperty properties[3];
    StubWizard wizard;
    TextPage* first = nullptr;
};

} // namespace

TEST_F(TextWizardTest, BuiltWithTheInitialTextSelectedAndNotWrittenBack)
{
    ASSERT_NE(first, nullptr);
    wxTextCtrl* text = first->Text();
    EXPECT_EQ(text->GetId(), qbWizardPageTextCtrl::ID_TEXT);
    EXPECT_EQ(text->GetName(), "text");
    EXPECT_EQ(text->GetValue(), "init");
    long from = -1, to = -1;
    text->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    // All of "init" is selected, from 0 to 4.
    EXPECT_EQ(to, 4);
    // Building the page shows the initial text but does not store it in the property.
    EXPECT_EQ(properties[0].GetValue(), "");
}

TEST_F(TextWizardTest, EveryChangeIsStoredAndRebuildsTheChainBehind)
{
    auto* oldSecond = dynamic_cast<TextPage*>(first->GetNext());
    const int oldThird = dynamic_cast<TextPage*>(oldSecond->GetNext())->life.serial;

    first->Text()->SetInsertionPointEnd();
    // Writing at the end emits a text event, which the page handles by storing the value and
    // rebuilding the chain.
    first->Text()->WriteText("x");

    EXPECT_EQ(properties[0].GetValue(), "initx");
    auto* second = dynamic_cast<TextPage*>(first->GetNext());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, oldSecond);
    ASSERT_NE(second->GetNext(), nullptr);
    EXPECT_EQ(second->GetNext()->GetNext(), nullptr);
    EXPECT_EQ(Lifetime::alive.count(oldThird), 0u);
    EXPECT_EQ(Lifetime::alive.count(oldSecond->life.serial), 1u);
    EXPECT_FALSE(oldSecond->IsShown());
    EXPECT_EQ(oldSecond->GetNext(), nullptr);
}

TEST_F(TextWizardTest, TextEventOfAnotherIdIsIgnored)
{
    wxWizardPage* next = first->GetNext();
    // ChangeValue emits no text event, so only the handler called below could store "changed".
    first->Text()->ChangeValue("changed");
    wizard.asked.clear();

    wxCommandEvent other(wxEVT_TEXT, qbWizardPageTextCtrl::ID_TEXT + 1);
    // The handler is called directly with an event of a different id; the property, the next page
    // and the factory stay untouched.
    first->OnTextChanged(other);

    EXPECT_EQ(properties[0].GetValue(), "");
    EXPECT_EQ(first->GetNext(), next);
    EXPECT_TRUE(wizard.asked.empty());
}

namespace
{

// Ends every dialog at once, as Cancel would, and counts them: no page kind may open one on Return.
class RefuseDialogs : public wxModalDialogHook
{
public:
    RefuseDialogs() { Register(); }
    ~RefuseDialogs() override { Unregister(); }

    int opened = 0;

protected:
    // The wizard itself runs normally; any other dialog is counted and ends at once as cancelled.
    int Enter(wxDialog* dialog) override
    {
        if (wxDynamicCast(dialog, wxWizard))
            return wxID_NONE;
        ++opened;
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

struct KeyboardCase
{
    const char* kind;
    qbtest::PageChainWizard::Build build;
    // Typed before Return on the pages that take typing, and where it must arrive.
    std::string typed = "";
    std::function<wxString()> arrived = nullptr;
};

} // namespace

// Right after a page is shown, real Return moves on from every page kind; what is typed before
// it reaches a page's text field, as a scanner's line must.
TEST(WizardKeyboardTest, ReturnMovesForwardFromEveryPageKind)
{
    // Every case builds its page with the same id.
    const int id = qbWizard::ID_FIRST_PAGE + 1;
    qbStringProperty text, pairText;
    int spin = 3, pair = 3, radio = 0, mask = 0, picture = 0;
    wxString choice = "b", combo = "b", readOnly = "b", path = "/nothing/chosen.csv";
    const wxArrayString items(3, std::array<wxString, 3>{"a", "b", "c"}.data());
    wxImageList images(16, 16);
    images.Add(wxBitmap(16, 16));
    // One image with one name, enough for a picture page with a single row.
    const wxArrayString names(1, std::array<wxString, 1>{"black"}.data());

    // Only page kinds with a field that takes typing give text to type and a way to read back what
    // arrived; the spin page reads its integer back as text.
    const KeyboardCase cases[] = {
        {"text",
         [&](qbWizard* w, qbWizardPage* prev)
         { return new qbWizardPageTextCtrl(w, id, prev, "Label", "", &text, ""); },
         "UID: 0123-456789AB", [&] { return text.GetValue(); }},
        {"text and spin",
         [&](qbWizard* w, qbWizardPage* prev) {
             return new qbWizardPageTextAndSpinCtrl(w, id, prev, "Name", "", &pairText, &pair, "Count", 1, 10,
                                                    "");
         },
         "lamp", [&] { return pairText.GetValue(); }},
        {"spin", [&](qbWizard* w, qbWizardPage* prev)
         { return new qbWizardPageSpinCtrl(w, id, prev, &spin, "Number", 1, 100, ""); },
         "42", [&] { return wxString::Format("%d", spin); }},
        {"choice", [&](qbWizard* w, qbWizardPage* prev)
         { return new qbWizardPageChoice(w, id, prev, &choice, "Label", items, ""); }},
        {"editable combo box", [&](qbWizard* w, qbWizardPage* prev)
         { return new qbWizardPageComboBox(w, id, prev, &combo, "Label", items, "", false); },
         "zz", [&] { return combo; }},
        {"read-only combo box", [&](qbWizard* w, qbWizardPage* prev)
         { return new qbWizardPageComboBox(w, id, prev, &readOnly, "Label", items, "", true); }},
        {"radio", [&](qbWizard* w, qbWizardPage* prev)
         { return new qbWizardPageRadio(w, id, prev, &radio, "Label", items, ""); }},
        {"check list", [&](qbWizard* w, qbWizardPage* prev)
         { return new qbWizardPageCheckListBox(w, id, prev, &mask, "Label", items, ""); }},
        {"file", [&](qbWizard* w, qbWizardPage* prev)
         { return new qbWizardPageFileSelect(w, id, prev, "File", "*.csv", &path, ""); }},
        {"picture", [&](qbWizard* w, qbWizardPage* prev)
         { return new qbWizardPageBitmap(w, id, prev, &picture, "Picture", names, &images, ""); }},
    };
    for (const KeyboardCase& c : cases)
    {
        SCOPED_TRACE(c.kind);
        // A fresh hook for each case, so `opened` counts only that case's dialogs.
        RefuseDialogs dialogs;
        qbtest::PageChainWizard wizard(c.build);
        bool movedOn = false;
        std::string arrived;
        qbtest::OnEachPageShown(wizard,
                                [&](wxWizardPage* page)
                                {
                                    // Reaching the tail page means Return moved forward; Cancel
                                    // then ends the run.
                                    if (dynamic_cast<qbtest::TailPage*>(page))
                                    {
                                        movedOn = true;
                                        return qbtest::Press(wizard, wxID_CANCEL);
                                    }
                                    wxUIActionSimulator keys;
                                    if (!c.typed.empty())
                                    {
                                        keys.Text(c.typed.c_str());
                                        // The wait's result is not checked here; `arrived` is
                                        // compared after the run, so a failure shows the text that
                                        // actually arrived.
                                        qbtest::WaitFor([&] { return c.arrived() == c.typed; }, 2000);
                                        arrived = c.arrived().ToStdString();
                                    }
                                    keys.Char(WXK_RETURN);
                                    // If Return does not move on, Cancel ends the run so the test
                                    // fails instead of hanging.
                                    if (!qbtest::WaitFor([&] { return movedOn; }, 1000))
                                        qbtest::Press(wizard, wxID_CANCEL);
                                });
        // Run must show a first page, so it returns true.
        ASSERT_TRUE(wizard.Run());
        EXPECT_TRUE(movedOn);
        EXPECT_EQ(dialogs.opened, 0);
        EXPECT_EQ(arrived, c.typed);
    }
}
