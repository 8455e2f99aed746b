/*
 * Exercises qbUndoController through string properties whose DeleteUndoValue override counts each
 * non-null saved value it frees, so each test can check that no saved value is lost or freed
 * twice. The fixture's Change helper stores a property's current value in the open undo group
 * before setting the new one. Undo and Redo then move records between the undo and redo lists,
 * restoring values and notifying the owners. The tests cover the thirty-group limit, values freed
 * at once, records taken along when properties or owners die, the order of notices, and handlers
 * that destroy objects or undo again while notified.
 */
#include "ModelTestSupport.h"
#include "ObjectWithProperties.h"
#include "Recorder.h"
#include "StringProperty.h"
#include "UndoController.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace
{
// Counts the saved values it frees, so a test sees that none is lost or freed twice.
class CountingProperty : public qbStringProperty
{
public:
    // Passes the flags through so that Thing can build its qbPROP_NO_UNDO member from the same
    // class; every property in a test shares the fixture's freed counter.
    CountingProperty(qbObjectWithProperties* owner, const wxString& value, int* freed, int flags = 0)
        : qbStringProperty(owner, "Value", wxPG_LABEL, flags, value), m_Freed(freed)
    {
    }
    // Any value freed later, from a base-class destructor, would go to qbStringProperty's version
    // and go uncounted, because virtual calls made there no longer dispatch to this class.
    ~CountingProperty() override { DropUndoRecords(); } // while the counting override is reachable
    void DeleteUndoValue(void* value) override
    {
        // Null values are passed on but not counted, so recording a nullptr leaves the count
        // unchanged.
        if (value)
            ++*m_Freed;
        qbStringProperty::DeleteUndoValue(value);
    }

private:
    // Points at the fixture's counter, which is a member of the test and outlives every property
    // made in the test body.
    int* m_Freed;
};

// An owner with one registered property, value, and a second member, quiet, that carries
// qbPROP_NO_UNDO and is never passed to AddProperty.
class Thing : public qbObjectWithProperties
{
public:
    Thing(qbUndoController* controller, int* freed, const wxString& value = "A")
        : value(this, value, freed), quiet(this, "q", freed, qbPROP_NO_UNDO)
    {
        // A null controller is allowed; RecordsOfOwnersThatUseNoControllerAreKept shows that the
        // controller still keeps and undoes the records of such an owner.
        SetUndoController(controller);
        AddProperty(&this->value);
    }
    CountingProperty value;
    CountingProperty quiet;
};

class Undo : public ::testing::Test
{
protected:
    // Records the property's current value in the open undo group, then changes it.
    void Change(qbStringProperty& property, const wxString& to)
    {
        // The value is saved before it changes, so undoing restores the old text; in the other
        // order the record would hold the new text and the undo would change nothing.
        controller.AddUndoRecord(&property, property.CreateUndoValue());
        property.SetValue(to);
    }
    // Index 0 is the newest group: in DyingObjectsAndPropertiesTakeTheirRecordsAlong the older
    // group, which keeps staying's record, is found at index 1.
    static size_t Records(qbUndoList* list, size_t group)
    {
        return list->Item(group)->GetData()->GetCount();
    }

    qbtest::Recorder recorder; // outlives the objects that notify it
    int freed = 0;
    // Declared last, so it is destroyed first, before recorder and freed.
    qbUndoController controller;
};
} // namespace

TEST_F(Undo, UndoAndRedoSwapAStringsValues)
{
    Thing thing(&controller, &freed);
    // The change notice carries this id as its value, which is checked below as 5.
    thing.value.m_Id = 5;
    thing.AddReference(&recorder);
    controller.BeginUndoGroup();
    Change(thing.value, "B");

    // Undo restores "A", moves a record holding the current "B" to the redo list and frees the
    // saved "A", so freed becomes 1.
    controller.Undo();
    EXPECT_EQ(thing.value.GetValue(), "A");
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Last().type, qbEVT_PROPERTY_CHANGED);
    EXPECT_EQ(recorder.Last().value, 5);
    EXPECT_EQ(recorder.Last().clientData, nullptr);
    EXPECT_TRUE(controller.GetUndoList()->IsEmpty());
    ASSERT_EQ(controller.GetRedoList()->GetCount(), 1u);
    EXPECT_EQ(*static_cast<wxString*>(controller.GetRedoList()->GetFirst()->GetData()->GetFirst()->GetData()->m_Value), "B");
    EXPECT_EQ(freed, 1); // the undone "A"

    // Redo restores "B", frees the redo record's "B" (freed 2) and puts one record back onto the
    // undo list.
    controller.Redo();
    EXPECT_EQ(thing.value.GetValue(), "B");
    EXPECT_EQ(recorder.Count(), 2u);
    EXPECT_TRUE(controller.GetRedoList()->IsEmpty());
    ASSERT_EQ(controller.GetUndoList()->GetCount(), 1u);
    EXPECT_EQ(Records(controller.GetUndoList(), 0), 1u);
    EXPECT_EQ(freed, 2);

    // Undo and redo with nothing to take back do nothing.
    controller.Redo();
    // The Redo above finds an empty redo list and does nothing. This Undo takes back the group
    // that Redo made, and the next Undo finds an empty list, so only one more notice arrives,
    // three in all.
    controller.Undo();
    controller.Undo();
    EXPECT_EQ(thing.value.GetValue(), "A");
    EXPECT_EQ(recorder.Count(), 3u);
    thing.RemoveReference(&recorder);
}

TEST_F(Undo, KeepsThirtyGroupsAndFreesTheOldest)
{
    Thing thing(&controller, &freed);
    controller.BeginUndoGroup();
    Change(thing.value, "B");
    // Thirty more groups make thirty-one; the list keeps thirty and drops the oldest, which held
    // the saved "A", so exactly one value is freed.
    for (int i = 0; i < 30; ++i)
        controller.BeginUndoGroup();
    EXPECT_EQ(controller.GetUndoList()->GetCount(), 30u);
    EXPECT_EQ(freed, 1);

    // The redo list has the same limit: thirty-one empty groups leave thirty.
    for (int i = 0; i < 31; ++i)
        controller.BeginRedoGroup();
    EXPECT_EQ(controller.GetRedoList()->GetCount(), 30u);
}

TEST_F(Undo, ValuesThatCannotBeRecordedAreFreedAtOnce)
{
    Thing thing(&controller, &freed);
    // With no group open, the saved value is freed immediately instead of stored, so freed becomes
    // 1.
    controller.AddUndoRecord(&thing.value, thing.value.CreateUndoValue()); // no group yet
    EXPECT_EQ(freed, 1);

    controller.BeginUndoGroup();
    // A property flagged qbPROP_NO_UNDO has its value freed even while a group is open.
    controller.AddUndoRecord(&thing.quiet, thing.quiet.CreateUndoValue()); // qbPROP_NO_UNDO
    EXPECT_EQ(freed, 2);
    controller.AddUndoRecord(&thing.quiet, nullptr);
    EXPECT_EQ(freed, 2);
}

// The controller keeps the records of any property, whichever controller its owner points at.
TEST_F(Undo, RecordsOfOwnersThatUseNoControllerAreKept)
{
    // Its owner has no controller, yet this controller still records, undoes and redoes the
    // change, and frees nothing while recording.
    Thing loose(nullptr, &freed);
    loose.AddReference(&recorder);
    controller.BeginUndoGroup();
    Change(loose.value, "B");
    EXPECT_EQ(freed, 0);

    controller.Undo();
    EXPECT_EQ(loose.value.GetValue(), "A");
    EXPECT_EQ(recorder.Count(), 1u);
    ASSERT_EQ(controller.GetRedoList()->GetCount(), 1u);
    EXPECT_EQ(*static_cast<wxString*>(controller.GetRedoList()->GetFirst()->GetData()->GetFirst()->GetData()->m_Value), "B");
    controller.Redo();
    EXPECT_EQ(loose.value.GetValue(), "B");
    loose.RemoveReference(&recorder);

    // A property with no owner at all: the undo still restores its value, and no object is there
    // to receive a notice.
    qbStringProperty ownerless(nullptr, "Alone", wxPG_LABEL, 0, "x");
    controller.BeginUndoGroup();
    controller.AddUndoRecord(&ownerless, ownerless.CreateUndoValue());
    ownerless.SetValue("y");
    controller.Undo(); // nobody to notify
    EXPECT_EQ(ownerless.GetValue(), "x");
}

// A property takes its records along from every controller that holds any, however its owner
// was attached: none is left to be restored or freed through a property that is gone.
TEST_F(Undo, NoRecordOutlivesItsProperty)
{
    // A second controller that holds a record of the same property in every case.
    qbUndoController other;
    const std::pair<const char*, std::function<void(Thing&)>> attachments[] = {
        {"attached all along", [](Thing&) {}},
        {"never attached", [](Thing& thing) { thing.SetUndoController(nullptr); }},
        {"detached after recording", [](Thing&) {}},
        {"attached to another controller", [&](Thing& thing) { thing.SetUndoController(&other); }},
    };
    // In each case the property ends with one record in controller's undo list, one in its redo
    // list and one in other's undo list. The "detached after recording" lambda does nothing; the
    // detaching happens after recording, below.
    for (const auto& [attachment, attach] : attachments)
    {
        SCOPED_TRACE(attachment);
        freed = 0;
        auto thing = std::make_unique<Thing>(&controller, &freed);
        attach(*thing);
        controller.BeginUndoGroup();
        Change(thing->value, "B");
        controller.BeginRedoGroup();
        controller.AddRedoRecord(&thing->value, thing->value.CreateUndoValue());
        other.BeginUndoGroup();
        other.AddUndoRecord(&thing->value, thing->value.CreateUndoValue());
        if (std::string(attachment) == "detached after recording")
            thing->SetUndoController(nullptr);

        // Destroying the Thing must remove all three records and free each saved value once, while
        // the counting override still exists.
        thing.reset();
        EXPECT_EQ(freed, 3) << "each saved value freed once, while its property was there";
        // The groups themselves stay, emptied; index 0 is each list's newest group, the one opened
        // in this pass.
        EXPECT_EQ(Records(controller.GetUndoList(), 0), 0u);
        EXPECT_EQ(Records(controller.GetRedoList(), 0), 0u);
        EXPECT_EQ(Records(other.GetUndoList(), 0), 0u);
        // Undo, Redo and Clear on the emptied groups must free nothing more, so the count stays at
        // 3.
        controller.Undo();
        controller.Redo();
        controller.Clear();
        other.Clear();
        EXPECT_EQ(freed, 3);
    }
}

TEST_F(Undo, UndoNotifiesEachOwnerInRecordOrder)
{
    std::vector<std::unique_ptr<Thing>> things;
    std::vector<const wxObject*> senders;
    recorder.onEvent = [&](const qbtest::RecordedEvent& event) { senders.push_back(event.sender); };
    controller.BeginUndoGroup();
    for (int i = 0; i < 3; ++i)
    {
        things.push_back(std::make_unique<Thing>(&controller, &freed));
        things.back()->AddReference(&recorder);
    }
    // Records are added in the order 2, 0, 1, and the notices below must arrive in that same
    // order, not reversed.
    for (int i : {2, 0, 1})
        Change(things[i]->value, "B");

    controller.Undo();
    EXPECT_EQ(senders, (std::vector<const wxObject*>{things[2].get(), things[0].get(), things[1].get()}));
    for (auto& thing : things)
    {
        EXPECT_EQ(thing->value.GetValue(), "A");
        thing->RemoveReference(&recorder);
    }
}

TEST_F(Undo, DyingObjectsAndPropertiesTakeTheirRecordsAlong)
{
    Thing staying(&controller, &freed);
    auto leaving = std::make_unique<Thing>(&controller, &freed);
    // Owned by staying but never registered with it, so it dies on its own, before its owner.
    auto loose = std::make_unique<CountingProperty>(&staying, "L", &freed);

    // The first group gets records for staying, leaving and loose, the second group one for
    // leaving, and the redo group one for leaving.
    controller.BeginUndoGroup();
    Change(staying.value, "B");
    Change(leaving->value, "B");
    Change(*loose, "M");
    controller.BeginUndoGroup();
    Change(leaving->value, "C");
    controller.BeginRedoGroup();
    controller.AddRedoRecord(&leaving->value, leaving->value.CreateUndoValue());

    // Destroying leaving frees its two undo values and its one redo value (3); destroying loose
    // frees one more (4).
    leaving.reset();
    EXPECT_EQ(freed, 3);
    loose.reset();
    EXPECT_EQ(freed, 4);
    EXPECT_EQ(Records(controller.GetUndoList(), 0), 0u); // empty groups stay
    // The older group keeps only staying's record.
    EXPECT_EQ(Records(controller.GetUndoList(), 1), 1u);
    EXPECT_EQ(Records(controller.GetRedoList(), 0), 0u);

    controller.Undo(); // the empty group
    EXPECT_EQ(staying.value.GetValue(), "B");
    // The older group now restores staying alone; the records of the dead objects are gone.
    controller.Undo();
    EXPECT_EQ(staying.value.GetValue(), "A");
}

TEST_F(Undo, DroppingGroupsFreesTheirValues)
{
    Thing thing(&controller, &freed);
    controller.BeginUndoGroup();
    Change(thing.value, "B");
    controller.BeginUndoGroup();
    Change(thing.value, "C");
    Change(thing.value, "D");

    // Dropping the newest group frees its two saved values, "B" and "C", without restoring
    // anything, so the property still reads "D".
    controller.DropNewestUndoGroup(nullptr);
    EXPECT_EQ(freed, 2);
    ASSERT_EQ(controller.GetUndoList()->GetCount(), 1u);
    EXPECT_EQ(*static_cast<wxString*>(controller.GetUndoList()->GetFirst()->GetData()->GetFirst()->GetData()->m_Value), "A");

    // Frees the last saved "A". The next two drops find an empty list and free nothing.
    controller.DropOldestGroup();
    EXPECT_EQ(freed, 3);
    controller.DropOldestGroup();
    controller.DropNewestUndoGroup();
    EXPECT_TRUE(controller.GetUndoList()->IsEmpty());

    // Recording does not empty the redo list; Clear frees both lists.
    controller.BeginUndoGroup();
    // The Undo restores "D" and frees that saved value (4). Recording "F" saves "D" again, and
    // Clear then frees the redo record's "E" and that "D" (6).
    Change(thing.value, "E");
    controller.Undo();
    controller.BeginUndoGroup();
    Change(thing.value, "F");
    EXPECT_EQ(controller.GetRedoList()->GetCount(), 1u);
    controller.Clear();
    EXPECT_TRUE(controller.GetUndoList()->IsEmpty());
    EXPECT_TRUE(controller.GetRedoList()->IsEmpty());
    EXPECT_EQ(freed, 6);
}

// Handlers of the change notices may destroy objects or undo again while an undo runs.
TEST_F(Undo, HandlersMayDestroyObjectsOrUndoAgainWhileNotified)
{
    Thing first(&controller, &freed);
    auto second = std::make_unique<Thing>(&controller, &freed);
    // The older group saves "A" for first. The newer group saves "older" for first and then "A"
    // for second, in that order.
    controller.BeginUndoGroup();
    Change(first.value, "older");
    controller.BeginUndoGroup();
    Change(first.value, "B");
    Change(second->value, "B");

    first.AddReference(&recorder);
    bool undoing = false;
    // Every notice destroys second; the first notice also undoes the older group from inside the
    // undo that is still running.
    recorder.onEvent = [&](const qbtest::RecordedEvent&) {
        second.reset(); // its record, still to come in this group, goes with it
        if (!undoing)
        {
            undoing = true;
            controller.Undo(); // takes the older group
        }
    };
    // Restoring first to "older" sends the first notice. The handler then removes second's record
    // before it is reached and undoes the older group, so first ends at "A" after exactly two
    // notices and both groups end up on the redo list.
    controller.Undo();
    EXPECT_EQ(first.value.GetValue(), "A");
    EXPECT_EQ(recorder.Count(), 2u);
    EXPECT_TRUE(controller.GetUndoList()->IsEmpty());
    EXPECT_EQ(controller.GetRedoList()->GetCount(), 2u);
    first.RemoveReference(&recorder);
}
