/*
 * Tests qbObjectWithProperties through two fixtures: Device adds a "Generic" category and three
 * string properties, and TwoCategories adds two categories with one property each. Each property
 * is built with its owner and then added. A category added before it sets the prefix that later
 * properties get in their names. Names() flattens the object's own list so that a whole ordering
 * can be checked in one comparison. The later tests hold on to the list the object hands out. They
 * check that the list and the object's index lookups stay in step, whichever side makes the
 * change.
 */
#include "AssertCounter.h"
#include "CategoryProperty.h"
#include "ModelTestSupport.h"
#include "MultiProperty.h"
#include "ObjectWithProperties.h"
#include "Recorder.h"
#include "StringProperty.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <wx/listbase.h>
#include <wx/xml/xml.h>

#include <functional>
#include <iterator>
#include <memory>

namespace
{
// The smallest multi-value kind: named sub-values and a text value, nothing else.
class TestMulti : public qbMultiProperty
{
public:
    // Each child name goes into m_ChildNames, so FindProperty can resolve "Gain.Red" to this
    // property. The match is case-sensitive, so "Gain.red" finds nothing.
    TestMulti(qbObjectWithProperties* owner, const wxString& label, std::initializer_list<const char*> children)
        : qbMultiProperty(owner)
    {
        Init(owner, label, wxPG_LABEL, 0);
        for (const char* child : children)
            m_ChildNames.Add(child);
    }
    // Records its source so a test can see which property CopyValuesFrom paired it with. Only the
    // text is copied here, so any flags that arrive on the target were copied by CopyValuesFrom
    // itself.
    void CopyFrom(const qbProperty* other) override
    {
        copiedFrom = other;
        value = other->GetValueAsString();
    }
    // The remaining overrides give fixed answers or do nothing; only the text value matters to
    // these tests.
    void SaveToXml(wxXmlNode*) override {}
    bool OnGridPropertyChanged(wxPGProperty*, qbProperty*) override { return false; }
    void SetValueFromVariant(const wxVariant& v, int) override { value = v.GetString(); }
    void CheckGridValue(wxPGProperty*) override {}
    wxString GetValueAsString() const override { return value; }
    int Compare(const qbProperty*) const override { return 0; }
    wxVariant GetVariant() const override { return wxVariant(value); }

    // This is the only state: GetValueAsString and GetVariant read it, and SetValueFromVariant and
    // CopyFrom write it.
    wxString value;
    const qbProperty* copiedFrom = nullptr;
};

// An entry-like object: a category "Generic" and its list-column fields.
class Device : public qbObjectWithProperties
{
public:
    // The grid defaults to nullptr, so most tests run without one. The category must be added
    // first, because the three properties that follow take its prefix.
    explicit Device(qbPropertyGridLink* grid = nullptr)
        : qbObjectWithProperties(grid),
          generic(this, "Generic"),
          timestamp(this, "Timestamp", wxPG_LABEL, Columns, "1000"),
          uid(this, "UID", wxPG_LABEL, Columns, "7A70-00000001"),
          message(this, "Message", wxPG_LABEL, qbPROP_DISABLED, "hello")
    {
        SetTypeName("Device");
        AddProperty(&generic);
        AddProperty(&timestamp);
        AddProperty(&uid);
        AddProperty(&message);
    }

    // Timestamp and UID carry these flags, so they are the two list columns; Message is only
    // disabled.
    static constexpr int Columns = qbPROP_DISABLED | qbPROP_LIST_COLUMN;
    qbCategoryProperty generic;
    qbStringProperty timestamp, uid, message;
};

// Passing nullptr asks for the object's own list rather than filling a caller's.
std::vector<wxString> Names(qbObjectWithProperties& object)
{
    std::vector<wxString> names;
    for (const qbProperty* property : *object.GetProperties(nullptr))
        names.push_back(property->GetName());
    return names;
}
} // namespace

TEST(ObjectWithProperties, NamesAndGroupsPropertiesAfterTheirCategory)
{
    Device device;
    // The category keeps its own name, while each property after it gets the prefix "Generic" and
    // the group "Generic".
    EXPECT_EQ(Names(device), (std::vector<wxString>{"Generic", "GenericTimestamp", "GenericUID", "GenericMessage"}));
    for (const qbProperty* property : *device.GetProperties(nullptr))
        EXPECT_EQ(property->GetGroup(), "Generic");
    // The XML name leaves out the category prefix.
    EXPECT_EQ(device.uid.GetXmlName(), "UID");

    // A property added before any category keeps its bare name and has an empty group.
    qbObjectWithProperties object;
    qbStringProperty early(&object, "Early", wxPG_LABEL, 0);
    qbCategoryProperty fixtureData(&object, "Fixture Data");
    qbStringProperty id(&object, "ID", wxPG_LABEL, 0);
    object.AddProperty(&early);
    object.AddProperty(&fixtureData);
    object.AddProperty(&id);
    EXPECT_EQ(early.GetName(), "Early");
    EXPECT_EQ(early.GetGroup(), "");
    // The prefix is the category name with its space turned into an underscore. The category's own
    // name keeps the space, but its group uses the underscored form.
    EXPECT_EQ(object.GetPrefix(), "Fixture_Data");
    EXPECT_EQ(fixtureData.GetName(), "Fixture Data");
    EXPECT_EQ(fixtureData.GetGroup(), "Fixture_Data");
    EXPECT_EQ(id.GetName(), "Fixture_DataID");
}

TEST(ObjectWithProperties, AddingANameAgainMovesTheNewPropertyToTheEnd)
{
    Device device;
    // This property also becomes "GenericUID". It replaces the earlier one, so the count stays at
    // 4 and the new property sits last.
    qbStringProperty second(&device, "UID", wxPG_LABEL, 0, "other");
    device.AddProperty(&second);
    EXPECT_EQ(device.GetPropertyCount(), 4u);
    EXPECT_EQ(device.GetPropertyAt(3), &second);
    EXPECT_EQ(device.FindProperty("GenericUID"), &second);

    // Re-adding a property moves it to the end. Generic, Timestamp, Message, UID becomes Generic,
    // Message, UID, Timestamp.
    device.AddProperty(&device.timestamp); // the same property again
    EXPECT_EQ(Names(device), (std::vector<wxString>{"Generic", "GenericMessage", "GenericUID", "GenericTimestamp"}));
    device.RemoveProperty(&device.message);
    EXPECT_EQ(device.FindProperty("GenericMessage"), nullptr);
}

TEST(ObjectWithProperties, FindsPropertiesByNameLabelIdPositionAndPath)
{
    Device device;
    TestMulti gain(&device, "Gain", {"Red", "Green"});
    device.AddProperty(&gain);
    qbStringProperty dotted(&device, "Gain.Blue", wxPG_LABEL, 0);
    device.AddProperty(&dotted);
    // The id is set directly, so FindPropertyById can be tried against a known value.
    device.message.m_Id = 12;

    EXPECT_EQ(device.FindProperty("GenericGain.Red"), &gain);
    EXPECT_EQ(device.FindProperty("GenericGain"), &gain);
    EXPECT_EQ(device.FindProperty("GenericGain.red"), nullptr);
    // "Blue" is not a child of Gain, so this name resolves to the property literally named
    // "Gain.Blue".
    EXPECT_EQ(device.FindProperty("GenericGain.Blue"), &dotted);
    EXPECT_EQ(device.FindPropertyByLabel("UID"), &device.uid);
    EXPECT_EQ(device.FindPropertyById(12), &device.message);
    EXPECT_EQ(device.FindPropertyById(13), nullptr);
    EXPECT_EQ(device.GetPropertyAt(0), &device.generic);
    // There are six properties here (indices 0–5), so both -1 and 6 are out of range and give
    // nullptr.
    EXPECT_EQ(device.GetPropertyAt(-1), nullptr);
    EXPECT_EQ(device.GetPropertyAt(6), nullptr);

    // A dot suffix that names no child still yields the value of the property named before the
    // dot. An unknown name gives an empty string.
    EXPECT_EQ(device.GetPropertyValue("GenericUID.x"), "7A70-00000001");
    EXPECT_EQ(device.GetPropertyValue("Missing"), "");
    EXPECT_EQ(device.GetPropertyText("GenericTimestamp"), "1000");
    EXPECT_EQ(device.GetPropertyValueByLabel("Message"), "hello");
    EXPECT_EQ(device.GetPropertyValueByLabel("Nothing"), "");

    // Only properties whose m_Changed flag is set are found. Message has never been cleared, so it
    // still counts as changed.
    device.uid.m_Changed = false;
    EXPECT_EQ(device.FindChangedProperty("GenericUID"), nullptr);
    EXPECT_EQ(device.FindChangedProperty("GenericMessage"), &device.message);

    // The category itself is left out: the five entries are Timestamp, UID, Message, Gain and
    // Gain.Blue.
    const wxArrayString group = device.GetGroupPropertyNames("Generic");
    EXPECT_EQ(group.GetCount(), 5u);
    EXPECT_EQ(group[0], "GenericTimestamp");
}

TEST(ObjectWithProperties, GivesItsListOrFillsAGivenOne)
{
    Device device;
    qbPropertyList list;
    // This entry must not survive the call. The count of 4 shows that the caller's list is
    // replaced, not appended to.
    list.Append(&device.generic);
    EXPECT_EQ(device.GetProperties(&list), &list);
    EXPECT_EQ(list.GetCount(), 4u);
    // The same list is refilled again, now holding only the two column properties, in the order
    // they were added.
    EXPECT_EQ(device.GetColumnProperties(&list), &list);
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list[0], &device.timestamp);
    EXPECT_EQ(list[1], &device.uid);
}

TEST(ObjectWithProperties, SelectionNotifiesOnceAndHandsTheObjectToItsGrid)
{
    qbtest::RecordingGrid grid;
    qbtest::Recorder recorder;
    // RecordingGrid logs each call the object makes to its grid. The Recorder, added as a
    // reference, logs each notice it receives.
    Device device(&grid);
    device.AddReference(&recorder);

    device.SetSelected(true, true);
    // Selecting an already selected object sends no second notice and makes no grid call.
    device.SetSelected(true, true);
    EXPECT_TRUE(device.IsSelected());
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Last().type, qbEVT_OBJECT_SELECTED);
    // A selection notice carries a value of -1 and no client data.
    EXPECT_EQ(recorder.Last().value, -1);
    EXPECT_EQ(recorder.Last().clientData, nullptr);
    EXPECT_EQ(grid.calls, (std::vector<qbtest::RecordingGrid::Call>{{true, &device, false}}));

    // With notification off, no deselect notice is sent, but the grid is still told of the change.
    device.SetSelected(false, false);
    EXPECT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(grid.calls.back(), (qbtest::RecordingGrid::Call{false, &device, true}));

    device.SetSelected(true, true);
    device.SetSelected(false, true);
    EXPECT_EQ(recorder.Count(qbEVT_OBJECT_DESELECTED), 1u);
    // Four grid calls, one for each real change of state (select, deselect, select, deselect). The
    // repeated select at the start added none.
    EXPECT_EQ(grid.calls.size(), 4u);
    device.RemoveReference(&recorder);
}

TEST(ObjectWithProperties, OnlySynchronousChangeNoticesMarkTheObjectModified)
{
    qbtest::Recorder recorder;
    Device device;
    device.AddReference(&recorder);
    int window = 0;

    // A posted notice is only queued, so it neither marks the object modified nor records a
    // changer. The window is compared only by address.
    device.PostNotify(qbEVT_PROPERTY_CHANGED, &window, device.uid.m_Id, "");
    EXPECT_FALSE(device.IsModified());
    EXPECT_EQ(device.GetLastChanger(), nullptr);

    // A synchronous notice marks the object modified, records the caller as last changer, and
    // reaches the reference once.
    device.Notify(qbEVT_PROPERTY_CHANGED, &window, device.uid.m_Id, "");
    EXPECT_TRUE(device.IsModified());
    EXPECT_EQ(device.GetLastChanger(), &window);
    EXPECT_EQ(recorder.Count(qbEVT_PROPERTY_CHANGED), 1u);

    device.SetModified(nullptr, false);
    EXPECT_FALSE(device.IsModified());
    // Pumping delivers the queued notice, which still leaves the modified flag clear.
    qbtest::Pump(10); // the queued notice arrives and changes nothing
    EXPECT_FALSE(device.IsModified());
    device.RemoveReference(&recorder);
}

TEST(ObjectWithProperties, ColumnsAreTakenAtTheirFirstUse)
{
    Device device;
    EXPECT_EQ(device.GetColumnText(0), "1000");
    EXPECT_EQ(device.GetColumnText(1), "7A70-00000001");
    // There are two columns, so index 2 and a negative index both give an empty string.
    EXPECT_EQ(device.GetColumnText(2), "");
    EXPECT_EQ(device.GetColumnText(-1), "");

    qbStringProperty late(&device, "Late", wxPG_LABEL, qbPROP_LIST_COLUMN, "late");
    device.AddProperty(&late);
    // The column set was fixed at the first GetColumnText call, so a column property added later
    // is not listed.
    EXPECT_EQ(device.GetColumnText(2), "");
    const wxArrayString labels = device.GetColumnLabels();
    const wxArrayString names = device.GetColumnNames();
    EXPECT_EQ(std::vector<wxString>(labels.begin(), labels.end()), (std::vector<wxString>{"Timestamp", "UID"}));
    EXPECT_EQ(std::vector<wxString>(names.begin(), names.end()),
              (std::vector<wxString>{"GenericTimestamp", "GenericUID"}));

    // Values still follow the properties.
    device.timestamp.SetValue("2000");
    // Only which properties are columns is fixed; their text is still read live.
    EXPECT_EQ(device.GetColumnText(0), "2000");

    // An object with no columns at its first use takes them at a later one.
    qbObjectWithProperties object;
    // The column set is not fixed when the first use finds no columns, so the column added next is
    // picked up.
    EXPECT_EQ(object.GetColumnText(0), "");
    qbStringProperty column(&object, "C", wxPG_LABEL, qbPROP_LIST_COLUMN, "c");
    object.AddProperty(&column);
    EXPECT_EQ(object.GetColumnText(0), "c");

    wxListItem item;
    // FillListItem looks the property up by full name, sets the item's text, and sets the text bit
    // in the mask.
    device.FillListItem("GenericUID", item);
    EXPECT_EQ(item.GetText(), "7A70-00000001");
    EXPECT_TRUE(item.GetMask() & wxLIST_MASK_TEXT);
}

TEST(ObjectWithProperties, CopyValuesFromCopiesValuesAndFlagsOfSameNamedProperties)
{
    Device target, source;
    TestMulti targetGain(&target, "Gain", {"R"}), sourceGain(&source, "Gain", {"R"});
    target.AddProperty(&targetGain);
    source.AddProperty(&sourceGain);
    qbStringProperty onlyHere(&target, "Only", wxPG_LABEL, qbPROP_HIDDEN, "mine");
    target.AddProperty(&onlyHere);

    source.uid.SetValue("7A70-0000FFFF");
    source.uid.m_Flags = qbPROP_HIDDEN | qbPROP_NO_XML;
    sourceGain.value = "1,2";
    sourceGain.m_Flags = qbPROP_PASSWORD;

    // Properties are paired by name. Value and flags come across, while a property that only the
    // target has keeps its value and flags.
    target.CopyValuesFrom(&source);
    EXPECT_EQ(target.uid.GetValue(), "7A70-0000FFFF");
    EXPECT_EQ(target.uid.m_Flags, qbPROP_HIDDEN | qbPROP_NO_XML);
    EXPECT_EQ(targetGain.copiedFrom, &sourceGain);
    EXPECT_EQ(targetGain.value, "1,2");
    EXPECT_EQ(targetGain.m_Flags, qbPROP_PASSWORD);
    EXPECT_EQ(onlyHere.GetValue(), "mine");
    EXPECT_EQ(onlyHere.m_Flags, qbPROP_HIDDEN);
}

// Categories "First" and "Second" with one property each.
class TwoCategories : public ::testing::Test
{
protected:
    // Adding in the order First, A, Second, B gives the names First, FirstA, Second, SecondB. The
    // object member is declared first, so it exists when each property is built with its address.
    TwoCategories()
    {
        for (qbProperty* property : std::initializer_list<qbProperty*>{&first, &a, &second, &b})
            object.AddProperty(property);
    }

    qbObjectWithProperties object;
    qbCategoryProperty first{&object, "First"}, second{&object, "Second"};
    qbStringProperty a{&object, "A", wxPG_LABEL, 0}, b{&object, "B", wxPG_LABEL, 0};
};

TEST_F(TwoCategories, InsertCategoryPlacesTheCategoryOnceBeforeTheNextOne)
{
    qbCategoryProperty middle(&object, "Mid Part");
    // The category is placed after First's run, just before the next category, and its group uses
    // underscores.
    object.InsertCategory(&middle, "First");
    EXPECT_EQ(Names(object), (std::vector<wxString>{"First", "FirstA", "Mid Part", "Second", "SecondB"}));
    EXPECT_EQ(middle.GetGroup(), "Mid_Part");

    qbCategoryProperty last(&object, "Last");
    // Second is the last category, so the new one is appended at the end.
    object.InsertCategory(&last, "Second"); // last category: appended once
    qbCategoryProperty again(&object, "Last");
    // A category whose name is already present is not added.
    object.InsertCategory(&again, "First"); // the name is taken: nothing
    qbCategoryProperty nowhere(&object, "Nowhere");
    // An unknown anchor category leads to a plain append at the end.
    object.InsertCategory(&nowhere, "Unknown");
    EXPECT_EQ(Names(object),
              (std::vector<wxString>{"First", "FirstA", "Mid Part", "Second", "SecondB", "Last", "Nowhere"}));
}

TEST_F(TwoCategories, InsertPropertyJoinsTheEndOfTheCategorysRun)
{
    qbStringProperty gain(&object, "Gain (dB)", wxPG_LABEL, 0);
    // The property joins the end of First's run with First's prefix. Its XML name turns "Gain
    // (dB)" into "Gain_dB".
    object.InsertProperty(&gain, "First");
    EXPECT_EQ(Names(object), (std::vector<wxString>{"First", "FirstA", "FirstGain_dB", "Second", "SecondB"}));
    EXPECT_EQ(gain.GetGroup(), "First");
    EXPECT_EQ(gain.GetXmlName(), "Gain_dB");
    // Inserting does not change the current prefix, which stays with the last category added.
    EXPECT_EQ(object.GetPrefix(), "Second");

    qbStringProperty tail(&object, "Tail", wxPG_LABEL, 0);
    object.InsertProperty(&tail, "Second"); // the last run: appended
    EXPECT_EQ(object.GetPropertyAt(5), &tail);

    // No such category: the property is renamed and appended, never lost.
    qbStringProperty stray(&object, "Stray", wxPG_LABEL, 0);
    // With no such category, the given name still becomes the prefix and group, and the property
    // is appended at index 6.
    object.InsertProperty(&stray, "Missing");
    EXPECT_EQ(stray.GetName(), "MissingStray");
    EXPECT_EQ(stray.GetGroup(), "Missing");
    EXPECT_EQ(object.FindProperty("MissingStray"), &stray);
    EXPECT_EQ(object.GetPropertyAt(6), &stray);
}

// Callers keep the list the object hands out, and its nodes, across changes to the object.
TEST_F(TwoCategories, TheHandedOutListFollowsEveryChangeInPlace)
{
    qbPropertyList* own = object.GetProperties(nullptr);
    // Compares the held list, node by node, with what GetPropertyAt reports, so any drift between
    // the two fails the step.
    const auto inStep = [&] {
        std::vector<qbProperty*> positions;
        for (size_t index = 0; index < object.GetPropertyCount(); ++index)
            positions.push_back(object.GetPropertyAt(static_cast<int>(index)));
        return std::vector<qbProperty*>(own->begin(), own->end()) == positions;
    };
    // Keeping the first node checks that the list is edited in place rather than rebuilt.
    const auto firstNode = own->GetFirst();

    qbCategoryProperty middle(&object, "Middle");
    qbStringProperty gain(&object, "Gain", wxPG_LABEL, 0), stray(&object, "Stray", wxPG_LABEL, 0);
    qbStringProperty late(&object, "Late", wxPG_LABEL, 0);
    const std::function<void()> changes[] = {
        [&] { object.InsertCategory(&middle, "First"); },
        [&] { object.InsertProperty(&gain, "First"); },
        [&] { object.InsertProperty(&stray, "Missing"); },
        [&] { object.AddProperty(&late); },
        [&] { object.AddProperty(&a); },
        [&] { object.RemoveProperty(&gain); },
        [&] { object.RemoveProperty(&late); },
    };
    for (size_t step = 0; step < std::size(changes); ++step)
    {
        changes[step]();
        EXPECT_TRUE(inStep()) << "after change " << step;
        EXPECT_EQ(object.GetProperties(nullptr), own);
    }
    EXPECT_EQ(own->GetFirst(), firstNode);
    // The count runs 4 → 5 (Middle) → 6 (Gain) → 7 (Stray) → 8 (Late). It stays 8 when A is moved,
    // then drops to 7 and 6 as Gain and Late are removed.
    EXPECT_EQ(own->GetCount(), 6u);
}

// The handed-out list is the object's own: what a caller changes through it, the object has.
TEST_F(TwoCategories, ChangesThroughTheHandedOutListAreTheObjects)
{
    qbPropertyList* own = object.GetProperties(nullptr);
    qbStringProperty late(&object, "Late", wxPG_LABEL, 0);
    // wxList sort callbacks receive pointers to the stored pointers. Swapping x and y sorts names
    // in descending order.
    const auto backwards = [](const qbProperty** x, const qbProperty** y)
    { return (*y)->GetName().Cmp((*x)->GetName()); };
    const std::function<void()> edits[] = {
        [&] { own->DeleteObject(&a); },
        [&] { own->Append(&late); },
        [&] { own->Insert(&a); },
        [&] { own->GetLast()->SetData(&b); },
        [&] { *own->begin() = &late; },
        [&] { own->Sort(backwards); },
        [&] { own->DeleteNode(own->GetFirst()); },
        [&] { own->Clear(); },
    };
    for (size_t step = 0; step < std::size(edits); ++step)
    {
        edits[step]();
        std::vector<qbProperty*> positions;
        for (size_t index = 0; index < object.GetPropertyCount(); ++index)
            positions.push_back(object.GetPropertyAt(static_cast<int>(index)));
        EXPECT_EQ(positions, std::vector<qbProperty*>(own->begin(), own->end())) << "after edit " << step;
        // FindProperty must agree with membership in the list after every kind of direct list
        // edit.
        for (qbProperty* property : std::initializer_list<qbProperty*>{&first, &a, &second, &b, &late})
        {
            const bool listed = own->IndexOf(property) != wxNOT_FOUND;
            EXPECT_EQ(object.FindProperty(property->GetName()) != nullptr, listed) << "after edit " << step;
        }
    }
    // After Clear, the object holds nothing, so adding A leaves it as the only property.
    object.AddProperty(&a);
    EXPECT_EQ(own->GetCount(), 1u);
    EXPECT_EQ(object.GetPropertyAt(0), &a);
}

// Calls that fill a caller's list, given the handed-out list itself; a node emptied by a caller,
// who keeps walking the list while reading the object, stays until the object is next edited.
TEST_F(TwoCategories, TheHandedOutListGivenBackOrEmptiedInPlace)
{
    qbPropertyList* own = object.GetProperties(nullptr);
    const std::vector<qbProperty*> all(own->begin(), own->end());
    // Given its own list, GetProperties returns it with the same entries, so the list is not
    // cleared before being filled.
    EXPECT_EQ(object.GetProperties(own), own);
    EXPECT_EQ(std::vector<qbProperty*>(own->begin(), own->end()), all);
    EXPECT_EQ(object.GetPropertyCount(), all.size());

    // Nulling a node's data takes that property out of the object's count and lookup at once. The
    // node stays, so the caller's walk still visits every node.
    own->GetFirst()->SetData(nullptr);
    size_t walked = 0;
    for (auto node = own->GetFirst(); node; node = node->GetNext())
    {
        ++walked;
        EXPECT_EQ(object.GetPropertyCount(), all.size() - 1);
        EXPECT_EQ(object.FindProperty(all[0]->GetName()), nullptr);
    }
    EXPECT_EQ(walked, all.size());
    // The next edit drops the emptied node along with the removed property, leaving only the
    // middle entries.
    object.RemoveProperty(all.back());
    EXPECT_EQ(std::vector<qbProperty*>(own->begin(), own->end()),
              std::vector<qbProperty*>(all.begin() + 1, all.end() - 1));

}

// The handed-out list is the object's own: it cannot hold only the columns, and the object keeps
// every property when it is given for them.
TEST_F(TwoCategories, ColumnsAskedIntoTheHandedOutListLeaveTheObjectWhole)
{
    b.m_Flags = qbPROP_LIST_COLUMN;
    qbPropertyList* own = object.GetProperties(nullptr);
    const std::vector<qbProperty*> all(own->begin(), own->end());
    qbtest::AssertCounter asserts;
    // The object's own list cannot be narrowed to the columns. The call raises one wx assert,
    // returns nullptr, and leaves the list and lookups unchanged.
    EXPECT_EQ(object.GetColumnProperties(own), nullptr);
    EXPECT_EQ(asserts.Asserts(), 1);
    EXPECT_EQ(std::vector<qbProperty*>(own->begin(), own->end()), all);
    EXPECT_EQ(object.GetPropertyCount(), all.size());
    EXPECT_EQ(object.FindProperty("FirstA"), &a);

    qbPropertyList columns;
    // A separate list can receive the columns, here only B.
    EXPECT_EQ(object.GetColumnProperties(&columns), &columns);
    EXPECT_EQ(std::vector<qbProperty*>(columns.begin(), columns.end()), std::vector<qbProperty*>{&b});
}

TEST(ObjectWithProperties, TypeNameHasNoSpacesAndHooksHaveNeutralAnswers)
{
    qbObjectWithProperties object;
    object.SetTypeName("Moving Head");
    EXPECT_EQ(object.GetTypeName(), "Moving_Head");
    // Each space is replaced one for one, so two spaces become two underscores.
    EXPECT_EQ(qbObjectWithProperties::ReplaceSpaces("a b  c"), "a_b__c");
    // The custom hooks answer -1, an empty string array, and empty texts.
    EXPECT_EQ(object.GetCustomInt(), -1);
    EXPECT_TRUE(object.GetCustomStrings().IsEmpty());
    EXPECT_EQ(object.GetCustomText1() + object.GetCustomText2() + object.GetCustomText3(), "");

    // CreateNew gives a fresh object that is not attached to any grid.
    std::unique_ptr<qbObjectWithProperties> made(object.CreateNew());
    EXPECT_EQ(made->GetPropertyGrid(), nullptr);
    // The class is registered for creation by name, and what is made is a qbObjectWithProperties.
    std::unique_ptr<wxObject> byName(wxCreateDynamicObject("qbObjectWithProperties"));
    EXPECT_NE(dynamic_cast<qbObjectWithProperties*>(byName.get()), nullptr);
}
