// The two enumeration kinds: picking choices by number and by label, free values of the
// editable kind, XML, the owner's choice hook, undo and ordering. The range messages and the
// grid rows are tested with a display (ChoiceRowsGuiTest).
#include "EnumProperty.h"

#include "AssertCounter.h"
#include "AttributeXml.h"
#include "EditEnumProperty.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using qbtest::ReadAttribute;
using qbtest::WrittenAttribute;

namespace
{
wxPGChoices MakeChoices(std::initializer_list<std::pair<const char*, int>> entries)
{
    wxPGChoices choices;
    for (const auto& entry : entries)
        choices.Add(entry.first, entry.second);
    return choices;
}

// An owner that counts its choice-hook calls and may add a choice in them.
class Rig : public qbObjectWithProperties
{
public:
    void UpdateChoices(qbProperty* property, wxPGChoices* choices) override
    {
        asked.push_back(property);
        if (!extraLabel.empty() && choices->Index(extraLabel) < 0)
            choices->Add(extraLabel, extraValue);
    }
    std::vector<qbProperty*> asked;
    wxString extraLabel;
    int extraValue = 0;
};

class EnumProperty : public ::testing::Test
{
protected:
    Rig rig;
    wxPGChoices levels = MakeChoices({{"Low", 10}, {"High", 20}});
    qbEnumProperty level{&rig, "Level", levels, wxPG_LABEL, 0, 10};
};
} // namespace

TEST_F(EnumProperty, ValueGivesNumberTextAndLabelDisplay)
{
    level.SetValue(20);
    EXPECT_EQ(level.GetDisplayString(), "High");
    EXPECT_EQ(level.GetValueAsString(), "20");
    EXPECT_EQ(level.GetValueAsInt(), 20);
    EXPECT_EQ(level.GetValueAsDouble(), 20.0);
    EXPECT_EQ(level.GetVariant().GetLong(), 20);
    EXPECT_TRUE(level.IsNumeric());
    EXPECT_EQ(level.GetChoiceIndex(), 0) << "SetValue leaves the index";

    level.SetValue(15);
    EXPECT_EQ(level.GetDisplayString(), "?");
    EXPECT_EQ(level.GetValueAsString(), "15");

    level.m_Changed = false;
    level.SetValue(15);
    EXPECT_FALSE(level.m_Changed);
    level.SetValue(10);
    EXPECT_TRUE(level.m_Changed);
}

TEST_F(EnumProperty, VariantPicksTheChoiceByNumberAndFallsBackToTheFirst)
{
    struct Case
    {
        wxVariant variant;
        int index;
        int value;
        const char* text;
    } cases[] = {
        {wxVariant("20"), 1, 20, "High"}, {wxVariant(20L), 1, 20, "High"},   {wxVariant(20.9), 1, 20, "High"},
        {wxVariant("15"), 0, 10, "Low"},  {wxVariant("High"), 0, 10, "Low"}, {wxVariant("20x"), 0, 10, "Low"},
        {wxVariant(""), 0, 10, "Low"},
    };
    for (const Case& c : cases)
    {
        level.SetValue(99);
        level.SetValueFromVariant(c.variant, 0);
        EXPECT_EQ(level.GetChoiceIndex(), c.index) << c.variant.MakeString();
        EXPECT_EQ(level.GetValue(), c.value) << c.variant.MakeString();
        EXPECT_EQ(level.GetDisplayString(), c.text) << c.variant.MakeString();
    }
    // The owner was asked each time before the choices were used.
    EXPECT_EQ(rig.asked.size(), std::size(cases));

    // A null variant changes nothing.
    level.SetValue(20);
    level.SetValueFromVariant(wxVariant(), 0);
    EXPECT_EQ(level.GetValue(), 20);
}

TEST_F(EnumProperty, ChangedFlagFollowsValueAndIndex)
{
    level.SetValueFromVariant(wxVariant("10"), 0);
    level.m_Changed = false;
    level.SetValueFromVariant(wxVariant("10"), 0);
    EXPECT_FALSE(level.m_Changed);
    level.SetValueFromVariant(wxVariant("20"), 0);
    EXPECT_TRUE(level.m_Changed);

    // A second choice with the same number: the first one is taken, by index 0.
    wxPGChoices twice = MakeChoices({{"One", 1}, {"Also one", 1}});
    qbEnumProperty property(&rig, "P", twice, wxPG_LABEL, 0, 1);
    property.SetValueFromVariant(wxVariant("1"), 0);
    EXPECT_EQ(property.GetChoiceIndex(), 0);
    EXPECT_EQ(property.GetDisplayString(), "One");
}

TEST_F(EnumProperty, WithoutOwnerOrChoicesVariantsLeaveTheValue)
{
    qbEnumProperty loose(nullptr, "Level", levels, wxPG_LABEL, 0, 20);
    loose.SetValueFromVariant(wxVariant("10"), 0);
    EXPECT_EQ(loose.GetValue(), 20);

    wxPGChoices none;
    qbEnumProperty empty(&rig, "Level", none, wxPG_LABEL, 0, 7);
    empty.SetValueFromVariant(wxVariant("3"), 0);
    EXPECT_EQ(empty.GetChoiceIndex(), 0);
    EXPECT_EQ(empty.GetValue(), 7);
    EXPECT_EQ(empty.GetDisplayString(), "?");
}

TEST_F(EnumProperty, OwnerMayAddChoicesBeforeTheyAreUsed)
{
    rig.extraLabel = "Full";
    rig.extraValue = 100;
    level.SetValueFromVariant(wxVariant("100"), 0);
    EXPECT_EQ(level.GetChoiceIndex(), 2);
    EXPECT_EQ(level.GetDisplayString(), "Full");
    // Shared lists are copied on change: the caller's list stays as it was.
    EXPECT_EQ(level.GetChoices().GetCount(), 3u);
    EXPECT_EQ(levels.GetCount(), 2u);
}

TEST_F(EnumProperty, XmlHoldsTheNumberOrWithStoreByLabelTheLabel)
{
    level.SetValue(20);
    EXPECT_EQ(WrittenAttribute(level), "20");
    EXPECT_TRUE(ReadAttribute(level, "10"));
    EXPECT_EQ(level.GetValue(), 10);

    level.m_StoreByLabel = true;
    level.SetValue(20);
    EXPECT_EQ(WrittenAttribute(level), "High");
    level.SetValue(15);
    EXPECT_EQ(WrittenAttribute(level), "15") << "a number without a choice stays a number";

    EXPECT_TRUE(ReadAttribute(level, "High"));
    EXPECT_EQ(level.GetChoiceIndex(), 1);
    EXPECT_EQ(level.GetValue(), 20);
    // Labels compare case-sensitively.
    EXPECT_TRUE(ReadAttribute(level, "high"));
    EXPECT_EQ(level.GetChoiceIndex(), 0);
    EXPECT_EQ(level.GetValue(), 10);
    // A missing attribute reads as an empty text: no label, so the first choice.
    level.SetValue(20);
    wxXmlNode bare(wxXML_ELEMENT_NODE, "Device");
    EXPECT_FALSE(level.LoadValueFromXml(&bare));
    EXPECT_EQ(level.GetValue(), 10);
}

TEST_F(EnumProperty, WithStoreByLabelItsOwnValueTextReadsBackToo)
{
    // Objects copy values through GetValueAsString, the number: a label lookup alone would
    // turn every copy into the first choice.
    level.m_StoreByLabel = true;
    qbEnumProperty copy(&rig, "Level", levels, wxPG_LABEL, 0, 10);
    copy.m_StoreByLabel = true;
    level.SetValue(20);
    copy.SetValueFromVariant(wxVariant(level.GetValueAsString()), 0);
    EXPECT_EQ(copy.GetValue(), 20);
    EXPECT_EQ(copy.GetChoiceIndex(), 1);

    // A text that is neither a label nor a number still gives the first choice.
    copy.SetValueFromVariant(wxVariant("20 lamps"), 0);
    EXPECT_EQ(copy.GetValue(), 10);
}

TEST_F(EnumProperty, InitAndDefaultConstruction)
{
    level.m_StoreByLabel = true;
    level.SetValueFromVariant(wxVariant("High"), 0);
    level.Init(&rig, "Other", levels, "Name", qbPROP_DISABLED, 10);
    EXPECT_FALSE(level.m_StoreByLabel);
    EXPECT_EQ(level.GetChoiceIndex(), 1) << "Init leaves the index";
    EXPECT_EQ(level.GetName(), "Name");
    EXPECT_EQ(level.GetDisplayString(), "Low");

    std::unique_ptr<wxObject> made(wxCreateDynamicObject("qbEnumProperty"));
    auto* created = dynamic_cast<qbEnumProperty*>(made.get());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetValue(), 0);
    EXPECT_EQ(created->GetDisplayString(), "");
    EXPECT_EQ(created->GetChoices().GetCount(), 0u);
    EXPECT_EQ(wxString(wxClassInfo::FindClass("qbEnumProperty")->GetBaseClassName1()), "qbObject");
}

TEST_F(EnumProperty, UndoRestoresValueIndexAndTextTogether)
{
    level.SetValueFromVariant(wxVariant("20"), 0);
    void* saved = level.CreateUndoValue();
    level.SetValueFromVariant(wxVariant("10"), 0);
    level.SetValue(15);
    level.m_Changed = false;
    level.RestoreUndoValue(saved);
    EXPECT_EQ(level.GetValue(), 20);
    EXPECT_EQ(level.GetChoiceIndex(), 1);
    EXPECT_EQ(level.GetDisplayString(), "High");
    EXPECT_FALSE(level.m_Changed);
    level.DeleteUndoValue(saved);
    level.DeleteUndoValue(nullptr);
}

TEST_F(EnumProperty, ComparesByNumber)
{
    qbEnumProperty high(&rig, "Level", levels, wxPG_LABEL, 0, 20);
    EXPECT_EQ(level.Compare(&high), -1);
    EXPECT_EQ(high.Compare(&level), 1);
    level.SetValue(20);
    EXPECT_EQ(level.Compare(&high), 0);
}

namespace
{
class EditEnumProperty : public ::testing::Test
{
protected:
    EditEnumProperty() { dimmer.SetRange(1, 99); }
    wxPGChoices steps = MakeChoices({{"Off", 0}, {"Full", 100}});
    qbEditEnumProperty dimmer{nullptr, "Dimmer", steps, wxPG_LABEL, 0, 0};

    void Expect(int value, int index, const wxString& text, const wxString& context)
    {
        EXPECT_EQ(dimmer.GetValue(), value) << context;
        EXPECT_EQ(dimmer.GetChoiceIndex(), index) << context;
        EXPECT_EQ(dimmer.GetText(), text) << context;
    }
};
} // namespace

TEST_F(EditEnumProperty, ConstructionTakesTheChoiceAtTheIndex)
{
    Expect(0, 0, "Off", "index 0");
    qbEditEnumProperty full(nullptr, "Dimmer", steps, wxPG_LABEL, 0, 1);
    EXPECT_EQ(full.GetValue(), 100);
    EXPECT_EQ(full.GetText(), "Full");
    EXPECT_EQ(full.GetValueAsString(), "Full");
    EXPECT_EQ(full.GetDisplayString(), "Full");
    EXPECT_EQ(full.GetVariant().GetString(), "Full");
    EXPECT_EQ(full.GetMin(), INT_MIN);
    EXPECT_EQ(full.GetMax(), INT_MAX);
    EXPECT_TRUE(full.m_Numeric);
    EXPECT_TRUE(full.IsNumeric());
    EXPECT_EQ(full.FindIndexByValue(100), 1);
    EXPECT_EQ(full.FindIndexByValue(50), -1);
}

TEST_F(EditEnumProperty, VariantTakesChoicesAndWholeNumbersInRange)
{
    struct Case
    {
        wxVariant variant;
        int value;
        int index;
        const char* text;
    } cases[] = {
        {wxVariant("100"), 100, 1, "Full"},
        {wxVariant("50"), 50, -1, "50"},
        {wxVariant(" +42"), 42, -1, " +42"}, // kept as it came
        {wxVariant(60L), 60, -1, "60"},
        {wxVariant("abc"), 0, 0, "Off"}, // no number reads 0, which is Off
        {wxVariant(""), 0, 0, "Off"},
        {wxVariant("12 "), 0, 0, "Off"}, // not all of it a number
        {wxVariant(100.7), 100, 1, "Full"},
    };
    for (const Case& c : cases)
    {
        dimmer.SetValueFromVariant(wxVariant("1"), 0);
        dimmer.SetValueFromVariant(c.variant, 0);
        Expect(c.value, c.index, c.text, c.variant.MakeString());
    }

    // Ignored without a message: 7.5 reads 7, which no choice has, and is no whole number; a
    // number beyond 64 bits is none either; a null variant holds nothing.
    for (const wxVariant& ignored : {wxVariant("7.5"), wxVariant("99999999999999999999"), wxVariant()})
    {
        dimmer.SetValueFromVariant(wxVariant("50"), 0);
        dimmer.m_Changed = false;
        dimmer.SetValueFromVariant(ignored, 0);
        Expect(50, -1, "50", ignored.MakeString());
        EXPECT_FALSE(dimmer.m_Changed);
    }
}

TEST_F(EditEnumProperty, ItsOwnTextReadsBackAsTheSameChoice)
{
    // Objects copy values through GetValueAsString, the label: read as a number, Full would
    // read 0 and become Off.
    qbEditEnumProperty full(nullptr, "Dimmer", steps, wxPG_LABEL, 0, 1);
    dimmer.SetValueFromVariant(wxVariant(full.GetValueAsString()), 0);
    Expect(100, 1, "Full", "copied choice");
}

TEST_F(EditEnumProperty, ANumberPicksItsChoiceBeforeAChoiceLabelledWithIt)
{
    // Labels that are numbers themselves, one off from the choices' numbers: XML holds a choice
    // by its number, which must read back as that choice and not as the one labelled so.
    wxPGChoices counted = MakeChoices({{"1", 0}, {"2", 1}, {"3", 2}, {"4", 3}});
    qbEditEnumProperty port(nullptr, "Port", counted, wxPG_LABEL, 0, 3);
    const wxString written = WrittenAttribute(port);
    EXPECT_EQ(written, "3");
    qbEditEnumProperty read(nullptr, "Port", counted, wxPG_LABEL, 0, 0);
    EXPECT_TRUE(ReadAttribute(read, written));
    EXPECT_EQ(read.GetValue(), 3);
    EXPECT_EQ(read.GetChoiceIndex(), 3);
    EXPECT_EQ(read.GetText(), "4");
}

TEST_F(EditEnumProperty, WithoutAChoiceNumberedZeroOtherTextsAreIgnored)
{
    wxPGChoices named = MakeChoices({{"Half", 50}});
    qbEditEnumProperty property(nullptr, "Dimmer", named, wxPG_LABEL, 0, 0);
    property.SetValueFromVariant(wxVariant("abc"), 0);
    EXPECT_EQ(property.GetText(), "Half");
    EXPECT_EQ(property.GetChoiceIndex(), 0);
}

TEST_F(EditEnumProperty, ChangedFlagFollowsValueIndexAndText)
{
    dimmer.SetValueFromVariant(wxVariant("50"), 0);
    dimmer.m_Changed = false;
    dimmer.SetValueFromVariant(wxVariant("50"), 0);
    EXPECT_FALSE(dimmer.m_Changed);
    dimmer.SetValueFromVariant(wxVariant("050"), 0);
    EXPECT_TRUE(dimmer.m_Changed) << "same number, other text";
    // SetValue(int) looks at the number and the index only.
    dimmer.m_Changed = false;
    dimmer.SetValue(50);
    EXPECT_FALSE(dimmer.m_Changed);
    EXPECT_EQ(dimmer.GetText(), "50");
    dimmer.SetValue(51);
    EXPECT_TRUE(dimmer.m_Changed);
}

TEST_F(EditEnumProperty, SetValueTakesChoicesOrFreeNumbers)
{
    dimmer.SetValue(100);
    Expect(100, 1, "Full", "100");
    dimmer.SetValue(50);
    Expect(50, -1, "50", "50");
    // Numeric mode reads a text's leading number.
    dimmer.SetValue(wxString("42 lamps"));
    Expect(42, -1, "42", "42 lamps");
    dimmer.SetValue(wxString("Full"));
    Expect(0, 0, "Off", "Full reads 0 in numeric mode");
}

TEST_F(EditEnumProperty, XmlWritesChoicesAsNumbersAndFreeValuesAsText)
{
    dimmer.SetValue(100);
    EXPECT_EQ(WrittenAttribute(dimmer), "100");
    dimmer.SetValue(1);
    EXPECT_TRUE(ReadAttribute(dimmer, "100"));
    Expect(100, 1, "Full", "choice read back");

    dimmer.SetValue(50);
    EXPECT_EQ(WrittenAttribute(dimmer), "50");
    dimmer.SetValue(100);
    EXPECT_TRUE(ReadAttribute(dimmer, "50"));
    Expect(50, -1, "50", "free value read back");
}

TEST_F(EditEnumProperty, TextModeKeepsAnyText)
{
    dimmer.m_Numeric = false;
    dimmer.SetValue(50);
    dimmer.m_Changed = false;
    dimmer.SetValue(wxString("Full"));
    Expect(50, 1, "Full", "label");
    EXPECT_FALSE(dimmer.m_Changed);

    dimmer.SetValue(wxString("half way"));
    Expect(50, -1, "half way", "free text");
    EXPECT_EQ(WrittenAttribute(dimmer), "half way");
    // Read back, the text is no number: it reads 0 and picks Off.
    ReadAttribute(dimmer, WrittenAttribute(dimmer));
    Expect(0, 0, "Off", "free text read back");
}

TEST_F(EditEnumProperty, UndoRestoresValueIndexAndTextTogether)
{
    dimmer.SetValue(50);
    void* saved = dimmer.CreateUndoValue();
    dimmer.SetValue(100);
    dimmer.m_Changed = false;
    dimmer.RestoreUndoValue(saved);
    Expect(50, -1, "50", "restored");
    EXPECT_FALSE(dimmer.m_Changed);
    dimmer.DeleteUndoValue(saved);
    dimmer.DeleteUndoValue(nullptr);
}

TEST_F(EditEnumProperty, ComparesByNumberOnBothSides)
{
    // Labels that are no numbers order by their choices' numbers, the same from either side.
    qbEditEnumProperty full(nullptr, "Dimmer", steps, wxPG_LABEL, 0, 1);
    dimmer.SetValue(50);
    EXPECT_EQ(dimmer.Compare(&full), -1);
    EXPECT_EQ(full.Compare(&dimmer), 1);
    dimmer.SetValue(100);
    EXPECT_EQ(dimmer.Compare(&full), 0);
}

TEST_F(EditEnumProperty, AnIndexWithoutItsChoiceIsReportedAndActsAsFreeText)
{
    qbtest::AssertCounter asserts;
    qbEditEnumProperty broken(nullptr, "Dimmer", steps, wxPG_LABEL, 0, 5);
    EXPECT_EQ(asserts.Asserts(), 1);
    EXPECT_EQ(broken.GetChoiceIndex(), -1);
    EXPECT_EQ(broken.GetText(), "");

    // A default-made property has index 0 and no choices until Init gives it some.
    qbEditEnumProperty bare;
    EXPECT_EQ(bare.GetChoiceIndex(), 0);
    EXPECT_EQ(WrittenAttribute(bare), "");
    EXPECT_EQ(asserts.Asserts(), 2);
    bare.Init(nullptr, "Dimmer", steps, wxPG_LABEL, 0, 1);
    EXPECT_EQ(WrittenAttribute(bare), "100");
    EXPECT_EQ(asserts.Asserts(), 2);

    std::unique_ptr<wxObject> made(wxCreateDynamicObject("qbEditEnumProperty"));
    EXPECT_NE(dynamic_cast<qbEditEnumProperty*>(made.get()), nullptr);
}
