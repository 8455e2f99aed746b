#include "BaseListPropertyGrid.h"
#include "Recorder.h"
#include "RowClick.h"
#include "TestSupport.h"
#include "ViewTestObjects.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

using qbtest::Lamp;

namespace
{
// Keeps the rows' selected state in step with the objects, as the filter list panel does.
class RowMirror : public wxEvtHandler
{
public:
    explicit RowMirror(qbBaseListPropertyGrid* list) : m_List(list)
    {
        Bind(qbEVT_OBJECT_SELECTED, [this](wxCommandEvent& e) { Mark(e, true); });
        Bind(qbEVT_OBJECT_DESELECTED, [this](wxCommandEvent& e) { Mark(e, false); });
    }

private:
    void Mark(wxCommandEvent& event, bool selected)
    {
        auto* object = static_cast<qbObjectWithProperties*>(event.GetEventObject());
        for (long row : m_List->FindRows(object))
            m_List->SetRowSelected(row, selected);
    }

    qbBaseListPropertyGrid* m_List;
};

class ListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "list", wxPoint(0, 0), wxSize(600, 400));
        list = new qbBaseListPropertyGrid(frame, wxID_ANY);
        mirror = std::make_unique<RowMirror>(list);
        for (const char* heading : {"Name", "Value"})
            list->InsertColumn(list->GetColumnCount(), heading, wxLIST_FORMAT_LEFT, 120);
        frame->Show();
        qbtest::Pump(50);
    }

    void TearDown() override
    {
        for (auto& lamp : lamps)
            lamp->RemoveAllReferences();
        frame->Destroy();
        qbtest::Pump();
    }

    void Fill(const std::vector<wxString>& values)
    {
        lamps = qbtest::MakeLamps(values);
        for (auto& lamp : lamps)
        {
            lamp->AddReference(mirror.get());
            list->AppendRow(lamp.get());
        }
    }

    std::vector<wxString> Column(long column) const
    {
        std::vector<wxString> texts;
        for (long row = 0; row < list->GetItemCount(); ++row)
            texts.push_back(list->GetItemText(row, column));
        return texts;
    }

    std::vector<wxString> Headings() const
    {
        const wxArrayString& headings = list->GetHeadings();
        return std::vector<wxString>(headings.begin(), headings.end());
    }

    std::vector<bool> ObjectStates() const
    {
        std::vector<bool> states;
        for (auto& lamp : lamps)
            states.push_back(lamp->IsSelected());
        return states;
    }

    std::vector<bool> RowStates() const
    {
        std::vector<bool> states;
        for (auto& lamp : lamps)
            states.push_back(list->IsRowSelected(list->FindRow(lamp.get())));
        return states;
    }

    void ClickHeading(int column)
    {
        wxListEvent click(wxEVT_LIST_COL_CLICK, list->GetId());
        click.SetEventObject(list);
        click.m_col = column;
        list->GetEventHandler()->ProcessEvent(click);
    }

    wxFrame* frame = nullptr;
    qbBaseListPropertyGrid* list = nullptr;
    std::unique_ptr<RowMirror> mirror;
    qbtest::Lamps lamps;
};
} // namespace

TEST_F(ListTest, ColumnsKeepTheirHeadingsAndShowTheObjectsTexts)
{
    Fill({"9", "10"});
    EXPECT_EQ(Column(0), (std::vector<wxString>{"L0", "L1"}));
    EXPECT_EQ(Column(1), (std::vector<wxString>{"9", "10"}));

    list->InsertColumn(1, "Note");
    list->SetColumnKey(1, "GenericValue"); // a key names the property directly
    EXPECT_EQ(Headings(), (std::vector<wxString>{"Name", "Note", "Value"}));
    EXPECT_EQ(Column(1), (std::vector<wxString>{"9", "10"}));

    EXPECT_TRUE(list->DeleteColumn(0)); // headings and keys move with the columns
    EXPECT_EQ(Headings(), (std::vector<wxString>{"Note", "Value"}));
    EXPECT_EQ(Column(0), (std::vector<wxString>{"9", "10"}));

    // Beyond the recorded headings: the toolkit column exists, but no heading is recorded.
    list->InsertColumn(7, "Late");
    EXPECT_EQ(list->GetColumnCount(), 3);
    EXPECT_EQ(Headings(), (std::vector<wxString>{"Note", "Value"}));
    EXPECT_EQ(Column(2), (std::vector<wxString>{"", ""}));
}

// A cell shows only the beginning of a long text, however the column finds its property: a
// line of megabytes in a log must not be measured and drawn whole.
TEST_F(ListTest, LongTextsShowOnlyTheirBeginning)
{
    const wxString ascii(wxUniChar('x'), 1000000), wide(wxUniChar(0xE9), 100000);
    const size_t shown = qbBaseListPropertyGrid::MaxCellChars;
    Fill({ascii, wide, "short"});
    list->InsertColumn(2, "Note");
    list->SetColumnKey(2, "GenericValue");
    for (int column : {1, 2})
    {
        SCOPED_TRACE(column);
        EXPECT_EQ(Column(column), (std::vector<wxString>{ascii.Left(shown), wide.Left(shown), "short"}));
    }
}

// The heading click reverses the direction each time, whichever column was clicked before;
// the selection follows the objects, and the focus goes.
TEST_F(ListTest, HeadingClicksSortAndTheSelectionFollowsTheObjects)
{
    Fill({"3", "10", "9", "abc"});
    lamps[1]->SetSelected(true, true);
    lamps[3]->SetSelected(true, true);
    list->SetItemState(1, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);

    ClickHeading(1); // first click: descending
    EXPECT_EQ(Column(1), (std::vector<wxString>{"abc", "10", "9", "3"}));
    EXPECT_FALSE(list->IsAscending());
    EXPECT_EQ(list->GetSortColumn(), 1);
    EXPECT_EQ(list->GetSelectedRows(), (std::vector<long>{0, 1}));
    EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED), -1);

    ClickHeading(0); // reversed again: ascending, by name
    EXPECT_EQ(Column(0), (std::vector<wxString>{"L0", "L1", "L2", "L3"}));
    EXPECT_EQ(list->GetSelectedRows(), (std::vector<long>{1, 3}));
    EXPECT_EQ(ObjectStates(), (std::vector<bool>{false, true, false, true}));

    list->SortByColumn(-1, false); // the last clicked column; leaves the click state alone
    EXPECT_EQ(Column(0), (std::vector<wxString>{"L3", "L2", "L1", "L0"}));
    EXPECT_TRUE(list->IsAscending());
    EXPECT_EQ(list->GetSelectedRows(), (std::vector<long>{0, 2}));
}

TEST_F(ListTest, SortingByAColumnWithoutHeadingKeepsTheOrder)
{
    Fill({"3", "1", "2"});
    list->InsertColumn(9, "Unrecorded");
    list->SortByColumn(2, true);
    EXPECT_EQ(Column(1), (std::vector<wxString>{"3", "1", "2"}));
}

// Sorting and deselecting an empty list raise no event (nor a toolkit assertion) and change
// neither the direction and column of heading clicks nor the headings.
TEST_F(ListTest, EmptyListSortsAndDeselectsWithoutEffect)
{
    std::vector<wxEventType> events;
    for (const auto& type : {wxEVT_LIST_ITEM_SELECTED, wxEVT_LIST_ITEM_DESELECTED, wxEVT_LIST_ITEM_FOCUSED})
        frame->Bind(type,
                    [&](wxListEvent& event)
                    {
                        events.push_back(event.GetEventType());
                        event.Skip();
                    });
    for (int column : {0, 1, -1, 5})
        list->SortByColumn(column, column != 1);
    list->DeselectAll();
    qbtest::Pump(20);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_TRUE(list->IsAscending());
    EXPECT_EQ(list->GetSortColumn(), 0);
    EXPECT_EQ(Headings(), (std::vector<wxString>{"Name", "Value"}));
}

// Row selection reaches the objects, and the objects' selection (through the mirror) the rows.
TEST_F(ListTest, SelectionRunsBothWays)
{
    Fill({"a", "b", "c"});
    list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    list->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    EXPECT_EQ(ObjectStates(), (std::vector<bool>{true, false, true}));

    list->SetItemState(0, 0, wxLIST_STATE_SELECTED);
    EXPECT_EQ(ObjectStates(), (std::vector<bool>{false, false, true}));

    lamps[1]->SetSelected(true, true);
    EXPECT_EQ(RowStates(), (std::vector<bool>{false, true, true}));

    list->SetItemState(2, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    list->DeselectAll();
    EXPECT_EQ(ObjectStates(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(RowStates(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED), -1);
}

TEST_F(ListTest, DeleteItemDeselectsOnlyWhenAsked)
{
    Fill({"a", "b", "c", "d"});
    lamps[0]->SetSelected(true, true);
    lamps[1]->SetSelected(true, true);
    lamps[3]->SetSelected(true, true);

    EXPECT_TRUE(list->DeleteItem(0, true));
    EXPECT_FALSE(lamps[0]->IsSelected());
    EXPECT_TRUE(list->DeleteItem(0, false));
    EXPECT_TRUE(lamps[1]->IsSelected());
    EXPECT_FALSE(list->DeleteItem(5, true));

    // The remaining rows move up, keep their states and are found at their new places.
    EXPECT_EQ(Column(0), (std::vector<wxString>{"L2", "L3"}));
    EXPECT_EQ(list->FindRow(lamps[3].get()), 1);
    EXPECT_EQ(list->GetSelectedRows(), (std::vector<long>{1}));
    EXPECT_EQ(list->GetRowObject(1), lamps[3].get());
    EXPECT_EQ(list->FindRow(lamps[1].get()), -1);

    EXPECT_TRUE(list->DeleteAllItems());
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(list->FindRow(lamps[3].get()), -1);
}

TEST_F(ListTest, ActivatingARowActivatesItsObject)
{
    Fill({"a", "b"});
    wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
    activate.SetEventObject(list);
    activate.m_itemIndex = 1;
    list->GetEventHandler()->ProcessEvent(activate);
    EXPECT_EQ(lamps[0]->activations, 0);
    EXPECT_EQ(lamps[1]->activations, 1);
}

// Real clicks and keys: a click selects one object and deselects the one before; Ctrl+click
// adds; Shift+click selects a range (reported by the toolkit without naming the rows); Ctrl+A
// selects every object.
TEST_F(ListTest, ClicksAndKeysSelectTheObjects)
{
    Fill({"a", "b", "c", "d", "e"});
    list->SetFocus();
    wxUIActionSimulator sim;
    auto click = [&](long row, int modifier) { qbtest::ClickRow(sim, list, row, modifier); };
    using States = std::vector<bool>;
    auto settlesAt = [&](const States& expected) {
        return qbtest::WaitFor(
            [&] { return ObjectStates() == expected && RowStates() == expected; }, 2000);
    };

    click(1, 0);
    EXPECT_TRUE(settlesAt({false, true, false, false, false}));
    click(3, 0);
    EXPECT_TRUE(settlesAt({false, false, false, true, false}));
    click(0, WXK_CONTROL);
    EXPECT_TRUE(settlesAt({true, false, false, true, false}));
    click(2, WXK_SHIFT); // the toolkit keeps row 3 and adds the range from row 0
    EXPECT_TRUE(settlesAt({true, true, true, true, false}));
    click(4, 0);
    EXPECT_TRUE(settlesAt({false, false, false, false, true}));

    sim.Char('a', wxMOD_CONTROL);
    EXPECT_TRUE(settlesAt(States(5, true)));
}

// The plain list only takes the focus away: its rows stay selected.
TEST_F(ListTest, PlainListDeselectAllOnlyTakesTheFocus)
{
    auto* plain = new qbBaseList(frame, wxID_ANY);
    plain->InsertColumn(0, "Name");
    for (const char* text : {"a", "b", "c"})
        plain->InsertItem(plain->GetItemCount(), text);
    plain->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    plain->SetItemState(2, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                        wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);

    plain->DeselectAll();
    EXPECT_EQ(plain->GetSelectedRows(), (std::vector<long>{0, 2}));
    EXPECT_EQ(plain->GetItemState(2, wxLIST_STATE_FOCUSED), 0);
}

// Mouse events go on to the list's own handling; a left-button release also reaches the parents.
TEST_F(ListTest, LeftButtonReleaseReachesTheParent)
{
    std::vector<wxEventType> reached;
    frame->Bind(wxEVT_LEFT_UP, [&](wxMouseEvent& e) { reached.push_back(e.GetEventType()); });
    frame->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent& e) { reached.push_back(e.GetEventType()); });
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP})
    {
        wxMouseEvent event(type);
        event.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(event);
    }
    EXPECT_EQ(reached, (std::vector<wxEventType>{wxEVT_LEFT_UP}));
}
