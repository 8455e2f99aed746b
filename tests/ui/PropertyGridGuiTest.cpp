#include "BaseListPropertyGrid.h"
#include "Recorder.h"
#include "ShownGrid.h"
#include "TestSupport.h"
#include "UndoController.h"
#include "ViewTestObjects.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include <functional>
#include <vector>

using qbtest::Lamp;

namespace
{
class GridTest : public qbtest::ShownGrid
{
protected:
    void SetUp() override
    {
        ShowGrid(wxSize(400, 500), wxPG_SPLITTER_AUTO_CENTER, "wxPropertyGrid");
        qbtest::Pump(50);
    }

    void TearDown() override
    {
        // The owner of the objects drops their registrations before the grid goes.
        for (auto& lamp : lamps)
            if (lamp)
                lamp->RemoveAllReferences();
        ShownGrid::TearDown();
    }

    Lamp& AddLamp(const wxString& name, const wxString& value, bool withExtra = false)
    {
        lamps.push_back(std::make_unique<Lamp>(grid, name, value, withExtra));
        return *lamps.back();
    }

    // Selecting an object shows it in its grid; the rows follow at the next tick.
    void SelectAll()
    {
        for (auto& lamp : lamps)
            lamp->SetSelected(true, true);
        Tick();
    }

    wxString Text(const wxString& name) const
    {
        wxPGProperty* row = Row(name);
        return row ? row->GetValue().GetString() : wxString("<no row>");
    }

    // What the row shows: its value, or "<..>" while the objects differ.
    wxString Shown(const wxString& name) const
    {
        wxPGProperty* row = Row(name);
        return !row ? "<no row>" : row->IsValueUnspecified() ? "<..>" : row->GetValueAsString(0);
    }

    // A change made by someone other than the grid, which the next tick refreshes.
    void ChangeByOther(Lamp& lamp, qbStringProperty& property, const wxString& value)
    {
        property.SetValue(value);
        property.m_Changed = true;
        lamp.SetModified(frame, true);
    }

    std::vector<wxString> RowNames() const
    {
        std::vector<wxString> names;
        for (auto it = grid->GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it)
            names.push_back((*it)->GetName());
        return names;
    }

    void Edit(const wxString& name, const wxString& value)
    {
        grid->ChangePropertyValue(name, wxVariant(value));
    }

    // Outlives the lamps that record into it.
    qbUndoController undo;
    qbtest::Lamps lamps;
};

// Answers the confirmation question after running an action inside its modal loop, and keeps
// the question's texts.
class Answer : public wxExpectModalBase<wxMessageDialog, Answer>
{
public:
    Answer(int id, std::function<void()> action, wxString* message, wxString* caption)
        : m_Id(id), m_Action(std::move(action)), m_Message(message), m_Caption(caption)
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        *m_Message = dialog->GetMessage();
        *m_Caption = dialog->GetTitle();
        m_Action();
        return m_Id;
    }

private:
    int m_Id;
    std::function<void()> m_Action;
    wxString* m_Message;
    wxString* m_Caption;
};

size_t GroupCount(const qbUndoController& undo)
{
    return undo.GetUndoList()->GetCount();
}
} // namespace

TEST_F(GridTest, ShowsOneObjectWithItsFlags)
{
    Tick();
    EXPECT_TRUE(RowNames().empty());

    Lamp& lamp = AddLamp("Spot", "12");
    lamp.m_Name.m_Flags |= qbPROP_PASSWORD;
    lamp.m_Value.m_Flags |= qbPROP_DISABLED;
    lamp.m_Note.m_Flags |= qbPROP_HIDDEN;
    SelectAll();

    EXPECT_EQ(RowNames(),
              (std::vector<wxString>{"Generic", "GenericName", "GenericValue", "GenericNote"}));
    EXPECT_EQ(Text("GenericName"), "Spot");
    EXPECT_EQ(Text("GenericValue"), "12");
    EXPECT_TRUE(Row("GenericName")->GetAttribute(wxPG_STRING_PASSWORD).GetBool());
    EXPECT_FALSE(Row("GenericValue")->IsEnabled());
    EXPECT_TRUE(Row("GenericNote")->HasFlag(wxPG_PROP_HIDDEN));
    EXPECT_TRUE(Row("GenericName")->IsEnabled());
    EXPECT_FALSE(Row("GenericName")->HasFlag(wxPG_PROP_HIDDEN));

    lamp.SetSelected(false, true);
    EXPECT_EQ(grid->GetObjectCount(), 0u);
    Tick();
    EXPECT_TRUE(RowNames().empty());
}

// Several objects: equal values show, differing ones show "<..>"; a property of the first
// object that a later one lacks loses its row (a category is hidden instead); properties that
// only later objects have get none.
TEST_F(GridTest, MergesTheValuesOfSeveralObjects)
{
    AddLamp("Spot", "1", true);
    AddLamp("Spot", "2");
    SelectAll();

    EXPECT_EQ(grid->GetUnspecifiedValueAppearance().GetText(), "<..>");
    EXPECT_EQ(Text("GenericName"), "Spot");
    EXPECT_TRUE(Row("GenericValue")->IsValueUnspecified());
    EXPECT_FALSE(Row("GenericName")->IsValueUnspecified());
    ASSERT_NE(Row("Extra"), nullptr);
    EXPECT_TRUE(Row("Extra")->HasFlag(wxPG_PROP_HIDDEN));
    EXPECT_EQ(Row("ExtraLevel"), nullptr);

    lamps[0]->SetSelected(false, true);
    AddLamp("Spot", "2", true).SetSelected(true, true);
    lamps[0]->SetSelected(true, true); // order now: without Extra, with, with
    Tick();
    EXPECT_EQ(Row("Extra"), nullptr);
    EXPECT_EQ(Row("ExtraLevel"), nullptr);
    EXPECT_TRUE(Row("GenericValue")->IsValueUnspecified());
}

// One edit changes every shown object, numbers them 0, 1, ... and queues one notification per
// object carrying the grid; those notifications do not rebuild the grid.
TEST_F(GridTest, AnEditChangesEveryShownObject)
{
    AddLamp("A", "1");
    AddLamp("B", "2");
    AddLamp("C", "3").m_Value.m_Flags = 0; // not shown: never selected
    lamps[0]->SetSelected(true, true);
    lamps[1]->SetSelected(true, true);
    Tick();
    qbtest::Recorder recorder;
    for (auto& lamp : lamps)
        lamp->AddReference(&recorder);
    wxPGProperty* row = Row("GenericValue");

    Edit("GenericValue", "7");
    EXPECT_EQ(recorder.Count(), 0u); // queued
    EXPECT_EQ(lamps[0]->m_Value.GetValue(), "7");
    EXPECT_EQ(lamps[1]->m_Value.GetValue(), "7");
    EXPECT_EQ(lamps[2]->m_Value.GetValue(), "3");
    EXPECT_EQ(lamps[0]->m_Value.m_SelectionIndex, 0);
    EXPECT_EQ(lamps[1]->m_Value.m_SelectionIndex, 1);

    Tick();
    ASSERT_EQ(recorder.Count(qbEVT_PROPERTY_CHANGED), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(recorder[i].sender, lamps[i].get());
        EXPECT_EQ(recorder[i].clientData, grid);
        EXPECT_EQ(recorder[i].value, lamps[i]->m_Value.m_Id);
        EXPECT_EQ(recorder[i].text, "");
    }
    EXPECT_EQ(Row("GenericValue"), row); // not rebuilt
    EXPECT_EQ(Text("GenericValue"), "7");
}

// The owner's hook may rename the property it is told about; the name it was given stays.
TEST_F(GridTest, TheChangeHookKeepsItsArgumentWhenItRenamesTheProperty)
{
    class Renaming : public Lamp
    {
    public:
        using Lamp::Lamp;
        void OnPropertyChanged(const wxString& name) override
        {
            m_Value.SetName("Renamed");
            // Room that the old name took is given out again.
            const std::vector<wxString> others(64, wxString('x', 12));
            told = name;
        }
        wxString told;
    };
    lamps.push_back(std::make_unique<Renaming>(grid, "A", "1"));
    auto& lamp = static_cast<Renaming&>(*lamps.back());
    lamp.m_Value.m_Flags |= qbPROP_NOTIFY_OWNER;
    SelectAll();

    Edit("GenericValue", "7");
    EXPECT_EQ(lamp.told, "GenericValue");
    EXPECT_EQ(lamp.m_Value.GetValue(), "7");
}

TEST_F(GridTest, ConfirmationIsAskedOnceAndCancelLeavesEverything)
{
    grid->SetUndoController(&undo);
    for (const char* value : {"1", "2"})
    {
        Lamp& lamp = AddLamp("A", value);
        lamp.m_Value.m_Flags |= qbPROP_CONFIRM_CHANGE;
        lamp.SetUndoController(&undo);
    }
    SelectAll();
    undo.BeginUndoGroup(); // an earlier action

    wxPGProperty* row = Row("GenericValue");
    wxTEST_DIALOG(Edit("GenericValue", "9"), wxExpectModal<wxMessageDialog>(wxID_CANCEL));
    EXPECT_EQ(lamps[0]->m_Value.GetValue(), "1");
    EXPECT_EQ(lamps[1]->m_Value.GetValue(), "2");
    EXPECT_EQ(GroupCount(undo), 1u);
    EXPECT_NE(Row("GenericValue"), row); // rebuilt at once
    EXPECT_TRUE(Row("GenericValue")->IsValueUnspecified());

    wxTEST_DIALOG(Edit("GenericValue", "9"), wxExpectModal<wxMessageDialog>(wxID_OK));
    EXPECT_EQ(lamps[0]->m_Value.GetValue(), "9");
    EXPECT_EQ(lamps[1]->m_Value.GetValue(), "9");
    ASSERT_EQ(GroupCount(undo), 2u);
    EXPECT_EQ(undo.GetUndoList()->GetFirst()->GetData()->GetCount(), 2u);
    Tick();
}

// Undo changes the objects behind the grid's back: its notification (no grid, empty text)
// rebuilds the rows at the next tick.
TEST_F(GridTest, UndoRebuildsTheRows)
{
    grid->SetUndoController(&undo);
    AddLamp("A", "1").SetUndoController(&undo);
    SelectAll();

    Edit("GenericValue", "5");
    Tick();
    EXPECT_EQ(Text("GenericValue"), "5");
    wxPGProperty* row = Row("GenericValue");

    undo.Undo();
    EXPECT_EQ(lamps[0]->m_Value.GetValue(), "1");
    Tick();
    EXPECT_NE(Row("GenericValue"), row);
    EXPECT_EQ(Text("GenericValue"), "1");
}

// A grid with a controller whose objects record nowhere opens no group for an edit, so a
// cancelled edit must not drop the group of an earlier action.
TEST_F(GridTest, CancelKeepsOlderUndoGroups)
{
    grid->SetUndoController(&undo);
    AddLamp("A", "1").m_Value.m_Flags |= qbPROP_CONFIRM_CHANGE;
    SelectAll();
    undo.BeginUndoGroup();

    wxTEST_DIALOG(Edit("GenericValue", "9"), wxExpectModal<wxMessageDialog>(wxID_CANCEL));
    EXPECT_EQ(GroupCount(undo), 1u);
    EXPECT_EQ(lamps[0]->m_Value.GetValue(), "1");
}

TEST_F(GridTest, ADestroyedObjectLeavesAtOnce)
{
    AddLamp("A", "1");
    AddLamp("B", "2");
    SelectAll();
    EXPECT_TRUE(Row("GenericValue")->IsValueUnspecified());

    lamps[0].reset();
    EXPECT_EQ(grid->GetObjectCount(), 1u);
    Tick();
    EXPECT_EQ(Text("GenericName"), "B");
    EXPECT_EQ(Text("GenericValue"), "2");
}

// Changes made by others reach the rows at the next tick; the grid's own do not come back.
TEST_F(GridTest, RefreshesValuesChangedByOthers)
{
    Lamp& a = AddLamp("A", "1");
    Lamp& b = AddLamp("A", "1");
    SelectAll();
    wxPGProperty* row = Row("GenericName");

    b.m_Name.SetValue("B");
    b.SetModified(frame, true);
    Tick();
    EXPECT_EQ(Row("GenericName"), row);
    EXPECT_TRUE(row->IsValueUnspecified());
    EXPECT_FALSE(a.IsModified());
    EXPECT_FALSE(b.IsModified());

    b.SetSelected(false, true);
    Tick();
    a.m_Value.SetValue("3");
    a.SetModified(frame, true);
    Tick();
    EXPECT_EQ(Text("GenericValue"), "3");

    a.m_Value.SetValue("4");
    a.SetModified(grid, true); // the grid's own change
    Tick();
    EXPECT_EQ(Text("GenericValue"), "3");
}

// While several objects are shown, the refreshed row shows "<..>" as long as they differ,
// whichever of them changed, and their common value once they agree again.
TEST_F(GridTest, RefreshedRowsShowWhetherTheObjectsDiffer)
{
    Lamp& a = AddLamp("A", "1");
    Lamp& b = AddLamp("A", "2");
    Lamp& c = AddLamp("A", "2");
    SelectAll();
    wxPGProperty* row = Row("GenericValue");
    ASSERT_EQ(Shown("GenericValue"), "<..>");
    struct Step
    {
        Lamp* lamp;
        const char* value;
        const char* shown;
    };
    const Step steps[] = {
        {&c, "3", "<..>"}, // the last object changes: still not the others' value
        {&b, "1", "<..>"},
        {&c, "1", "1"},    // all agree again
        {&a, "4", "<..>"}, // the first object leaves them
        {&b, "4", "<..>"},
        {&c, "4", "4"},
    };
    for (const Step& step : steps)
    {
        ChangeByOther(*step.lamp, step.lamp->m_Value, step.value);
        Tick();
        EXPECT_EQ(Shown("GenericValue"), step.shown) << step.lamp->m_Name.GetValue() << " " << step.value
                                                     << " -> " << a.m_Value.GetValue() << b.m_Value.GetValue()
                                                     << c.m_Value.GetValue();
    }
    EXPECT_EQ(Row("GenericValue"), row); // refreshed, not rebuilt
}

// Equal values under differing flags differ as well. A refreshed row takes its property's
// flags: a disabled row shows the new value and stays disabled, a hidden one shows or hides.
TEST_F(GridTest, RefreshedRowsFollowTheFlags)
{
    Lamp& a = AddLamp("A", "1");
    a.m_Value.m_Flags |= qbPROP_DISABLED;
    a.m_Note.m_Flags |= qbPROP_HIDDEN;
    SelectAll();

    ChangeByOther(a, a.m_Value, "7");
    ChangeByOther(a, a.m_Note, "seen");
    Tick();
    EXPECT_EQ(Shown("GenericValue"), "7");
    EXPECT_FALSE(Row("GenericValue")->IsEnabled());
    EXPECT_EQ(Shown("GenericNote"), "seen");
    EXPECT_TRUE(Row("GenericNote")->HasFlag(wxPG_PROP_HIDDEN));

    a.m_Note.m_Flags &= ~qbPROP_HIDDEN;
    a.m_Value.m_Flags &= ~qbPROP_DISABLED;
    ChangeByOther(a, a.m_Note, "seen");
    ChangeByOther(a, a.m_Value, "7");
    Tick();
    EXPECT_FALSE(Row("GenericNote")->HasFlag(wxPG_PROP_HIDDEN));
    EXPECT_TRUE(Row("GenericValue")->IsEnabled());

    Lamp& b = AddLamp("B", "7");
    b.SetSelected(true, true);
    Tick();
    ASSERT_EQ(Shown("GenericValue"), "7");
    b.m_Value.m_Flags |= qbPROP_DISABLED;
    ChangeByOther(b, b.m_Value, "7");
    Tick();
    EXPECT_EQ(Shown("GenericValue"), "<..>");
}

TEST_F(GridTest, KeepsTheScrollPositionThroughRebuildsAndEdits)
{
    frame->SetClientSize(400, 60);
    AddLamp("A", "1", true);
    SelectAll();
    grid->Scroll(0, 2);
    const int start = grid->GetViewStart().y;
    ASSERT_GT(start, 0);

    AddLamp("A", "1", true).SetSelected(true, true);
    Tick();
    EXPECT_EQ(grid->GetViewStart().y, start);

    Edit("ExtraLevel", "2");
    grid->Scroll(0, 0);
    Tick(); // the edit's notifications arrive
    EXPECT_EQ(grid->GetViewStart().y, start);
}

// Expanding and collapsing reach the properties; the next rebuild shows the rows as left.
TEST_F(GridTest, RemembersCollapsedCategories)
{
    AddLamp("A", "1");
    SelectAll();
    wxPropertyGridEvent collapse(wxEVT_PG_ITEM_COLLAPSED, grid->GetId());
    collapse.SetPropertyGrid(grid);
    collapse.SetProperty(Row("Generic"));
    grid->GetEventHandler()->ProcessEvent(collapse);
    EXPECT_FALSE(lamps[0]->m_Generic.IsExpanded());

    AddLamp("B", "1").SetSelected(true, true);
    Tick();
    EXPECT_FALSE(Row("Generic")->IsExpanded());
}

TEST_F(GridTest, ShownSetAndNotifyHandlers)
{
    Lamp& a = AddLamp("A", "1");
    Lamp& b = AddLamp("B", "2");
    grid->AddObject(&a);
    grid->AddObject(&b);
    grid->AddObject(&a);
    qbObjectWithPropertiesPool shown;
    grid->GetObjects(shown);
    ASSERT_EQ(shown.GetCount(), 2u);
    EXPECT_EQ(shown.GetFirst()->GetData(), &a);

    EXPECT_TRUE(grid->RemoveObject(&a, true));
    EXPECT_FALSE(grid->RemoveObject(&a, true));
    EXPECT_FALSE(a.RemoveReference(grid)); // dropped already
    EXPECT_TRUE(b.RemoveReference(grid));

    grid->ClearObjects();
    EXPECT_EQ(grid->GetObjectCount(), 0u);

    wxEvtHandler handler;
    grid->AddNotifyHandler(&handler);
    grid->AddNotifyHandler(&handler);
    EXPECT_TRUE(grid->RemoveNotifyHandler(&handler));
    EXPECT_TRUE(grid->RemoveNotifyHandler(&handler));
    EXPECT_FALSE(grid->RemoveNotifyHandler(&handler));
    EXPECT_FALSE(grid->RemoveNotifyHandler(nullptr));
}

TEST(GridByName, CanBeMadeByClassName)
{
    std::unique_ptr<wxObject> made(wxCreateDynamicObject("qbPropertyGrid"));
    auto* grid = wxDynamicCast(made.get(), qbPropertyGrid);
    ASSERT_NE(grid, nullptr);
    Lamp lamp;
    grid->AddObject(&lamp);
    EXPECT_EQ(grid->GetObjectCount(), 1u);
    lamp.RemoveAllReferences();
}

// Re-checking the rows against another object drops the rows it lacks (a category with its
// children) and marks the values it does not share.
TEST_F(GridTest, UpdateFromObjectDropsMissingRowsAndMarksDifferences)
{
    AddLamp("A", "1", true);
    SelectAll();
    Lamp other(nullptr, "A", "2");
    grid->UpdateFromObject(&other);
    EXPECT_EQ(RowNames(),
              (std::vector<wxString>{"Generic", "GenericName", "GenericValue", "GenericNote"}));
    EXPECT_FALSE(Row("GenericName")->IsValueUnspecified());
    EXPECT_TRUE(Row("GenericValue")->IsValueUnspecified());

    Lamp bare(nullptr);
    bare.RemoveProperty(&bare.m_Generic);
    grid->UpdateFromObject(&bare); // the first row goes: the walk starts again from the top
    EXPECT_EQ(RowNames(), (std::vector<wxString>{}));
}

// The question runs a modal loop in which anything may happen; an object destroyed meanwhile
// is skipped, and the others still take the edit.
TEST_F(GridTest, AnObjectDestroyedDuringTheQuestionIsSkipped)
{
    for (const char* value : {"1", "2", "3"})
        AddLamp("A", value).m_Value.m_Flags |= qbPROP_CONFIRM_CHANGE;
    SelectAll();

    wxString message;
    wxString caption;
    wxTEST_DIALOG(Edit("GenericValue", "9"),
                  Answer(wxID_OK, [&] { lamps[1].reset(); }, &message, &caption));
    EXPECT_EQ(message, "Are you sure you want to change the Value from '1' to '9'?");
    EXPECT_EQ(caption, "Warning");
    EXPECT_EQ(lamps[0]->m_Value.GetValue(), "9");
    EXPECT_EQ(lamps[2]->m_Value.GetValue(), "9");
    EXPECT_EQ(lamps[2]->m_Value.m_SelectionIndex, 1);
    EXPECT_EQ(grid->GetObjectCount(), 2u);
    Tick();
}

// Selection runs through the objects: rows selected in a list show their objects in the grid,
// and deselecting them empties it.
TEST_F(GridTest, ListSelectionShowsTheObjectsInTheGrid)
{
    auto* list = new qbBaseListPropertyGrid(frame, wxID_ANY);
    list->InsertColumn(0, "Name");
    AddLamp("A", "1");
    AddLamp("B", "1");
    for (auto& lamp : lamps)
        list->AppendRow(lamp.get());

    list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    Tick();
    EXPECT_EQ(grid->GetObjectCount(), 2u);
    EXPECT_TRUE(Row("GenericName")->IsValueUnspecified());
    EXPECT_EQ(Text("GenericValue"), "1");

    list->DeselectAll();
    Tick();
    EXPECT_EQ(grid->GetObjectCount(), 0u);
    EXPECT_TRUE(RowNames().empty());
}
