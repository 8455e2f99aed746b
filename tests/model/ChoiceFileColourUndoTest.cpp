// The choice, file, address and colour kinds under the undo controller: a group brings all of
// them back and forth, and an object that goes while its records wait frees them.
#include "ColorProperty.h"
#include "EditEnumProperty.h"
#include "EnumProperty.h"
#include "FileProperty.h"
#include "IpAddressProperty.h"
#include "ModelTestSupport.h"
#include "UndoController.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{
// Labels and numbers pair by position: Spot is 1 and Wash is 2. Both enumeration properties of
// Head share these choices.
const wxString ModeLabels[] = {"Spot", "Wash"};
const long ModeValues[] = {1, 2};

// An owner with one property of each kind, all tied to the same undo controller, so one group can
// hold a record for every kind.
class Head : public qbObjectWithProperties
{
public:
    explicit Head(qbUndoController* controller)
    {
        SetUndoController(controller);
        for (qbProperty* property : std::initializer_list<qbProperty*>{&mode, &dimmer, &gobo, &node, &beam})
            AddProperty(property);
    }
    // Declared before mode and dimmer because members are built in declaration order, and both
    // take modes in their initializers.
    wxPGChoices modes{2, ModeLabels, ModeValues};
    // The enumeration kind takes a starting number (1, Spot). The editable kind on the next line
    // takes a choice index (0, also Spot), so after undo both read Spot.
    qbEnumProperty mode{this, "Mode", modes, wxPG_LABEL, 0, 1};
    qbEditEnumProperty dimmer{this, "Dimmer", modes, wxPG_LABEL, 0, 0};
    qbFileProperty gobo{this, "Gobo", wxPG_LABEL, 0, "/a.png"};
    qbIpAddressProperty node{this, "Node", wxPG_LABEL, 0, "10.0.0.1"};
    qbColorProperty beam{this, "Beam", wxPG_LABEL, 0, *wxRED};

    // Each call opens a new group and stores the current value of every registered property in it,
    // so two calls give two groups.
    void Record(qbUndoController& controller)
    {
        controller.BeginUndoGroup();
        for (qbProperty* property : GetPropertyArray())
            controller.AddUndoRecord(property, property->CreateUndoValue());
    }
    // Joins the five texts so that one comparison covers every kind.
    wxString Values() const
    {
        return mode.GetText() + " " + dimmer.GetText() + " " + gobo.GetPath() + " " + node.GetText() + " " +
               beam.GetValueAsString();
    }
};
} // namespace

TEST(ChoiceFileColourUndo, AGroupBringsEveryKindBackAndForth)
{
    qbUndoController controller;
    Head head(&controller);
    head.Record(controller);
    head.mode.SetValue(2);
    // 42 is no choice number, so dimmer keeps it as free text. The check after redo expects index
    // -1.
    head.dimmer.SetValue(42);
    head.gobo.SetValue("/b.png");
    head.node.SetValue("10.0.0.2");
    head.beam.SetColour(wxColour(1, 2, 3, 4));
    const wxString changed = head.Values();

    // Undo applies the group recorded before the five changes. The colour text has no alpha part
    // because red is opaque.
    controller.Undo();
    EXPECT_EQ(head.Values(), "Spot Spot /a.png 10.0.0.1 (255,0,0)");
    controller.Redo();
    EXPECT_EQ(head.Values(), changed);
    EXPECT_EQ(head.dimmer.GetChoiceIndex(), -1);
    // The address set above is read back as a number after redo.
    EXPECT_EQ(head.node.GetValue(), 0x0A000002u);
}

TEST(ChoiceFileColourUndo, AnObjectThatGoesFreesItsWaitingRecords)
{
    // Run under a leak checker, a record left behind shows as a leak.
    qbUndoController controller;
    auto head = std::make_unique<Head>(&controller);
    head->Record(controller);
    head->Record(controller);
    // Destroys head while both groups still hold records for its properties. The controller is
    // expected to drop them.
    head.reset();
    size_t records = 0;
    // Adds up the records in every group. None may point at the freed properties.
    for (const auto* group : *controller.GetUndoList())
        records += group->GetCount();
    EXPECT_EQ(records, 0u);
    // Undo on the emptied groups must not touch the destroyed object.
    controller.Undo();
}
