// The rows that the enumeration kinds build in a real property grid, what they take back from
// an edit, how several objects merge into one row, and the editable kind's range messages.
#include "EditEnumProperty.h"
#include "EnumProperty.h"
#include "GridFixture.h"
#include "ModelTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>

namespace
{
// Answers every modal dialog with OK instead of showing it, and keeps what message boxes said.
class MessageCatcher : public wxModalDialogHook
{
public:
    // Registering in the constructor and unregistering in the destructor limits the hook to the
    // fixture's lifetime.
    MessageCatcher() { Register(); }
    ~MessageCatcher() override { Unregister(); }

    // Returning anything but wxID_NONE makes wxWidgets skip showing the dialog and hand that value
    // back to the caller as if the user had pressed OK.
    int Enter(wxDialog* dialog) override
    {
        // Dialogs that are not message boxes are recorded as "?", so the message and caption lists
        // always stay the same length.
        auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
        messages.push_back(box ? box->GetMessage() : wxString("?"));
        captions.push_back(dialog->GetTitle());
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}

    std::vector<wxString> messages;
    std::vector<wxString> captions;
};

// An owner whose choice hook counts its calls and offers one extra choice, Strobe, numbered 30.
class Rig : public qbObjectWithProperties
{
public:
    void UpdateChoices(qbProperty*, wxPGChoices* choices) override
    {
        ++asked;
        // The index check keeps Strobe from being added a second time when the hook runs again.
        if (choices->Index("Strobe") < 0)
            choices->Add("Strobe", 30);
    }
    int asked = 0;
};

class ChoiceRows : public qbtest::GridFixture
{
protected:
    ChoiceRows()
    {
        levels.Add("Low", 10);
        levels.Add("High", 20);
        steps.Add("Off", 0);
        steps.Add("Full", 100);
    }
    Rig rig;
    wxPGChoices levels;
    wxPGChoices steps;
    // Declared as a fixture member, the catcher is registered before any test body runs, so every
    // message box in these tests is caught.
    MessageCatcher catcher;
};
} // namespace

TEST_F(ChoiceRows, EnumRowHoldsTheOwnersChoicesAndTheValue)
{
    // Value 20 is High at index 1. HeadLevel becomes the row's name in the grid, and Level becomes
    // its label.
    qbEnumProperty level(&rig, "Level", levels, "HeadLevel", 0, 20);
    wxPGProperty* row = level.AddPropertyToPropertyGrid(grid);
    EXPECT_NE(dynamic_cast<wxEnumProperty*>(row), nullptr);
    EXPECT_EQ(grid->GetProperty("HeadLevel"), row);
    EXPECT_EQ(row->GetLabel(), "Level");
    EXPECT_EQ(rig.asked, 1);
    // Low, High and the owner's Strobe make three.
    EXPECT_EQ(row->GetChoices().GetCount(), 3u) << "the owner's choice is offered";
    EXPECT_EQ(row->GetValueAsString(0), "High");

    // An edit picks the choice by its number, or with m_StoreByLabel by its label.
    for (bool byLabel : {false, true})
    {
        // Both storage modes are run. In each, 30 must land on Strobe and 20 must go back to High
        // at index 1.
        level.m_StoreByLabel = byLabel;
        level.m_Changed = false;
        row->SetValue(30L);
        // False means the edit was taken. At the end of the test, true means it was refused and
        // the row was given the stored value again.
        EXPECT_FALSE(level.OnGridPropertyChanged(row, nullptr));
        EXPECT_EQ(level.GetValue(), 30);
        EXPECT_EQ(level.GetDisplayString(), "Strobe");
        EXPECT_TRUE(level.m_Changed) << "taken like a value from a variant";
        row->SetValue(20L);
        level.OnGridPropertyChanged(row, nullptr);
        EXPECT_EQ(level.GetChoiceIndex(), 1);
    }

    // A number that no choice has is not taken by label: the row gets the stored value again.
    row->SetValue(99L);
    EXPECT_TRUE(level.OnGridPropertyChanged(row, nullptr));
    EXPECT_EQ(level.GetValue(), 20);
}

TEST_F(ChoiceRows, EnumRowBecomesUnspecifiedForADifferentObject)
{
    qbEnumProperty first(&rig, "Level", levels, wxPG_LABEL, 0, 20);
    qbEnumProperty same(&rig, "Level", levels, wxPG_LABEL, 0, 20);
    qbEnumProperty other(&rig, "Level", levels, wxPG_LABEL, 0, 10);
    wxPGProperty* row = first.AddPropertyToPropertyGrid(grid);
    // A second object with the same value leaves the merged row specified.
    same.CheckGridValue(row);
    EXPECT_FALSE(row->IsValueUnspecified());
    // Once a value differs, the row stays unspecified, even when a matching object is checked
    // again afterwards.
    other.CheckGridValue(row);
    EXPECT_TRUE(row->IsValueUnspecified());
    same.CheckGridValue(row);
    EXPECT_TRUE(row->IsValueUnspecified());
}

TEST_F(ChoiceRows, EditEnumRowShowsTheChoiceOrTheFreeText)
{
    // Index 1 picks Full, so the row starts with Full's label.
    qbEditEnumProperty dimmer(&rig, "Dimmer", steps, wxPG_LABEL, 0, 1);
    wxPGProperty* row = dimmer.AddPropertyToPropertyGrid(grid);
    EXPECT_NE(dynamic_cast<wxEditEnumProperty*>(row), nullptr);
    EXPECT_EQ(row->GetValueAsString(0), "Full");
    EXPECT_EQ(rig.asked, 1);

    qbEditEnumProperty free(&rig, "Free", steps, wxPG_LABEL, 0, 1);
    // 42 matches no choice number, so the row shows the number's text instead of a label.
    free.SetValue(42);
    EXPECT_EQ(free.AddPropertyToPropertyGrid(grid)->GetValueAsString(0), "42");
}

TEST_F(ChoiceRows, EditEnumEditTakesAChoiceOrATypedNumber)
{
    // No owner and a range of 1 to 99. The choices Off (0) and Full (100) both lie outside that
    // range.
    qbEditEnumProperty dimmer(nullptr, "Dimmer", steps, wxPG_LABEL, 0, 1);
    dimmer.SetRange(1, 99);
    wxPGProperty* row = dimmer.AddPropertyToPropertyGrid(grid);

    // Picking a choice gives the row the choice's number; typing gives it the text.
    grid->ChangePropertyValue(row, wxVariant("Off"));
    // Off is a choice, so it is taken even though its number 0 is below the range.
    EXPECT_FALSE(dimmer.OnGridPropertyChanged(row, nullptr));
    EXPECT_EQ(dimmer.GetText(), "Off");
    grid->ChangePropertyValue(row, wxVariant("55"));
    dimmer.OnGridPropertyChanged(row, nullptr);
    EXPECT_EQ(dimmer.GetValue(), 55);
    EXPECT_EQ(dimmer.GetChoiceIndex(), -1);
    EXPECT_TRUE(catcher.messages.empty());

    // 150 is a free number above 99. It is refused with one message, and 55 stays.
    grid->ChangePropertyValue(row, wxVariant("150"));
    dimmer.OnGridPropertyChanged(row, nullptr);
    EXPECT_EQ(dimmer.GetValue(), 55);
    EXPECT_EQ(catcher.messages, std::vector<wxString>{"Please fill in a number between 1 and 99"});

    // Merging: another text makes the row unspecified.
    grid->ChangePropertyValue(row, wxVariant("55"));
    dimmer.CheckGridValue(row);
    EXPECT_FALSE(row->IsValueUnspecified());
    dimmer.SetValue(56);
    dimmer.CheckGridValue(row);
    EXPECT_TRUE(row->IsValueUnspecified());
}

TEST_F(ChoiceRows, EditEnumRefusesFreeNumbersOutsideTheRangeWithAMessage)
{
    // Index 0 starts at Off. The next lines move to the free value 50 and clear the flag, so that
    // each case below starts from the same state.
    qbEditEnumProperty dimmer(nullptr, "Dimmer", steps, wxPG_LABEL, 0, 0);
    dimmer.SetRange(1, 99);
    dimmer.SetValue(50);
    dimmer.m_Changed = false;

    // The SetValue cases report a "value" and the variant cases report a "number". The text case
    // reads its leading number, which is far outside the range.
    struct Case
    {
        std::function<void()> change;
        const char* message;
    } cases[] = {
        {[&] { dimmer.SetValue(150); }, "Please fill in a value between 1 and 99"},
        {[&] { dimmer.SetValue(-5); }, "Please fill in a value between 1 and 99"},
        {[&] { dimmer.SetValue(wxString("99999999999 lamps")); }, "Please fill in a value between 1 and 99"},
        {[&] { dimmer.SetValueFromVariant(wxVariant("150"), 0); },
         "Please fill in a number between 1 and 99"},
        {[&] { dimmer.SetValueFromVariant(wxVariant(-3L), 0); }, "Please fill in a number between 1 and 99"},
    };
    // Every refused change must leave the value, index, text and changed flag as they were, with
    // exactly one message.
    for (const Case& c : cases)
    {
        catcher.messages.clear();
        catcher.captions.clear();
        c.change();
        EXPECT_EQ(catcher.messages, std::vector<wxString>{c.message});
        EXPECT_EQ(catcher.captions, std::vector<wxString>{"Message"});
        EXPECT_EQ(dimmer.GetValue(), 50);
        EXPECT_EQ(dimmer.GetChoiceIndex(), -1);
        EXPECT_EQ(dimmer.GetText(), "50");
        EXPECT_FALSE(dimmer.m_Changed);
    }

    // Choices are taken wherever their numbers lie: the range bounds free numbers only.
    catcher.messages.clear();
    // 100 and 0 lie outside 1 to 99 but are choice numbers, so both are taken with no message,
    // ending at Off.
    dimmer.SetValue(100);
    dimmer.SetValue(0);
    EXPECT_TRUE(catcher.messages.empty());
    EXPECT_EQ(dimmer.GetText(), "Off");
}
