/*
 * Tests the wizard pages that bind a combo box, a choice, a radio box or a check list to a
 * variable, each built by a qbtest::PageChainWizard from a builder lambda and reached with
 * First<T>(). Small subclasses make each page's protected control public, so a test can drive the
 * control and then read both it and the bound variable. Most tests stand in for the user by
 * raising the control's command event with Raise; EnterMovesOn and the last test run the wizard
 * and send input while a page is shown. The tests expect Rebuilds() to grow by one for each change
 * that the page stores, and to stay at zero while pages are only being constructed.
 */
#include "PageChain.h"
#include "TestSupport.h"
#include "WizardPageCheckListBox.h"
#include "WizardPageChoice.h"
#include "WizardPageComboBox.h"
#include "WizardPageRadio.h"
#include "WizardScript.h"

#include <climits>
#include <gtest/gtest.h>
#include <vector>
#include <wx/uiaction.h>

namespace
{

// The using-declarations make the protected combo box public and inherit every constructor, so a
// test can build the page exactly as the library would.
class ComboPage : public qbWizardPageComboBox
{
public:
    using qbWizardPageComboBox::m_ComboBox;
    using qbWizardPageComboBox::qbWizardPageComboBox;
};

// Same as ComboPage, for the choice control.
class ChoicePage : public qbWizardPageChoice
{
public:
    using qbWizardPageChoice::m_Choice;
    using qbWizardPageChoice::qbWizardPageChoice;
};

// Same as ComboPage, for the radio box.
class RadioPage : public qbWizardPageRadio
{
public:
    using qbWizardPageRadio::m_RadioBox;
    using qbWizardPageRadio::qbWizardPageRadio;
};

// Same as ComboPage, for the check list box.
class CheckPage : public qbWizardPageCheckListBox
{
public:
    using qbWizardPageCheckListBox::m_ListBox;
    using qbWizardPageCheckListBox::qbWizardPageCheckListBox;
};

// The id given to every page under test, one past the wizard's first page id.
const int PageId = qbWizard::ID_FIRST_PAGE + 1;

// The items both as an array and as a null-ended table, for the two constructors of each kind.
struct Items
{
    // The table keeps the caller's literal pointers and the array gets wxString copies of them;
    // the null goes on only after the loop, so the array never sees it and the table form ends at
    // that null.
    explicit Items(std::vector<const wchar_t*> texts) : table(std::move(texts))
    {
        for (const wchar_t* text : table)
            array.push_back(text);
        table.push_back(nullptr);
    }
    // Fills only the array, with texts "item 0" to "item count-1"; the table stays empty, so this
    // form is used only with the array constructors.
    explicit Items(int count)
    {
        for (int i = 0; i < count; ++i)
            array.push_back(wxString::Format("item %d", i));
    }

    // Holds the same texts as the table, without its final null.
    wxArrayString array;
    // Points into the literals passed in and stays valid only as long as those literals do.
    std::vector<const wchar_t*> table;
};

// Builds a radio page over the items, bound to the value, as the page under test.
qbtest::PageChainWizard::Build RadioOver(const wxArrayString& items, int* value)
{
    // The array is captured by value, so the builder stays usable after the caller's array is
    // gone, even when that array is a temporary such as wxArrayString().
    return [items, value](qbWizard* w, qbWizardPage* prev)
    { return new RadioPage(w, PageId, prev, value, "Label", items, ""); };
}

// The same from the items' array or from their table.
qbtest::PageChainWizard::Build RadioOver(const Items& items, bool table, int* value)
{
    // The array form returns the builder above; the table form below builds the page from the
    // null-ended table.
    if (!table)
        return RadioOver(items.array, value);
    // Only the raw pointer is captured, so `items` must outlive the wizard; in each test it is a
    // local declared before the wizard.
    const wchar_t* const* entries = items.table.data();
    return [entries, value](qbWizard* w, qbWizardPage* prev)
    { return new RadioPage(w, PageId, prev, value, "Label", entries, ""); };
}

// An event as the control raises it when the user changes it; it travels up to the page.
void Raise(wxWindow* control, wxEventType type, int selection = 0)
{
    // The id and event object both name the control, as a real control event does, so handlers
    // that check either one accept it.
    wxCommandEvent event(type, control->GetId());
    event.SetEventObject(control);
    // The int carries the selected or toggled index, as the toolkit puts it in a real event.
    event.SetInt(selection);
    // Command events propagate to parent windows, so handling the event on the control lets it
    // reach the page that owns the control.
    control->ProcessWindowEvent(event);
}

// Runs the wizard, sends Enter to the page under test and tells whether that moved it on.
bool EnterMovesOn(qbtest::PageChainWizard& wizard)
{
    // Set only when the tail page is shown, that is, when Enter actually advanced the wizard.
    bool movedOn = false;
    qbtest::OnEachPageShown(wizard,
                            [&](wxWizardPage* page)
                            {
                                // Reaching the tail means the Enter sent from the page before it
                                // moved on; cancelling ends Run().
                                if (dynamic_cast<qbtest::TailPage*>(page))
                                {
                                    movedOn = true;
                                    return qbtest::Press(wizard, wxID_CANCEL);
                                }
                                wxKeyEvent enter(wxEVT_KEY_DOWN);
                                // Both the character and the key code are set, so a handler that
                                // reads either one sees Enter.
                                enter.m_uniChar = 13;
                                enter.m_keyCode = WXK_RETURN;
                                enter.SetEventObject(page);
                                page->ProcessWindowEvent(enter);
                                // Lets the wizard act on the key; if it moves on, the tail is
                                // shown during this pump and the branch above runs and cancels.
                                qbtest::Pump(50);
                                // Still not moved on after the pump, so Enter was ignored; cancel
                                // so that Run() returns.
                                if (!movedOn)
                                    qbtest::Press(wizard, wxID_CANCEL);
                            });
    // Blocks until one of the Press(wxID_CANCEL) calls above ends the wizard.
    wizard.Run();
    return movedOn;
}

// One row of the selection table: the items, the text bound before construction and what each
// control and each bound string should hold afterwards.
struct SelectionCase
{
    // May be empty, which gives a control without items.
    std::vector<const wchar_t*> items;
    // The bound string's text before the page is built.
    const wchar_t* bound;
    // Expected selection of both combo and choice, wxNOT_FOUND when there are no items.
    int selection;
    const wchar_t* comboShown;  // what the combo box shows, and the array constructor stores
    const wchar_t* choiceBound; // what the choice page's array constructor stores
};

// Exact, case-sensitive, first match; else the first item. The array constructors then store
// what the control shows; the table constructors leave the bound text as it was.
const SelectionCase SelectionCases[] = {
    {{L"a", L"b", L"c"}, L"b", 1, L"b", L"b"}, {{L"a", L"b", L"b"}, L"b", 1, L"b", L"b"},
    {{L"a", L"b", L"c"}, L"x", 0, L"a", L"a"}, {{L"a", L"b"}, L"B", 0, L"a", L"a"},
    {{}, L"x", wxNOT_FOUND, L"x", L""},
};

} // namespace

// Each case runs with both constructors; for example items a,b,b with bound "b" selects index 1,
// the first match, and bound "B" against a,b selects 0 because matching is case-sensitive.
TEST(ChoicePagesTest, BoundTextSelectsItsItemAndOnlyAnArrayStoresWhatIsShown)
{
    for (const SelectionCase& c : SelectionCases)
        for (bool table : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "bound " << wxString(c.bound) << ", " << c.items.size()
                                            << " items, table " << table);
            const Items items(c.items);
            // Separate strings for the two wizards, so that what the combo page stores cannot
            // change what the choice page finds.
            wxString comboValue = c.bound, choiceValue = c.bound;
            qbtest::PageChainWizard comboWizard(
                [&](qbWizard* w, qbWizardPage* prev) -> qbWizardPage*
                {
                    if (table)
                        return new ComboPage(w, PageId, prev, &comboValue, "Label", items.table.data(), "",
                                             false);
                    return new ComboPage(w, PageId, prev, &comboValue, "Label", items.array, "", false);
                });
            qbtest::PageChainWizard choiceWizard(
                [&](qbWizard* w, qbWizardPage* prev) -> qbWizardPage*
                {
                    if (table)
                        return new ChoicePage(w, PageId, prev, &choiceValue, "Label", items.table.data(), "");
                    return new ChoicePage(w, PageId, prev, &choiceValue, "Label", items.array, "");
                });
            auto* combo = comboWizard.First<ComboPage>();
            auto* choice = choiceWizard.First<ChoicePage>();

            // With no items the selection is wxNOT_FOUND, yet the combo box still shows the bound
            // "x" while the choice page's array constructor stores an empty string.
            EXPECT_EQ(combo->m_ComboBox->GetSelection(), c.selection);
            EXPECT_EQ(choice->m_Choice->GetSelection(), c.selection);
            EXPECT_EQ(combo->m_ComboBox->GetCount(), c.items.size());
            EXPECT_EQ(combo->m_ComboBox->GetValue(), c.comboShown);
            // The table constructor leaves the bound text untouched, even when it matches no item.
            EXPECT_EQ(comboValue, table ? c.bound : c.comboShown);
            EXPECT_EQ(choiceValue, table ? c.bound : c.choiceBound);
            // Selecting the bound item while constructing raises no rebuild.
            EXPECT_EQ(comboWizard.Rebuilds(), 0);
            EXPECT_EQ(choiceWizard.Rebuilds(), 0);
            // The combo box gets ID_COMBO only when it is built from the table; the choice gets
            // ID_CHOICE from both constructors.
            EXPECT_EQ(combo->m_ComboBox->GetId() == qbWizardPageComboBox::ID_COMBO, table);
            EXPECT_EQ(choice->m_Choice->GetId(), qbWizardPageChoice::ID_CHOICE);
        }
}

// A null entry ends the table wherever it occurs: "d" after the first null is never counted, a
// table opening with null has no items, and a null table has none either.
TEST(ChoicePagesTest, CountItemsStopsAtTheFirstNull)
{
    const wchar_t* three[] = {L"a", L"b", L"c", nullptr, L"d", nullptr};
    const wchar_t* none[] = {nullptr, L"a", nullptr};
    EXPECT_EQ(qbWizardPageComboBox::CountItems(three), 3);
    EXPECT_EQ(qbWizardPageChoice::CountItems(none), 0);
    EXPECT_EQ(qbWizardPageRadio::CountItems(nullptr), 0);

    int value = 0;
    qbtest::PageChainWizard wizard([&](qbWizard* w, qbWizardPage* prev)
                                   { return new RadioPage(w, PageId, prev, &value, "Label", three, ""); });
    // The radio box built from the same table shows just the three items before the null.
    EXPECT_EQ(wizard.First<RadioPage>()->m_RadioBox->GetCount(), 3u);
}

TEST(ChoicePagesTest, ComboBoxStoresEachSelectionAndTypedText)
{
    const Items items({L"a", L"b", L"c"});
    wxString value = "a";
    qbtest::PageChainWizard wizard(
        [&](qbWizard* w, qbWizardPage* prev)
        { return new ComboPage(w, PageId, prev, &value, "Label", items.array, "", false); });
    auto* page = wizard.First<ComboPage>();
    wxWizardPage* tail = page->GetNext();
    // The last constructor argument false gives an editable combo box.
    EXPECT_FALSE(page->m_ComboBox->HasFlag(wxCB_READONLY));

    // SetSelection by the program raises no event, so Raise below is what the page reacts to.
    page->m_ComboBox->SetSelection(2);
    Raise(page->m_ComboBox, wxEVT_COMBOBOX, 2);
    EXPECT_EQ(value, "c");
    EXPECT_EQ(wizard.Rebuilds(), 1);
    // A stored selection replaces the page that follows, so GetNext() is no longer the tail
    // captured before the change.
    EXPECT_NE(page->GetNext(), tail);

    page->m_ComboBox->SetValue("typed"); // raises the text event as typing does
    EXPECT_EQ(value, "typed");
}

TEST(ChoicePagesTest, EnterMovesOnFromAnEditableComboBoxOnly)
{
    const Items items({L"a", L"b"});
    for (bool readOnly : {false, true})
    {
        SCOPED_TRACE(readOnly ? "read-only" : "editable");
        wxString value;
        const auto build = [&](qbWizard* w, qbWizardPage* prev)
        { return new ComboPage(w, PageId, prev, &value, "Label", items.array, "", readOnly); };
        // Two wizards from one builder: `built` is only inspected, while `run` is run to
        // cancellation by EnterMovesOn.
        qbtest::PageChainWizard built(build), run(build);
        EXPECT_EQ(built.First<ComboPage>()->m_ComboBox->HasFlag(wxCB_READONLY), readOnly);
        // Enter advances the wizard from an editable combo box and is ignored by a read-only one.
        EXPECT_EQ(EnterMovesOn(run), !readOnly);
    }
}

TEST(ChoicePagesTest, ChoiceStoresTheSelectedItem)
{
    const Items items({L"a", L"b", L"c"});
    wxString value = "b";
    qbtest::PageChainWizard wizard(
        [&](qbWizard* w, qbWizardPage* prev)
        { return new ChoicePage(w, PageId, prev, &value, "Label", items.array, ""); });
    auto* page = wizard.First<ChoicePage>();

    page->m_Choice->SetSelection(0);
    EXPECT_EQ(value, "b") << "a selection by the program raises no event";
    Raise(page->m_Choice, wxEVT_CHOICE, 0);
    // Only the raised event stores the item and rebuilds, once.
    EXPECT_EQ(value, "a");
    EXPECT_EQ(wizard.Rebuilds(), 1);
}

TEST(ChoicePagesTest, RadioBoxColumnsFollowTheNumberOfItems)
{
    for (int count : {1, 9, 10, 12})
    {
        const Items items(count);
        int value = 0;
        qbtest::PageChainWizard wizard(RadioOver(items.array, &value));
        // Columns switch at ten items: 1 and 9 give one column, 10 and 12 give two.
        EXPECT_EQ(wizard.First<RadioPage>()->m_RadioBox->GetColumnCount(), count < 10 ? 1u : 2u)
            << count << " items";
    }
}

TEST(ChoicePagesTest, RadioBoxHidesDummiesOfAnArrayOnly)
{
    // "_dummy_" is hidden only when the page is built from an array; from the table it shows like
    // any other item.
    const Items items({L"a", L"_dummy_", L"c"});
    for (bool table : {false, true})
    {
        int value = 0;
        qbtest::PageChainWizard wizard(RadioOver(items, table, &value));
        wxRadioBox* radio = wizard.First<RadioPage>()->m_RadioBox;
        EXPECT_TRUE(radio->IsItemShown(0));
        EXPECT_EQ(radio->IsItemShown(1), table);
        EXPECT_TRUE(radio->IsItemShown(2));
    }
}

TEST(ChoicePagesTest, RadioArrowsWrapAndLandOnHiddenItems)
{
    const Items items({L"a", L"_dummy_", L"c"});
    int value = 0;
    qbtest::PageChainWizard wizard(RadioOver(items.array, &value));
    auto* page = wizard.First<RadioPage>();
    auto press = [&](int key)
    {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = key;
        event.SetEventObject(page);
        page->ProcessWindowEvent(event);
        // A skipped event means the page left the key alone; an arrow that is handled is not
        // skipped.
        return event.GetSkipped();
    };

    const struct
    {
        int key, selection;
    } steps[] = {{WXK_DOWN, 1}, {WXK_DOWN, 2}, {WXK_DOWN, 0}, {WXK_UP, 2}, {WXK_UP, 1}};
    int rebuilds = 0;
    for (const auto& step : steps)
    {
        EXPECT_FALSE(press(step.key));
        EXPECT_EQ(page->m_RadioBox->GetSelection(), step.selection);
        EXPECT_EQ(value, step.selection);
        EXPECT_EQ(wizard.Rebuilds(), ++rebuilds);
    }
    // A key other than an arrow is skipped and changes neither the value nor the rebuild count.
    EXPECT_TRUE(press('x'));
    EXPECT_EQ(value, 1);
    EXPECT_EQ(wizard.Rebuilds(), rebuilds);
}

// An index of no item leaves the radio box's own selection shown and the bound int unwritten.
TEST(ChoicePagesTest, RadioBoundIntSelectsItsItemAndIsNeverWritten)
{
    const Items items({L"a", L"b", L"c"});
    const struct
    {
        int bound, selection;
    } cases[] = {{2, 2}, {0, 0}, {7, 0}, {3, 0}, {-1, 0}};
    for (const auto& c : cases)
        for (bool table : {false, true})
        {
            int value = c.bound;
            qbtest::PageChainWizard wizard(RadioOver(items, table, &value));
            auto* page = wizard.First<RadioPage>();
            EXPECT_EQ(page->m_RadioBox->GetSelection(), c.selection) << "bound " << c.bound;
            EXPECT_EQ(value, c.bound) << "bound " << c.bound << ", table " << table;
        }
}

TEST(ChoicePagesTest, RadioBoxStoresTheUsersSelection)
{
    const Items items({L"a", L"b", L"c"});
    int value = 0;
    qbtest::PageChainWizard wizard(RadioOver(items.array, &value));
    auto* page = wizard.First<RadioPage>();
    page->m_RadioBox->SetSelection(2);
    // As with the choice, only the raised event stores the new index.
    Raise(page->m_RadioBox, wxEVT_RADIOBOX, 2);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(wizard.Rebuilds(), 1);
}

TEST(ChoicePagesTest, CheckListMirrorsTheMask)
{
    const Items items({L"a", L"b", L"c", L"d"});
    // 5 is bits 0 and 2, so "a" and "c" start checked.
    int mask = 5;
    qbtest::PageChainWizard wizard(
        [&](qbWizard* w, qbWizardPage* prev)
        { return new CheckPage(w, PageId, prev, &mask, "Label", items.table.data(), ""); });
    auto* page = wizard.First<CheckPage>();
    wxCheckListBox* list = page->m_ListBox;
    EXPECT_EQ(
        std::vector<bool>({list->IsChecked(0), list->IsChecked(1), list->IsChecked(2), list->IsChecked(3)}),
        std::vector<bool>({true, false, true, false}));

    list->Check(1);
    Raise(list, wxEVT_CHECKLISTBOX, 1);
    // Checking item 1 adds bit 1: 5 becomes 7.
    EXPECT_EQ(mask, 7);
    for (int i = 0; i < 4; ++i)
        list->Check(i, false);
    // The event names only item 0, yet the mask comes out 0 after all four were unchecked, so the
    // mask is rebuilt from every item's check state.
    Raise(list, wxEVT_CHECKLISTBOX, 0);
    EXPECT_EQ(mask, 0);
    EXPECT_EQ(wizard.Rebuilds(), 2);

    // Checks, never unchecks.
    list->Check(3);
    // Item 3 is checked without an event, so the mask stays 0; CheckFromMask with bit 1 then
    // checks item 1 and leaves item 3 checked.
    const int two = 2;
    page->CheckFromMask(&two);
    EXPECT_TRUE(list->IsChecked(1));
    EXPECT_TRUE(list->IsChecked(3));
}

TEST(ChoicePagesTest, CheckListMaskHoldsThirtyTwoItems)
{
    const Items items(33);
    // Item 31 maps to the sign bit, the last bit an int holds.
    int mask = INT_MIN; // bit 31 only
    qbtest::PageChainWizard wizard(
        [&](qbWizard* w, qbWizardPage* prev)
        { return new CheckPage(w, PageId, prev, &mask, "Label", items.array, ""); });
    wxCheckListBox* list = wizard.First<CheckPage>()->m_ListBox;
    EXPECT_TRUE(list->IsChecked(31));
    EXPECT_FALSE(list->IsChecked(32));

    list->Check(32);
    Raise(list, wxEVT_CHECKLISTBOX, 32);
    // Item 32 has no bit, so checking it leaves the mask as it was.
    EXPECT_EQ(mask, INT_MIN);
    list->Check(0);
    Raise(list, wxEVT_CHECKLISTBOX, 0);
    // Item 0 still maps to bit 1 alongside the sign bit.
    EXPECT_EQ(mask, INT_MIN | 1);
}

TEST(ChoicePagesTest, RadioPageWithoutItems)
{
    int value = 2;
    // The bound 2 indexes no item; building the page and pressing Down both leave it unwritten and
    // rebuild nothing.
    qbtest::PageChainWizard wizard(RadioOver(wxArrayString(), &value));
    auto* page = wizard.First<RadioPage>();
    EXPECT_EQ(value, 2);
    wxKeyEvent down(wxEVT_CHAR);
    down.m_keyCode = WXK_DOWN;
    page->ProcessWindowEvent(down);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(wizard.Rebuilds(), 0);
}

TEST(ChoicePagesTest, TitleSitsBelowTheControl)
{
    const Items items({L"a", L"b"});
    wxString text;
    int value = 0;
    qbtest::PageChainWizard combo(
        [&](qbWizard* w, qbWizardPage* prev)
        { return new ComboPage(w, PageId, prev, &text, "Label", items.array, "Combo title", false); });
    qbtest::PageChainWizard choice(
        [&](qbWizard* w, qbWizardPage* prev)
        { return new ChoicePage(w, PageId, prev, &text, "Label", items.array, "Choice title"); });
    qbtest::PageChainWizard radio(
        [&](qbWizard* w, qbWizardPage* prev)
        { return new RadioPage(w, PageId, prev, &value, "Label", items.array, "Radio title"); });
    qbtest::PageChainWizard check(
        [&](qbWizard* w, qbWizardPage* prev)
        { return new CheckPage(w, PageId, prev, &value, "Label", items.array, "Check title"); });
    // Each of the four page kinds is checked with its own title text.
    qbtest::ExpectTitleBelowControls(combo.First<ComboPage>(), "Combo title");
    qbtest::ExpectTitleBelowControls(choice.First<ChoicePage>(), "Choice title");
    qbtest::ExpectTitleBelowControls(radio.First<RadioPage>(), "Radio title");
    qbtest::ExpectTitleBelowControls(check.First<CheckPage>(), "Check title");
}

// What the toolkit's radio box raises when the user moves its selection reaches the bound int.
TEST(ChoicePagesTest, UserMovingTheRadioSelectionReachesTheBoundInt)
{
    const Items items({L"a", L"b", L"c"});
    int value = 0;
    qbtest::PageChainWizard wizard(RadioOver(items.array, &value));
    int seen = -1;
    qbtest::OnEachPageShown(wizard,
                            [&](wxWizardPage* shown)
                            {
                                // Any page other than the radio page cancels at once, so only the
                                // radio page receives the input.
                                auto* page = dynamic_cast<RadioPage*>(shown);
                                if (!page)
                                    return qbtest::Press(wizard, wxID_CANCEL);
                                page->m_RadioBox->SetFocus();
                                // The simulated keys go to the focused window, so the box must
                                // have focus before they are sent.
                                qbtest::WaitFor([&] { return page->m_RadioBox->HasFocus(); }, 2000);
                                // GTK moves the focus with the arrow; the space bar selects.
                                wxUIActionSimulator input;
                                input.Char(WXK_DOWN);
                                input.Char(WXK_SPACE);
                                qbtest::WaitFor([&] { return value == 1; }, 2000);
                                // The value is recorded while the page is still shown, before
                                // cancelling ends Run().
                                seen = value;
                                qbtest::Press(wizard, wxID_CANCEL);
                            });
    wizard.Run();
    EXPECT_EQ(seen, 1);
    // The toolkit raises more than one radio event for this one change.
    EXPECT_GE(wizard.Rebuilds(), 1);
}
