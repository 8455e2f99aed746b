/*
 * Exercises the two spin-control wizard pages through qbtest::PageChainWizard, which builds each
 * page from a factory lambda and records what the chain asked for. Small subclasses expose the
 * pages' protected controls so the tests can drive them directly. Three tests check construction
 * against a table of ranges and the storing done on text events, which RaiseText raises by hand.
 * One test runs a shown wizard and sends real keystrokes, and the last checks where the labels,
 * controls and titles sit. Each page writes into an int or qbStringProperty declared before its
 * wizard, so the target outlives the page.
 */
#include "PageChain.h"
#include "StringProperty.h"
#include "TestSupport.h"
#include "WizardPageSpinCtrl.h"
#include "WizardPageTextAndSpinCtrl.h"
#include "WizardScript.h"

#include <gtest/gtest.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

namespace
{

// Inherits the page's constructor and only widens access to m_SpinCtrl, so dynamic_cast can tell
// this page from the others in the shown chain.
class SpinPage : public qbWizardPageSpinCtrl
{
public:
    using qbWizardPageSpinCtrl::m_SpinCtrl;
    using qbWizardPageSpinCtrl::qbWizardPageSpinCtrl;
};

// Same for the text-and-spin page, exposing both of its controls.
class TextAndSpinPage : public qbWizardPageTextAndSpinCtrl
{
public:
    using qbWizardPageTextAndSpinCtrl::m_SpinCtrl;
    using qbWizardPageTextAndSpinCtrl::m_TextCtrl;
    using qbWizardPageTextAndSpinCtrl::qbWizardPageTextAndSpinCtrl;
};

const int PageId = qbWizard::ID_FIRST_PAGE + 1;

// A text event as the spin control raises it when its text changes.
void RaiseText(wxWindow* control)
{
    // Carries the control's own id and object, because the pair page tells its two controls apart
    // by id (ID_TEXT, ID_SPIN); SetValue raises no event, so the tests call this to make a page
    // see a change.
    wxCommandEvent event(wxEVT_TEXT, control->GetId());
    event.SetEventObject(control);
    // Runs the control's own handlers first, and a command event not handled there goes up to the
    // parent page, as a toolkit event would.
    control->ProcessWindowEvent(event);
}

// For {5, 10, 20, 1, 10}, 5 is below 10, so the int becomes 1, and 1 is still below 10, so the
// control shows 10.
struct RangeCase
{
    // value is the bound int before the page is built, expected what it holds afterwards, shown
    // what the spin control reports.
    int value, min, max, expected, shown;
};

// Any value out of range becomes 1, even where 1 is out of range too; the control then shows
// the bound nearest to it.
const RangeCase RangeCases[] = {
    {0, 1, 512, 1, 1},      {600, 1, 512, 1, 1},      {5, 10, 20, 1, 10},   {-5, -20, -10, 1, -10},
    {30, 10, 20, 1, 10},    {15, 10, 20, 15, 15},     {512, 1, 512, 512, 512}, {1, 1, 512, 1, 1},
    {-3, -5, 5, -3, -3},
};

} // namespace

TEST(SpinPagesTest, BoundIntOutOfRangeBecomesOne)
{
    // Each case builds fresh wizards, so the rebuild records and the property start empty.
    for (const RangeCase& c : RangeCases)
    {
        SCOPED_TRACE(testing::Message() << c.value << " in " << c.min << ".." << c.max);
        // Separate copies, since each page kind writes its own int.
        int spinValue = c.value;
        int pairValue = c.value;
        qbStringProperty property;
        qbtest::PageChainWizard wizard(
            [&](qbWizard* w, qbWizardPage* prev)
            { return new SpinPage(w, PageId, prev, &spinValue, "Number", c.min, c.max, ""); });
        qbtest::PageChainWizard pairWizard(
            [&](qbWizard* w, qbWizardPage* prev)
            {
                return new TextAndSpinPage(w, PageId, prev, "Text", "", &property, &pairValue, "Number",
                                           c.min, c.max, "");
            });
        auto* spin = wizard.First<SpinPage>();
        auto* pair = pairWizard.First<TextAndSpinPage>();

        EXPECT_EQ(spinValue, c.expected);
        EXPECT_EQ(pairValue, c.expected);
        EXPECT_EQ(spin->m_SpinCtrl->GetValue(), c.shown);
        EXPECT_EQ(pair->m_SpinCtrl->GetValue(), c.shown);
        EXPECT_EQ(spin->m_SpinCtrl->GetMin(), c.min);
        EXPECT_EQ(spin->m_SpinCtrl->GetMax(), c.max);
        // Building the page wrote nothing and rebuilt nothing.
        EXPECT_TRUE(wizard.asked.empty());
        EXPECT_TRUE(pairWizard.asked.empty());
        EXPECT_EQ(property.GetValue(), "");
    }
}

TEST(SpinPagesTest, SpinPageStoresEveryTextChangeAndRebuildsTheChain)
{
    int value = 3;
    qbtest::PageChainWizard wizard(
        [&](qbWizard* w, qbWizardPage* prev)
        { return new SpinPage(w, PageId, prev, &value, "Number", 1, 10, "Title"); });
    auto* page = wizard.First<SpinPage>();
    wxWizardPage* tail = page->GetNext();
    EXPECT_EQ(page->m_SpinCtrl->GetName(), "wxSpinCtrl");
    EXPECT_TRUE(page->m_SpinCtrl->HasFlag(wxSP_WRAP));

    // Setting the value from code raises no text event, so the int keeps 3 until RaiseText.
    page->m_SpinCtrl->SetValue(7);
    EXPECT_EQ(value, 3) << "a value set by the program raises no event";
    RaiseText(page->m_SpinCtrl);

    EXPECT_EQ(value, 7);
    // One rebuild per stored change; the pages after this one are replaced, so the earlier GetNext
    // pointer no longer matches.
    EXPECT_EQ(wizard.Rebuilds(), 1);
    EXPECT_NE(page->GetNext(), tail);
}

TEST(SpinPagesTest, TextAndSpinPageKeepsEachTargetToItsControl)
{
    int value = 4;
    qbStringProperty property;
    property.SetValue("before");
    qbtest::PageChainWizard wizard(
        [&](qbWizard* w, qbWizardPage* prev) {
            return new TextAndSpinPage(w, PageId, prev, "Name", "initial", &property, &value, "Count", 1, 10,
                                       "");
        });
    auto* page = wizard.First<TextAndSpinPage>();
    EXPECT_EQ(page->m_TextCtrl->GetId(), qbWizardPageTextAndSpinCtrl::ID_TEXT);
    EXPECT_EQ(page->m_SpinCtrl->GetId(), qbWizardPageTextAndSpinCtrl::ID_SPIN);
    // The initial text "initial" has 7 characters and starts fully selected, from 0 to 7; building
    // the page leaves the property at "before".
    long from = -1, to = -1;
    page->m_TextCtrl->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 7);
    EXPECT_EQ(property.GetValue(), "before");

    // Typing at the end raises the text control's own event, which stores into the property only
    // and rebuilds once.
    page->m_TextCtrl->SetInsertionPointEnd();
    page->m_TextCtrl->WriteText("x");
    EXPECT_EQ(property.GetValue(), "initialx");
    EXPECT_EQ(value, 4);
    EXPECT_EQ(wizard.Rebuilds(), 1);

    page->m_SpinCtrl->SetValue(9);
    RaiseText(page->m_SpinCtrl);
    EXPECT_EQ(value, 9);
    EXPECT_EQ(property.GetValue(), "initialx");
    EXPECT_EQ(wizard.Rebuilds(), 2);

    // A text event of any other id still rebuilds the chain, and stores nothing.
    wxWizardPage* next = page->GetNext();
    // An id that matches neither control, passed straight to OnText.
    wxCommandEvent other(wxEVT_TEXT, 1234);
    page->OnText(other);
    EXPECT_EQ(wizard.Rebuilds(), 3);
    EXPECT_NE(page->GetNext(), next);
    EXPECT_EQ(value, 9);
    EXPECT_EQ(property.GetValue(), "initialx");
}

// The page relies on the text event that the toolkit's spin control raises: arrows and typing
// on the shown page must reach the bound int.
TEST(SpinPagesTest, ArrowsAndTypingInTheShownPageReachTheBoundInt)
{
    int value = 3;
    qbtest::PageChainWizard wizard([&](qbWizard* w, qbWizardPage* prev)
                                   { return new SpinPage(w, PageId, prev, &value, "Number", 1, 100, ""); });
    std::vector<int> seen;
    qbtest::OnEachPageShown(wizard,
                            [&](wxWizardPage* shown)
                            {
                                // Any other page of the chain is passed with Forward, so the run
                                // can end with wxID_OK.
                                auto* page = dynamic_cast<SpinPage*>(shown);
                                if (!page)
                                    return qbtest::Press(wizard, wxID_FORWARD);
                                // Simulated keys go to the focused window, so input waits until
                                // the spin control holds focus.
                                page->m_SpinCtrl->SetFocus();
                                wxUIActionSimulator input;
                                qbtest::WaitFor([&] { return page->m_SpinCtrl->HasFocus(); }, 2000);
                                input.Char(WXK_UP);
                                // The up arrow moves 3 to 4; waiting on the bound int shows that
                                // the control's own text event reached the page.
                                qbtest::WaitFor([&] { return value == 4; }, 2000);
                                seen.push_back(value);
                                // Selecting all makes the typed "42" replace the 4 instead of
                                // adding to it.
                                page->m_SpinCtrl->SetSelection(-1, -1);
                                input.Text("42");
                                qbtest::WaitFor([&] { return value == 42; }, 2000);
                                seen.push_back(value);
                                qbtest::Press(wizard, wxID_FORWARD);
                            });
    ASSERT_TRUE(wizard.Run());
    EXPECT_EQ(wizard.GetReturnCode(), wxID_OK);
    EXPECT_EQ(seen, (std::vector<int>{4, 42}));
    EXPECT_EQ(value, 42);
}

TEST(SpinPagesTest, SpinLabelLeftOfTheControlAndTitleBelowAll)
{
    int spinValue = 1, pairValue = 1;
    qbStringProperty property;
    qbtest::PageChainWizard wizard(
        [&](qbWizard* w, qbWizardPage* prev)
        { return new SpinPage(w, PageId, prev, &spinValue, "Number", 1, 10, "Spin title"); });
    qbtest::PageChainWizard pairWizard(
        [&](qbWizard* w, qbWizardPage* prev)
        {
            return new TextAndSpinPage(w, PageId, prev, "Text", "", &property, &pairValue, "Count", 1, 10,
                                       "Pair title");
        });
    auto* spin = wizard.First<SpinPage>();
    auto* pair = pairWizard.First<TextAndSpinPage>();
    qbtest::ExpectTitleBelowControls(spin, "Spin title");
    qbtest::ExpectTitleBelowControls(pair, "Pair title");

    for (wxSpinCtrl* control : {spin->m_SpinCtrl, pair->m_SpinCtrl})
    {
        // The test expects each spin control's label to be its previous sibling.
        wxWindow* label = control->GetPrevSibling();
        ASSERT_NE(wxDynamicCast(label, wxStaticText), nullptr);
        // The label ends at or before the control's left edge and starts above its bottom edge.
        EXPECT_LE(label->GetRect().GetRight(), control->GetRect().GetLeft());
        EXPECT_LT(label->GetRect().GetTop(), control->GetRect().GetBottom());
    }
    // In the pair page, the text control sits wholly above the spin control.
    EXPECT_LT(pair->m_TextCtrl->GetRect().GetBottom(), pair->m_SpinCtrl->GetRect().GetTop());
}
