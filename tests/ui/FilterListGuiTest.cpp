#include "FilterList.h"
#include "Recorder.h"
#include "RowClick.h"
#include "TestSupport.h"
#include "ViewTestObjects.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

using qbtest::Lamp;

namespace
{
using Texts = std::vector<wxString>;

// A lamp with a grouping value: rows may only be selected together within one group.
class GroupedLamp : public Lamp
{
public:
    GroupedLamp(const wxString& name, const wxString& group)
        : Lamp(nullptr, name, "0"), m_Description(this, "Description", wxPG_LABEL, 0, group)
    {
        // Into the category "Generic", so that the name is "GenericDescription".
        InsertProperty(&m_Description, "Generic");
    }

    qbStringProperty m_Description;
};

// Offers an item of its own in the rows' context menu and records the commands handed to it.
class CommandedLamp : public Lamp
{
public:
    static constexpr int ID_CHECK = 6100;

    using Lamp::Lamp;
    void AppendContextMenu(wxMenu* menu) override { menu->Append(ID_CHECK, "Check " + m_Name.GetValue()); }
    void OnContextMenuCommand(wxCommandEvent& event, wxWindow* forwarder) override
    {
        commands.push_back(event.GetId());
        this->forwarder = forwarder;
    }
    std::vector<int> commands;
    wxWindow* forwarder = nullptr;
};

// Counts the rows added, so that tests can see how often the rows were filled.
class CountingFilterList : public qbFilterList
{
public:
    using qbFilterList::qbFilterList;
    void AddItem(qbObjectWithProperties* object) override
    {
        ++added;
        qbFilterList::AddItem(object);
    }
    int added = 0;
};

class FilterListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "list", wxPoint(0, 0), wxSize(700, 400));
        pool = std::make_unique<qbPool>(1000);
        poolEvents = std::make_unique<qbtest::Recorder>();
        pool->AddReference(poolEvents.get());
    }

    void TearDown() override
    {
        frame->Destroy();
        qbtest::Pump();
        pool->RemoveReference(poolEvents.get());
        pool->Clear(false, true, false);
    }

    // Lamps named L0, L1, ... with the given values, owned by the pool.
    void Fill(const std::vector<wxString>& values)
    {
        for (size_t i = 0; i < values.size(); ++i)
            pool->Add(new Lamp(nullptr, wxString::Format("L%zu", i), values[i]), false, false);
    }

    Lamp* At(size_t index) const { return static_cast<Lamp*>(pool->GetList()->Item(index)->GetData()); }

    // The panel the program uses, or one that counts the rows added through the hook.
    void MakePanel(const wxString& baseFilter = "", bool countAdds = false)
    {
        if (countAdds)
            panel = counting = new CountingFilterList(frame, wxID_ANY, pool.get(), "Entries", baseFilter);
        else
            panel = new qbFilterList(frame, wxID_ANY, pool.get(), "Entries", baseFilter);
        Lamp prototype;
        panel->SetColumns(&prototype);
        panel->Rebuild();
        list = panel->GetList();
        frame->Show();
        qbtest::Pump(30);
    }

    std::vector<wxString> Names() const
    {
        std::vector<wxString> names;
        for (long row = 0; row < list->GetItemCount(); ++row)
            names.push_back(list->GetItemText(row, 0));
        return names;
    }

    static bool Registered(qbObjectWithReference* object, wxEvtHandler* handler)
    {
        return object->GetHandlers().Find(handler) != nullptr;
    }

    void SetValue(Lamp* lamp, const wxString& value)
    {
        lamp->m_Value.SetValue(value);
        lamp->Notify(qbEVT_PROPERTY_CHANGED, nullptr, lamp->m_Value.m_Id, wxString());
    }

    void SelectRow(long row)
    {
        list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        qbtest::Pump(20);
    }

    // What a right click showed: the items of the first menu that opened, one line each ("id
    // label", a check item with "[x] " or "[ ] " before its label), and how many menus opened.
    struct Popup
    {
        std::vector<std::string> items;
        int menus = 0;
    };

    // Right-clicks at a point of the screen as a person does, and in the menu that opens chooses
    // the item at `choose` with the keyboard (-1: closes it with Escape). Any further menu is
    // closed with Escape.
    Popup RightClickMenu(const wxPoint& where, int choose)
    {
        Popup popup;
        int answered = 0;
        wxUIActionSimulator sim;
        wxTimer answer;
        answer.Bind(wxEVT_TIMER,
                    [&](wxTimerEvent&)
                    {
                        const bool first = answered++ == 0;
                        for (int i = 0; first && i <= choose; ++i)
                            sim.Char(WXK_DOWN);
                        sim.Char(first && choose >= 0 ? WXK_RETURN : WXK_ESCAPE);
                    });
        const auto opened = [&](wxMenuEvent& event)
        {
            event.Skip();
            if (!event.GetMenu())
                return;
            if (popup.menus++ == 0)
                for (const wxMenuItem* item : event.GetMenu()->GetMenuItems())
                    popup.items.push_back(std::to_string(item->GetId()) + " " +
                                          (item->IsCheckable() ? (item->IsChecked() ? "[x] " : "[ ] ") : "") +
                                          item->GetItemLabelText().ToStdString());
            answer.StartOnce(100);
        };
        panel->Bind(wxEVT_MENU_OPEN, opened);
        sim.MouseMove(where);
        // Longer than a double click takes, so that a click right after the last is one too.
        qbtest::Pump(500);
        sim.MouseClick(wxMOUSE_BTN_RIGHT);
        qbtest::WaitFor([&] { return popup.menus > 0 && answered == popup.menus; }, 3000);
        qbtest::Pump(100);
        panel->Unbind(wxEVT_MENU_OPEN, opened);
        return popup;
    }

    wxFrame* frame = nullptr;
    std::unique_ptr<qbPool> pool;
    std::unique_ptr<qbtest::Recorder> poolEvents;
    qbFilterList* panel = nullptr;
    CountingFilterList* counting = nullptr;
    qbBaseListPropertyGrid* list = nullptr;
};

} // namespace

TEST_F(FilterListTest, ShowsThePoolThroughItsColumnsAndRegistersWithIt)
{
    Fill({"1", "2", "3"});
    MakePanel();
    EXPECT_EQ(panel->GetName(), "Entries");
    EXPECT_EQ(panel->GetFilterBox()->GetId(), qbFilterList::ID_FILTER);
    EXPECT_EQ(list->GetId(), qbFilterList::ID_LIST);
    EXPECT_EQ(panel->GetShownLabels(),
              wxArrayString(3, std::array<wxString, 3>{"Name", "Value", "Note"}.data()));
    EXPECT_EQ(panel->GetShownNames()[0], "GenericName");
    EXPECT_EQ(list->GetColumnCount(), 3);
    EXPECT_EQ(Names(), (Texts{"L0", "L1", "L2"}));
    EXPECT_EQ(list->GetItemText(1, 1), "2");
    EXPECT_TRUE(Registered(pool.get(), panel));
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(Registered(At(i), panel));
    // The column labels complete and name their properties in filter expressions.
    EXPECT_EQ(panel->GetFilterBox()->GetKeywords().Index("Value"), 0 + 1);

    // A second SetColumns offers the columns again but shows each once.
    Lamp prototype;
    panel->SetColumns(&prototype);
    EXPECT_EQ(list->GetColumnCount(), 3);
    EXPECT_EQ(panel->GetColumnLabels().size(), 6u);
}

TEST_F(FilterListTest, RowsFollowAdditionsAndRemovalsOfThePool)
{
    Fill({"1", "2", "3", "4"});
    MakePanel("Value!=9");

    pool->Add(new Lamp(nullptr, "L4", "5"), true, false);
    pool->Add(new Lamp(nullptr, "L5", "9"), true, false); // fails the base filter
    EXPECT_EQ(Names(), (Texts{"L0", "L1", "L2", "L3", "L4"}));
    EXPECT_TRUE(Registered(At(4), panel));
    EXPECT_FALSE(Registered(At(5), panel));

    // The object of the third row: its row goes, the others stay, and the panel does not touch
    // the pool again.
    Lamp* third = At(2);
    poolEvents->Clear();
    pool->Remove(third, true, true, false);
    EXPECT_EQ(Names(), (Texts{"L0", "L1", "L3", "L4"}));
    EXPECT_FALSE(Registered(third, panel));
    EXPECT_EQ(poolEvents->Values(qbEVT_POOL), (std::vector<int>{qbPOOL_OBJECT_REMOVED}));
    delete third;

    pool->NotifyChanged(At(0)); // only refreshes
    EXPECT_EQ(Names(), (Texts{"L0", "L1", "L3", "L4"}));
}

TEST_F(FilterListTest, AClearedPoolLeavesEmptyRowsAndTheRegistrations)
{
    Fill({"1", "2"});
    MakePanel();
    std::vector<Lamp*> lamps{At(0), At(1)};
    pool->Clear(true, false, false);
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(list->GetColumnCount(), 3);
    for (auto* lamp : lamps)
        EXPECT_TRUE(Registered(lamp, panel));
    delete lamps[0]; // the panel hears of it
    // Cleared with deletion: the rows go without a look at the deleted objects.
    Fill({"1", "2"});
    panel->Rebuild();
    pool->Clear(true, true, false);
    EXPECT_EQ(list->GetItemCount(), 0);

    // An object that left the pool outlives the panel without notifying it afterwards.
    panel->Destroy();
    qbtest::Pump();
    EXPECT_FALSE(Registered(lamps[1], panel));
    delete lamps[1];
}

// An object taken out of the pool without a notice and destroyed under its row takes its row
// along at once: drawing, sorting and rebuilding never reach it again.
TEST_F(FilterListTest, AnObjectDestroyedUnderItsRow)
{
    Fill({"1", "2", "3"});
    MakePanel();
    Lamp* gone = At(1);
    gone->SetSelected(true, true);
    list->SetItemState(1, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    pool->Remove(gone, false, true, false);
    delete gone;
    EXPECT_EQ(Names(), (Texts{"L0", "L2"}));
    EXPECT_TRUE(list->GetSelectedRows().empty());
    list->SortByColumn(0, false);
    EXPECT_EQ(Names(), (Texts{"L2", "L0"}));
    list->Refresh();
    list->Update();
    qbtest::Pump();
    panel->Rebuild();
    EXPECT_EQ(Names(), (Texts{"L0", "L2"}));
}

// The panel outlives its pool.
TEST_F(FilterListTest, APoolDestroyedBeforeThePanel)
{
    auto other = std::make_unique<qbPool>(10);
    auto* lamp = new Lamp(nullptr, "x", "1");
    other->Add(lamp, false, false);
    panel = new qbFilterList(frame, wxID_ANY, other.get(), "Entries", "");
    Lamp prototype;
    panel->SetColumns(&prototype);
    panel->Rebuild();
    other.reset();
    EXPECT_EQ(panel->GetPool(), nullptr);
    panel->Rebuild();
    EXPECT_EQ(panel->GetList()->GetItemCount(), 0);
    delete lamp;
    testing::internal::CaptureStdout();
    panel->Destroy();
    qbtest::Pump();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// A sorted insert (-1), and any other code the panel does not handle, rebuilds the rows and so
// deselects the objects of the selected rows.
TEST_F(FilterListTest, UnhandledCodesRebuildAndDeselect)
{
    Fill({"1", "2", "3"});
    MakePanel("", true);
    for (int code : {int(qbPOOL_SORTED_INSERT), 4242})
    {
        At(1)->SetSelected(true, true);
        EXPECT_TRUE(list->IsRowSelected(1));
        pool->Add(new Lamp(nullptr, "extra", "x"), false, false);
        counting->added = 0;
        pool->Notify(qbEVT_POOL, nullptr, code, wxString());
        EXPECT_EQ(counting->added, static_cast<int>(pool->GetList()->GetCount()));
        EXPECT_FALSE(At(1)->IsSelected());
        EXPECT_EQ(list->GetSelectedRows().size(), 0u);
    }
    EXPECT_EQ(list->GetItemCount(), 5);
}

// Inside a bulk change the rebuilds that the codes call for are made once, at its end, with
// the same rows, order, selection and registrations.
TEST_F(FilterListTest, ABulkChangeRebuildsOnceAtItsEnd)
{
    Fill({"1", "2"});
    MakePanel("Value!=skip", true);
    At(0)->SetSelected(true, true);
    counting->added = 0;

    pool->BeginUpdate();
    EXPECT_FALSE(At(0)->IsSelected()); // as the rebuild at the begin would
    pool->BeginUpdate();               // nested
    for (int i = 0; i < 50; ++i)
    {
        pool->Add(new Lamp(nullptr, wxString::Format("N%02d", i), i % 10 == 0 ? "skip" : "v"), false, false);
        pool->Notify(qbEVT_POOL, nullptr, qbPOOL_SORTED_INSERT, wxString());
    }
    pool->EndUpdate();
    EXPECT_EQ(counting->added, 0);
    pool->EndUpdate();

    EXPECT_EQ(counting->added, 47);
    ASSERT_EQ(list->GetItemCount(), 47);
    EXPECT_EQ(list->GetItemText(2, 0), "N01");
    for (size_t i = 0; i < pool->GetList()->GetCount(); ++i)
        EXPECT_EQ(Registered(At(i), panel), At(i)->m_Value.GetValue() != "skip") << i;

    // An unpaired end still rebuilds.
    counting->added = 0;
    pool->EndUpdate();
    EXPECT_EQ(counting->added, 47);
}

// A property change moves the object out of the filter and back; it comes back last.
TEST_F(FilterListTest, PropertyChangesMoveRowsInAndOutOfTheFilter)
{
    Fill({"on", "on", "on"});
    MakePanel("Value==on");
    SetValue(At(0), "off");
    EXPECT_EQ(Names(), (Texts{"L1", "L2"}));
    EXPECT_TRUE(Registered(At(0), panel));
    SetValue(At(0), "on");
    EXPECT_EQ(Names(), (Texts{"L1", "L2", "L0"}));
    SetValue(At(1), "on"); // a change that keeps it passing only refreshes
    EXPECT_EQ(Names(), (Texts{"L1", "L2", "L0"}));

    // Rows dropped this way or by DeleteRow keep their registration while the panel lives.
    SetValue(At(2), "off");
    panel->DeleteRow(0);
    EXPECT_EQ(Names(), (Texts{"L0"}));
    EXPECT_TRUE(Registered(At(1), panel));
    EXPECT_TRUE(Registered(At(2), panel));
    panel->Destroy();
    qbtest::Pump();
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(Registered(At(i), panel)) << i;
}

// The cheap test of one object agrees with the whole filter run, and a pending select-all
// still reaches every listed object.
TEST_F(FilterListTest, PassesFilterAgreesWithTheFilteredObjects)
{
    Fill({"a1", "b2", "a3"});
    MakePanel("Value=a");
    Lamp outside(nullptr, "out", "a9");
    std::vector<qbObjectWithProperties*> candidates{At(0), At(1), At(2), &outside, nullptr};
    for (const char* typed : {"", "3", "Name=L0", "zzz"})
    {
        panel->GetFilterBox()->m_TextCtrl->ChangeValue(typed);
        panel->GetFilterBox()->Reapply();
        qbObjectWithPropertiesPool passing;
        panel->GetFilterBox()->GetFilteredObjects(&passing);
        for (auto* object : candidates)
            EXPECT_EQ(panel->PassesFilter(object), object && passing.Find(object) != nullptr) << typed;
    }

    panel->GetFilterBox()->m_TextCtrl->Clear();
    panel->GetFilterBox()->Reapply();
    wxKeyEvent altEnter(wxEVT_KEY_DOWN);
    altEnter.m_keyCode = WXK_RETURN;
    altEnter.SetAltDown(true);
    auto* field = panel->GetFilterBox()->m_TextCtrl;
    // Alt+Enter applies at once: the rebuild selects every listed object.
    field->GetEventHandler()->ProcessEvent(altEnter);
    EXPECT_TRUE(At(0)->IsSelected());
    EXPECT_TRUE(At(2)->IsSelected());
    EXPECT_FALSE(At(1)->IsSelected());
    EXPECT_EQ(list->GetSelectedRows().size(), 2u);
}

// Selecting a row deselects every pool object of another group; "Group" joins every group.
TEST_F(FilterListTest, SelectionStaysWithinOneGroup)
{
    for (const char* group : {"A", "B", "A", "Group", ""})
        pool->Add(new GroupedLamp(group, group), false, false);
    pool->Add(new Lamp(nullptr, "none", "0"), false, false); // no such property: the empty group
    MakePanel();
    const size_t count = pool->GetList()->GetCount();
    const auto selectAfresh = [&](size_t index)
    {
        for (size_t i = 0; i < count; ++i)
            At(i)->SetSelected(i != index, true);
        const long row = list->FindRow(At(index));
        list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        qbtest::Pump(20);
        std::vector<bool> states;
        for (size_t i = 0; i < count; ++i)
            states.push_back(At(i)->IsSelected());
        return states;
    };
    EXPECT_EQ(selectAfresh(0), (std::vector<bool>{true, false, true, false, false, false}));
    EXPECT_EQ(selectAfresh(3), (std::vector<bool>(count, true)));
    EXPECT_EQ(selectAfresh(4), (std::vector<bool>{false, false, false, false, true, true}));
}

// A Shift range and Ctrl+A keep the rule as well: what stays selected is the group of the row
// the person acted on, the one clicked last.
TEST_F(FilterListTest, RangesAndSelectAllStayWithinOneGroup)
{
    int made = 0;
    for (const char* group : {"A", "B", "A", "B"})
        pool->Add(new GroupedLamp(wxString::Format("L%d", made++), group), false, false);
    MakePanel();
    list->SetFocus();
    wxUIActionSimulator sim;
    const auto click = [&](long row, int modifier) { qbtest::ClickRow(sim, list, row, modifier); };
    // The selected objects and rows, as "objects 1000 rows 1000".
    const auto selected = [&]
    {
        std::string objects, rows;
        for (size_t i = 0; i < 4; ++i)
        {
            objects += At(i)->IsSelected() ? '1' : '0';
            rows += list->IsRowSelected(list->FindRow(At(i))) ? '1' : '0';
        }
        return "objects " + objects + " rows " + rows;
    };
    const auto settled = [&](const std::string& expected)
    {
        qbtest::WaitFor([&] { return selected() == "objects " + expected + " rows " + expected; }, 2000);
        qbtest::Pump(100); // and stays so
        return selected();
    };

    click(0, 0);
    EXPECT_EQ(settled("1000"), "objects 1000 rows 1000");
    click(3, WXK_SHIFT);
    EXPECT_EQ(settled("0101"), "objects 0101 rows 0101");
    sim.Char('a', wxMOD_CONTROL);
    EXPECT_EQ(settled("0101"), "objects 0101 rows 0101");
    click(2, 0);
    EXPECT_EQ(settled("0010"), "objects 0010 rows 0010");
    sim.Char('a', wxMOD_CONTROL);
    EXPECT_EQ(settled("1010"), "objects 1010 rows 1010");
}

// Hiding a column through the heading menu and showing it again puts it last; its label keeps
// working in filter expressions.
TEST_F(FilterListTest, HiddenColumnsComeBackLast)
{
    Fill({"1", "2"});
    MakePanel();
    wxCommandEvent hideName(wxEVT_MENU, qbFilterList::ID_COLUMN_FIRST + 0);
    panel->GetEventHandler()->ProcessEvent(hideName);
    EXPECT_EQ(panel->GetShownLabels(), wxArrayString(2, std::array<wxString, 2>{"Value", "Note"}.data()));
    EXPECT_EQ(list->GetItemText(0, 0), "1");
    panel->GetEventHandler()->ProcessEvent(hideName);
    EXPECT_EQ(panel->GetShownLabels(),
              wxArrayString(3, std::array<wxString, 3>{"Value", "Note", "Name"}.data()));
    EXPECT_EQ(list->GetItemText(0, 2), "L0");
    EXPECT_EQ(list->GetHeadings()[2], "Name");

    panel->SetFilter("Name=L1");
    EXPECT_EQ(list->GetItemCount(), 1);

    // A column added without a property name shows the property named like its label, and
    // hides again without leaving its alias behind.
    panel->AddColumn("Extra", 50, "", wxLIST_FORMAT_LEFT);
    EXPECT_EQ(panel->GetShownNames()[3], "Extra");
    panel->RemoveColumn(3);
    EXPECT_EQ(list->GetColumnCount(), 3);

    wxCommandEvent beyond(wxEVT_MENU, qbFilterList::ID_COLUMN_FIRST + 40);
    panel->GetEventHandler()->ProcessEvent(beyond); // no such column: nothing
    EXPECT_EQ(list->GetColumnCount(), 3);
}

// Remove (the context menu's command) takes the selected objects out of the pool, which
// deletes them; the panel's own removal does the same for one row.
TEST_F(FilterListTest, RemovingSelectedRowsRemovesTheirObjectsFromThePool)
{
    Fill({"1", "2", "3", "4"});
    MakePanel();
    qbtest::Recorder deaths;
    for (size_t i = 0; i < 4; ++i)
        At(i)->AddReference(&deaths);
    At(1)->SetSelected(true, true);
    At(3)->SetSelected(true, true);

    poolEvents->Clear();
    wxCommandEvent remove(wxEVT_MENU, qbFilterList::ID_REMOVE);
    panel->GetEventHandler()->ProcessEvent(remove);
    EXPECT_EQ(Names(), (Texts{"L0", "L2"}));
    EXPECT_EQ(pool->GetList()->GetCount(), 2u);
    EXPECT_EQ(deaths.Count(qbEVT_OBJECT_DELETED), 2u);
    // One bulk change, so that the log is rewritten once for the whole selection.
    EXPECT_EQ(poolEvents->Values(qbEVT_POOL), (std::vector<int>{qbPOOL_BEGIN_UPDATE, qbPOOL_OBJECT_REMOVED,
                                                                qbPOOL_OBJECT_REMOVED, qbPOOL_END_UPDATE}));

    panel->RemoveItemAt(1);
    EXPECT_EQ(Names(), (Texts{"L0"}));
    EXPECT_EQ(deaths.Count(qbEVT_OBJECT_DELETED), 3u);
    panel->RemoveItemAt(7); // no such row
    EXPECT_EQ(pool->GetList()->GetCount(), 1u);
    At(0)->RemoveReference(&deaths);

    // DeleteRow only takes the row away.
    panel->DeleteRow(0);
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(pool->GetList()->GetCount(), 1u);
}

// A receiver of the first removal adds an object at the head of the pool and has the rows
// rebuilt, as a log that takes in another copy's rows would: the rows move, but exactly the
// selected objects go.
TEST_F(FilterListTest, RemovingSelectedRowsRemovesExactlyTheirObjectsWhileTheRowsChange)
{
    Fill({"1", "2", "3", "4", "5"});
    MakePanel();
    Lamp* arrived = nullptr;
    poolEvents->onEvent = [&](const qbtest::RecordedEvent& event)
    {
        if (event.value != qbPOOL_OBJECT_REMOVED || arrived)
            return;
        arrived = new Lamp(nullptr, "A", "0");
        pool->InsertFront(arrived, false, false);
        pool->Notify(qbEVT_POOL, nullptr, qbPOOL_SORTED_INSERT, wxString());
    };
    SelectRow(1);
    list->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    ASSERT_EQ(list->GetSelectedRows(), (std::vector<long>{1, 2}));
    panel->RemoveSelected();
    poolEvents->onEvent = nullptr;
    std::vector<wxString> left;
    for (qbObjectWithProperties* object : *pool->GetList())
        left.push_back(static_cast<Lamp*>(object)->m_Name.GetValue());
    EXPECT_EQ(left, (Texts{"A", "L0", "L3", "L4"}));
    std::sort(left.begin(), left.end());
    std::vector<wxString> names = Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, left);
}

// A right click on the rows opens one menu: Remove, and the items the first row's object adds.
// Remove chosen there takes the selected objects out of the pool.
TEST_F(FilterListTest, TheRowsContextMenuAsAPersonUsesIt)
{
    for (const char* name : {"a", "b", "c"})
        pool->Add(new CommandedLamp(nullptr, name, "1"), false, false);
    MakePanel();
    At(1)->SetSelected(true, true);
    const std::vector<std::string> rowsMenu{"6003 Remove", "6100 Check a"};
    Popup closed = RightClickMenu(qbtest::RowPoint(list, 1), -1);
    EXPECT_EQ(closed.items, rowsMenu);
    EXPECT_EQ(closed.menus, 1);
    EXPECT_EQ(Names(), (Texts{"a", "b", "c"}));

    Popup removed = RightClickMenu(qbtest::RowPoint(list, 1), 0);
    EXPECT_EQ(removed.items, rowsMenu);
    EXPECT_EQ(removed.menus, 1);
    EXPECT_EQ(Names(), (Texts{"a", "c"}));
    EXPECT_EQ(pool->GetList()->GetCount(), 2u);
}

// A right click on a heading offers every available column, ticked while it is shown; choosing
// one hides or shows it.
TEST_F(FilterListTest, TheHeadingMenuAsAPersonUsesIt)
{
    Fill({"1", "2"});
    MakePanel();
    const wxPoint heading = list->ClientToScreen(wxPoint(20, 5));
    Popup hidden = RightClickMenu(heading, 1);
    EXPECT_EQ(hidden.items, (std::vector<std::string>{"6200 [x] Name", "6201 [x] Value", "6202 [x] Note"}));
    EXPECT_EQ(hidden.menus, 1);
    EXPECT_EQ(panel->GetShownLabels(), wxArrayString(2, std::array<wxString, 2>{"Name", "Note"}.data()));

    Popup shown = RightClickMenu(heading, 1);
    EXPECT_EQ(shown.items, (std::vector<std::string>{"6200 [x] Name", "6201 [ ] Value", "6202 [x] Note"}));
    EXPECT_EQ(panel->GetShownLabels(),
              wxArrayString(3, std::array<wxString, 3>{"Name", "Note", "Value"}.data()));
}

// Commands of the rows' context menu other than Remove and the column items go to the object of
// the first selected row; 6002 and commands without a selected row go nowhere.
TEST_F(FilterListTest, OtherMenuCommandsGoToTheFirstSelectedObject)
{
    auto* first = new CommandedLamp(nullptr, "a", "1");
    auto* second = new CommandedLamp(nullptr, "b", "2");
    pool->Add(first, false, false);
    pool->Add(second, false, false);
    MakePanel();
    const auto command = [&](int id)
    {
        wxCommandEvent menu(wxEVT_MENU, id);
        panel->GetEventHandler()->ProcessEvent(menu);
    };
    command(6100);
    EXPECT_TRUE(first->commands.empty());
    second->SetSelected(true, true);
    first->SetSelected(true, true);
    for (int id : {6100, 6002, 6101})
        command(id);
    EXPECT_EQ(first->commands, (std::vector<int>{6100, 6101}));
    EXPECT_EQ(first->forwarder, panel);
    EXPECT_TRUE(second->commands.empty());
}

TEST_F(FilterListTest, SelectAllAndTheRowsFollowTheObjects)
{
    Fill({"1", "2", "3"});
    MakePanel();
    panel->SelectAll();
    EXPECT_EQ(list->GetSelectedRows().size(), 3u);
    At(1)->SetSelected(false, true);
    EXPECT_EQ(list->GetSelectedRows(), (std::vector<long>{0, 2}));
    panel->ClearList();
    EXPECT_FALSE(At(0)->IsSelected());
    EXPECT_FALSE(Registered(At(0), panel));
    EXPECT_EQ(list->GetItemCount(), 0);
}

// The first column widens to fit a long text, as a static text of it would measure, plus 5.
TEST_F(FilterListTest, TheFirstColumnWidensToFitItsTexts)
{
    Fill({"1"});
    MakePanel();
    const wxString longName = "A rather long name for a lamp, far wider than the heading";
    auto* probe = new wxStaticText(panel, wxID_ANY, longName);
    const int expected = probe->GetSize().GetWidth() + 5;
    probe->Destroy();
    auto* label = new wxStaticText(panel, wxID_ANY, "Name");
    EXPECT_EQ(list->GetColumnWidth(0), label->GetSize().GetWidth() + 70);
    label->Destroy();
    const int second = list->GetColumnWidth(1);

    pool->Add(new Lamp(nullptr, longName, longName), true, false);
    EXPECT_EQ(list->GetColumnWidth(0), expected);
    pool->Add(new Lamp(nullptr, "short", "3"), true, false);
    EXPECT_EQ(list->GetColumnWidth(0), expected);
    EXPECT_EQ(list->GetColumnWidth(1), second); // the others keep theirs, however long their texts
}

// Only the part of a text that a cell shows is measured, also for a text of any length.
TEST_F(FilterListTest, TheFirstColumnFitsWhatItsCellsShow)
{
    Fill({"1"});
    MakePanel();
    const size_t shown = qbBaseListPropertyGrid::MaxCellChars;
    for (const wxString& name : {wxString(wxUniChar('W'), 100000), wxString(wxUniChar(0x416), 100000)})
    {
        auto* probe = new wxStaticText(panel, wxID_ANY, name.Left(shown));
        const int expected = probe->GetSize().GetWidth() + 5;
        probe->Destroy();
        pool->Add(new Lamp(nullptr, name, "2"), true, false);
        EXPECT_EQ(list->GetColumnWidth(0), expected);
        list->SetColumnWidth(0, 10);
    }
}

TEST_F(FilterListTest, AnotherPoolIsShownFromTheNextRebuild)
{
    Fill({"1", "2"});
    MakePanel();
    qbPool other(10);
    Lamp lamp(nullptr, "other", "1");
    other.Add(&lamp, false, false);

    panel->SetPool(&other);
    EXPECT_FALSE(Registered(pool.get(), panel));
    EXPECT_TRUE(Registered(&other, panel));
    EXPECT_EQ(list->GetItemCount(), 2);
    panel->Rebuild();
    EXPECT_EQ(Names(), (Texts{"other"}));

    panel->SetPool(nullptr);
    panel->Rebuild();
    EXPECT_EQ(list->GetItemCount(), 0);
}

// The panel unregisters from the pool and its objects as it goes, and says so when the pool
// had already dropped it.
TEST_F(FilterListTest, DestructionUnregistersAndTracesAMissingRegistration)
{
    Fill({"1", "2"});
    MakePanel();
    testing::internal::CaptureStdout();
    panel->Destroy();
    qbtest::Pump();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(Registered(pool.get(), panel));
    EXPECT_FALSE(Registered(At(0), panel));

    MakePanel();
    pool->RemoveReference(panel);
    testing::internal::CaptureStdout();
    panel->Destroy();
    qbtest::Pump();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Remove Ref m_ObjectPool failed\n");

    // Made by the class information: no windows, no pool.
    std::unique_ptr<wxObject> made(wxCreateDynamicObject("qbFilterList"));
    auto* bare = dynamic_cast<qbFilterList*>(made.get());
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetPool(), nullptr);
    EXPECT_EQ(bare->GetList(), nullptr);
}

// Typing in the filter box narrows the rows once typing pauses.
TEST_F(FilterListTest, TypingFiltersTheRows)
{
    Fill({"red", "green", "blue"});
    MakePanel();
    auto* field = panel->GetFilterBox()->m_TextCtrl;
    field->SetFocus();
    qbtest::Pump(50);
    wxUIActionSimulator keys;
    keys.Text("Value=re");
    ASSERT_TRUE(qbtest::WaitFor([&] { return list->GetItemCount() == 2; }, 3000));
    EXPECT_EQ(Names(), (Texts{"L0", "L1"}));
}

// A rebuild leaves every object's handlers, in their order, as unregistering from the old rows'
// objects and registering with the new rows' objects would: whether or not the panel was the
// last handler, and whether or not the object keeps a row.
TEST_F(FilterListTest, ARebuildLeavesTheHandlersAsDroppingAndRenewingWould)
{
    Fill({"a", "d", "c", "d"});
    MakePanel();
    qbtest::Recorder later;
    At(0)->AddReference(&later);
    At(1)->AddReference(&later);
    const auto handlers = [](qbObjectWithReference* object)
    {
        std::vector<wxEvtHandler*> order;
        for (auto* node = object->GetHandlers().GetFirst(); node; node = node->GetNext())
            order.push_back(node->GetData());
        return order;
    };
    std::vector<std::vector<wxEvtHandler*>> expected;
    for (size_t i = 0; i < 4; ++i)
    {
        std::vector<wxEvtHandler*> order = handlers(At(i));
        order.erase(std::remove(order.begin(), order.end(), panel), order.end());
        if (At(i)->m_Value.GetValue() != "d")
            order.push_back(panel);
        expected.push_back(order);
    }

    panel->SetFilter("Value!=d");
    EXPECT_EQ(Names(), (Texts{"L0", "L2"}));
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(handlers(At(i)), expected[i]) << i;
    At(0)->RemoveReference(&later);
    At(1)->RemoveReference(&later);
}

namespace
{
// One of two like worlds for the test below: a pool of lamps with the same names and values,
// shown by a panel, and a handler that some lamps get after the panel.
class World
{
public:
    World(wxWindow* parent, bool hooked, const std::vector<Texts>& lamps) : m_Pool(1000)
    {
        for (const Texts& lamp : lamps)
            Add(lamp[0], lamp[1]);
        m_Panel = hooked ? new CountingFilterList(parent, wxID_ANY, &m_Pool, "Entries", "")
                         : new qbFilterList(parent, wxID_ANY, &m_Pool, "Entries", "");
        Lamp prototype;
        m_Panel->SetColumns(&prototype);
        m_Panel->Rebuild();
    }
    ~World()
    {
        m_Panel->Destroy();
        qbtest::Pump();
        for (auto* lamp : m_Lamps)
            if (lamp)
                lamp->RemoveReference(&m_Later);
        m_Pool.Clear(false, false, false);
        for (auto* lamp : m_Lamps)
            delete lamp;
    }

    Lamp* Add(const wxString& name, const wxString& value)
    {
        m_Lamps.push_back(new Lamp(nullptr, name, value));
        m_Pool.Add(m_Lamps.back(), true, false);
        return m_Lamps.back();
    }
    Lamp* operator[](size_t i) const { return m_Lamps[i]; }
    qbPool& Pool() { return m_Pool; }
    qbFilterList& Panel() { return *m_Panel; }
    wxEvtHandler& Later() { return m_Later; }
    void SetValue(size_t i, const wxString& value)
    {
        m_Lamps[i]->m_Value.SetValue(value);
        m_Lamps[i]->Notify(qbEVT_PROPERTY_CHANGED, nullptr, m_Lamps[i]->m_Value.m_Id, wxString());
    }
    // Takes the lamp out of the pool without a notice and destroys it under its row.
    void Destroy(size_t i)
    {
        m_Pool.Remove(m_Lamps[i], false, true, false);
        m_Lamps[i]->RemoveReference(&m_Later);
        delete m_Lamps[i];
        m_Lamps[i] = nullptr;
    }
    void ClickHeading(int column)
    {
        qbBaseListPropertyGrid* list = m_Panel->GetList();
        wxListEvent click(wxEVT_LIST_COL_CLICK, list->GetId());
        click.SetEventObject(list);
        click.m_col = column;
        list->GetEventHandler()->ProcessEvent(click);
    }

    // What can be seen of the rows and the registrations, lamps and handlers by index.
    std::string State() const
    {
        const qbBaseListPropertyGrid* list = m_Panel->GetList();
        const auto index = [&](const qbObjectWithProperties* object)
        { return std::to_string(std::find(m_Lamps.begin(), m_Lamps.end(), object) - m_Lamps.begin()); };
        std::string state = "rows";
        for (long row = 0; row < list->GetItemCount(); ++row)
            state += " " + index(list->GetRowObject(row)) + (list->IsRowSelected(row) ? "*" : "");
        state += "\nwidth " + std::to_string(list->GetColumnWidth(0)) + "\nhandlers";
        for (size_t i = 0; i < m_Lamps.size(); ++i)
        {
            if (!m_Lamps[i])
                continue;
            state += " " + std::to_string(i) + ":";
            for (auto* node = m_Lamps[i]->GetHandlers().GetFirst(); node; node = node->GetNext())
                state += node->GetData() == m_Panel ? "P" : (node->GetData() == &m_Later ? "L" : "?");
        }
        return state;
    }

private:
    qbPool m_Pool;
    std::vector<Lamp*> m_Lamps;
    qbFilterList* m_Panel = nullptr;
    qbtest::Recorder m_Later;
};
} // namespace

// The panel reads what its rows need while the filter runs and adds them at once; a derived
// panel that hooks AddItem adds them one by one. Both must end every rebuild alike: rows,
// order, selection, first column width, and each object's handlers in their order, through
// handlers registered after the panel, registrations dropped behind its back, rows dropped
// and renewed, duplicates, destroyed objects, sorts by texts and by numbers, and selections.
TEST_F(FilterListTest, ReadingRowsAheadEndsEveryRebuildAsAddingThemOneByOne)
{
    std::vector<Texts> lamps;
    for (int i = 0; i < 40; ++i)
        lamps.push_back({wxString::Format(i % 7 == 3 ? "Lamp number %d with a long name" : "L%02d", i),
                         i % 5 == 4 ? wxString("x") : wxString::Format("%d", (i * 7) % 11)});
    World plain(frame, false, lamps);
    World hooked(frame, true, lamps);
    frame->Show();
    qbtest::Pump(20);

    std::vector<std::pair<std::string, std::function<void(World&)>>> steps = {
        {"handlers after the panel",
         [](World& w)
         {
             for (size_t i : {1, 4, 7, 8})
                 w[i]->AddReference(&w.Later());
         }},
        {"a registration dropped", [](World& w) { w[5]->RemoveReference(&w.Panel()); }},
        {"a filter", [](World& w) { w.Panel().SetFilter("Value!=x"); }},
        {"a row dropped", [](World& w) { w.SetValue(2, "x"); }},
        {"and a later handler", [](World& w) { w[2]->AddReference(&w.Later()); }},
        {"the row renewed", [](World& w) { w.Panel().SetFilter("Value!=2"); }},
        {"sorted by numbers", [](World& w) { w.ClickHeading(1); }},
        {"then rebuilt", [](World& w) { w.Panel().SetFilter("Value!=3"); }},
        {"a duplicate", [](World& w) { w.Pool().Add(w[3], true, true); }},
        {"rebuilt with it", [](World& w) { w.Panel().SetFilter(""); }},
        {"a long name", [](World& w) { w.Add("A name longer than any other in this pool, by far", "1"); }},
        {"narrowed", [](World& w) { w.Panel().SetFilter("Name=L1"); }},
        {"widened again", [](World& w) { w.Panel().SetFilter("Value=1"); }},
        {"a selection", [](World& w) { w[6]->SetSelected(true, true); }},
        {"rebuilt while selected", [](World& w) { w.Panel().SetFilter("Value!=4"); }},
        {"deselected", [](World& w) { w[6]->SetSelected(false, true); }},
        {"destroyed under its row", [](World& w) { w.Destroy(9); }},
        {"rebuilt without it", [](World& w) { w.Panel().SetFilter("Value!=5"); }},
        {"sorted by names", [](World& w) { w.ClickHeading(0); }},
        {"and rebuilt", [](World& w) { w.Panel().SetFilter("Value!=6"); }},
        {"the pool cleared", [](World& w) { w.Pool().Clear(true, false, false); }},
        {"refilled",
         [](World& w)
         {
             for (size_t i : {0, 1, 2, 10, 11})
                 w.Pool().Add(w[i], true, false);
         }},
        {"rebuilt over the former rows", [](World& w) { w.Panel().SetFilter(""); }},
    };
    EXPECT_EQ(plain.State(), hooked.State()) << "at the start";
    bool selectedRow = false;
    for (auto& [what, step] : steps)
    {
        step(plain);
        step(hooked);
        EXPECT_EQ(plain.State(), hooked.State()) << what;
        selectedRow = selectedRow || plain.State().find('*') != std::string::npos;
    }
    EXPECT_TRUE(selectedRow);
}
