// The floating-point and boolean kinds: texts, XML, variants, ordering, undo and assignment;
// the class information of all the number kinds.
#include "BoolProperty.h"
#include "FloatProperty.h"
#include "IntProperty.h"
#include "ModelTestSupport.h"
#include "Pool.h"
#include "UIntProperty.h"

#include <gtest/gtest.h>

#include <wx/propgrid/propgrid.h>
#include <wx/xml/xml.h>

#include <cmath>
#include <limits>
#include <memory>

namespace
{
// A quiet NaN, used in the cases and in the NaN checks below.
const float NaN = std::numeric_limits<float>::quiet_NaN();
} // namespace

TEST(FloatProperty, GivesItsValueAsTextNumberAndVariant)
{
    // Each case gives the display text with two decimals, the XML text with six, and the integer
    // value. The integer drops the fraction toward zero (-2.7 gives -2) and is held to the ends of
    // int.
    struct Case
    {
        float value;
        const char* text;
        const char* xml;
        int integer;
    } cases[] = {
        {2.5f, "2.50", "2.500000", 2},
        {-2.7f, "-2.70", "-2.700000", -2},
        {0.0f, "0.00", "0.000000", 0},
        {3e9f, "3000000000.00", "3000000000.000000", INT_MAX}, // beyond int: its nearest end
        {-3e9f, "-3000000000.00", "-3000000000.000000", INT_MIN},
        {NaN, "nan", "nan", 0},
    };
    for (const Case& c : cases)
    {
        // The label "Gain (dB)" gives the attribute name "Gain_dB": the space becomes an
        // underscore and the brackets are dropped, as the expected attribute shows.
        qbFloatProperty property(nullptr, "Gain (dB)", wxPG_LABEL, 0, c.value);
        EXPECT_EQ(property.GetValueAsString(), c.text);
        EXPECT_EQ(property.GetDisplayString(), c.text);
        EXPECT_EQ(property.GetValueAsInt(), c.integer) << c.text;
        wxXmlNode element(wxXML_ELEMENT_NODE, "Device");
        property.SaveToXml(&element);
        EXPECT_EQ(element.GetAttribute("Gain_dB"), c.xml);
    }
    qbFloatProperty property(nullptr, "Gain", wxPG_LABEL, 0, 2.5f);
    EXPECT_EQ(property.GetValueAsDouble(), 2.5);
    EXPECT_EQ(property.GetVariant().GetDouble(), 2.5);
    // The variant has an empty name.
    EXPECT_EQ(property.GetVariant().GetName(), "");
    EXPECT_TRUE(property.IsNumeric());
}

TEST(FloatProperty, ItsTextsReadBackIntoAnotherProperty)
{
    // Objects copy values through GetValueAsString, and XML holds the attribute's text: both
    // must read back whatever number notation the user's locale has.
    for (const float value : {2.5f, -0.25f, 1234.5f})
    {
        qbFloatProperty source(nullptr, "Gain", wxPG_LABEL, 0, value);
        qbFloatProperty copy(nullptr, "Gain", wxPG_LABEL, 0);
        copy.SetValueFromVariant(wxVariant(source.GetValueAsString()), 0);
        // Exact equality holds because 2.5, -0.25 and 1234.5 are exact binary fractions.
        EXPECT_EQ(copy.GetValue(), value) << source.GetValueAsString();

        wxXmlNode element(wxXML_ELEMENT_NODE, "Device");
        source.SaveToXml(&element);
        qbFloatProperty read(nullptr, "Gain", wxPG_LABEL, 0);
        // LoadValueFromXml reads the attribute named after the label "Gain" and returns true when
        // it is found.
        EXPECT_TRUE(read.LoadValueFromXml(&element));
        EXPECT_EQ(read.GetValue(), value) << element.GetAttribute("Gain");
    }
}

TEST(FloatProperty, ReadsBackFromXmlAndRaisesChangedOnlyForADifferentValue)
{
    wxXmlNode element(wxXML_ELEMENT_NODE, "Device");
    // The same value that is already stored, so reading it is no change.
    element.AddAttribute("Gain", "2.500000");
    qbFloatProperty property(nullptr, "Gain", wxPG_LABEL, 0, 2.5f);
    property.m_Changed = false;
    EXPECT_TRUE(property.LoadValueFromXml(&element));
    EXPECT_EQ(property.GetValue(), 2.5f);
    EXPECT_FALSE(property.m_Changed);

    property.SetValue(1.0f);
    property.m_Changed = false;
    EXPECT_TRUE(property.LoadValueFromXml(&element));
    EXPECT_EQ(property.GetValue(), 2.5f);
    EXPECT_TRUE(property.m_Changed);

    // A NaN never equals what is stored, so it is always a change.
    property.SetValue(NaN);
    property.m_Changed = false;
    // NaN never compares equal, so storing NaN over NaN still raises m_Changed.
    property.SetValue(NaN);
    EXPECT_TRUE(property.m_Changed);
}

TEST(FloatProperty, VariantsOtherThanWholeNumbersReadZero)
{
    struct Case
    {
        wxVariant variant;
        float expected;
    } cases[] = {
        {wxVariant("1.25"), 1.25f}, {wxVariant("-4"), -4.0f}, {wxVariant("1e3"), 1000.0f},
        {wxVariant("1.5x"), 0.0f},  {wxVariant("1,5"), 0.0f}, {wxVariant(""), 0.0f},
        {wxVariant(), 0.0f},        {wxVariant(7L), 7.0f},    {wxVariant(0.25), 0.25f},
        {wxVariant(true), 1.0f},
    };
    for (const Case& c : cases)
    {
        // Starting at 9 shows that a 0 result is a reset, not an untouched value.
        qbFloatProperty property(nullptr, "Gain", wxPG_LABEL, 0, 9.0f);
        property.SetValueFromVariant(c.variant, 0);
        EXPECT_EQ(property.GetValue(), c.expected) << c.variant.MakeString();
    }
}

// A float cannot hold every number a double can: those beyond its range are held to its largest
// finite values, from a variant or from the grid; infinities and NaN stay what they are.
TEST(FloatProperty, NumbersBeyondTheFloatRangeAreHeldToIt)
{
    // The largest finite float, about 3.4e38.
    constexpr float Largest = std::numeric_limits<float>::max();
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    struct Case
    {
        double number;
        float expected;
    } cases[] = {
        {1e39, Largest},     {-1e300, -Largest},      {double(Largest), Largest},
        {Infinity, float(Infinity)}, {-Infinity, -float(Infinity)}, {1e-50, 0.0f},
    };
    for (const Case& c : cases)
    {
        qbFloatProperty property(nullptr, "Gain", wxPG_LABEL, 0, 9.0f);
        property.SetValueFromVariant(wxVariant(c.number), 0);
        EXPECT_EQ(property.GetValue(), c.expected) << c.number;

        qbFloatProperty edited(nullptr, "Gain", wxPG_LABEL, 0, 9.0f);
        // Without a grid the row belongs to the caller, so unique_ptr frees it.
        std::unique_ptr<wxPGProperty> row(edited.AddPropertyToPropertyGrid(nullptr));
        row->SetValue(wxVariant(c.number));
        // The result is true exactly when the stored float differs from the grid's number, meaning
        // the row has to be corrected: true for 1e39 and 1e-50, false for Largest and for the
        // infinities.
        EXPECT_EQ(edited.OnGridPropertyChanged(row.get(), nullptr), double(c.expected) != c.number) << c.number;
        EXPECT_EQ(edited.GetValue(), c.expected) << c.number;
    }
    qbFloatProperty property(nullptr, "Gain", wxPG_LABEL, 0, 9.0f);
    // NaN is stored as NaN, not held to a finite value.
    property.SetValueFromVariant(wxVariant(NaN), 0);
    EXPECT_TRUE(std::isnan(property.GetValue()));
}

TEST(FloatProperty, CompareTreatsNaNAsLargerBothWays)
{
    qbFloatProperty one(nullptr, "A", wxPG_LABEL, 0, 1.0f), two(nullptr, "A", wxPG_LABEL, 0, 2.0f),
        alsoOne(nullptr, "A", wxPG_LABEL, 0, 1.0f), nan(nullptr, "A", wxPG_LABEL, 0, NaN);
    EXPECT_EQ(one.Compare(&two), -1);
    EXPECT_EQ(two.Compare(&one), 1);
    EXPECT_EQ(one.Compare(&alsoOne), 0);
    // Any comparison that involves NaN gives 1, whichever side the NaN is on.
    EXPECT_EQ(one.Compare(&nan), 1);
    EXPECT_EQ(nan.Compare(&one), 1);
}

TEST(FloatProperty, UndoAndAssignmentLeaveTheKindsOwnSettings)
{
    qbPool pool(10);
    qbFloatProperty source(nullptr, "Tilt", "HeadTilt", qbPROP_NO_UNDO, 0.5f);
    qbFloatProperty target(nullptr, "Pan", wxPG_LABEL, 0, 4.0f);
    target.SetPool(&pool);
    // The target's precision is set to 3 before the assignment; the source keeps its default of 6.
    target.m_Precision = 3;
    // Saved before the assignment, so restoring brings back 4.0.
    void* saved = target.CreateUndoValue();
    // Assignment copies value, label, name and flags. It keeps the target's XML name (from the
    // label "Pan"), its pool and its precision.
    target = source;
    EXPECT_EQ(target.GetValue(), 0.5f);
    EXPECT_EQ(target.GetLabel(), "Tilt");
    EXPECT_EQ(target.GetName(), "HeadTilt");
    EXPECT_EQ(target.GetXmlName(), "Pan");
    EXPECT_EQ(target.m_Flags, qbPROP_NO_UNDO);
    EXPECT_EQ(target.GetPool(), &pool);
    EXPECT_EQ(target.m_Precision, 3);
    EXPECT_EQ(source.m_Precision, 6);

    target.m_Changed = false;
    target.RestoreUndoValue(saved);
    EXPECT_EQ(target.GetValue(), 4.0f);
    EXPECT_FALSE(target.m_Changed);
    target.DeleteUndoValue(saved);
}

TEST(BoolProperty, ReadsItsOwnTextsAndNumbersAsTrue)
{
    struct Case
    {
        wxVariant variant;
        bool expected;
    } cases[] = {
        {wxVariant("yes"), true},  {wxVariant("True"), true},  {wxVariant("1"), true},
        {wxVariant("2"), true},    {wxVariant("-1"), true},    {wxVariant(true), true},
        {wxVariant(5L), true},     {wxVariant("no"), false},   {wxVariant("False"), false},
        {wxVariant("0"), false},   {wxVariant("true"), false}, {wxVariant("YES"), false},
        {wxVariant("2x"), false},  {wxVariant(""), false},     {wxVariant(), false},
        {wxVariant(false), false}, {wxVariant(0L), false},
    };
    for (const Case& c : cases)
    {
        // Each property starts opposite to the expected value, so every case is a change and must
        // raise m_Changed.
        qbBoolProperty property(nullptr, "Lamp On", wxPG_LABEL, 0, !c.expected);
        property.m_Changed = false;
        property.SetValueFromVariant(c.variant, 0);
        EXPECT_EQ(property.GetValue(), c.expected) << c.variant.MakeString();
        EXPECT_TRUE(property.m_Changed);
    }
}

// The check-box editor is one of the grid's additional editors, which exist only once
// registered: a row built before any grid exists registers them itself.
TEST(BoolProperty, ARowBuiltBeforeAnyGridHasTheCheckBoxEditor)
{
    qbBoolProperty lamp(nullptr, "Lamp", wxPG_LABEL, 0, true);
    // The row is made without a grid; the check-box editor must exist afterwards all the same.
    std::unique_ptr<wxPGProperty> row(lamp.AddPropertyToPropertyGrid(nullptr));
    ASSERT_NE(wxPGEditor_CheckBox, nullptr);
    EXPECT_EQ(row->GetEditorClass(), wxPGEditor_CheckBox);
}

TEST(BoolProperty, TextsXmlAndNumbers)
{
    for (bool value : {false, true})
    {
        qbBoolProperty property(nullptr, "Lamp On", wxPG_LABEL, 0, value);
        // The stored text is lowercase "yes" or "no", the display text is capitalised, and XML
        // holds "True" or "False".
        EXPECT_EQ(property.GetValueAsString(), value ? "yes" : "no");
        EXPECT_EQ(property.GetDisplayString(), value ? "Yes" : "No");
        EXPECT_EQ(property.GetValueAsInt(), value ? 1 : 0);
        EXPECT_EQ(property.GetValueAsDouble(), value ? 1.0 : 0.0);
        EXPECT_EQ(property.GetVariant().GetBool(), value);

        wxXmlNode element(wxXML_ELEMENT_NODE, "Device");
        property.SaveToXml(&element);
        EXPECT_EQ(element.GetAttribute("Lamp_On"), value ? "True" : "False");
        qbBoolProperty read(nullptr, "Lamp On", wxPG_LABEL, 0, !value);
        EXPECT_EQ(read.LoadValueFromXml(&element), true);
        EXPECT_EQ(read.GetValue(), value);

        // Objects copy values through the text.
        qbBoolProperty copy(nullptr, "Lamp On", wxPG_LABEL, 0, !value);
        copy.SetValueFromVariant(wxVariant(property.GetValueAsString()), 0);
        EXPECT_EQ(copy.GetValue(), value);
    }
}

TEST(BoolProperty, CompareSortsFalseFirst)
{
    qbBoolProperty off(nullptr, "A", wxPG_LABEL, 0, false), on(nullptr, "A", wxPG_LABEL, 0, true);
    // False sorts before true; equal values give 0.
    EXPECT_EQ(off.Compare(&on), -1);
    EXPECT_EQ(on.Compare(&off), 1);
    EXPECT_EQ(on.Compare(&on), 0);
    EXPECT_EQ(off.Compare(&off), 0);
}

TEST(BoolProperty, UndoAndAssignment)
{
    qbBoolProperty property(nullptr, "Lamp", wxPG_LABEL, 0, true);
    void* saved = property.CreateUndoValue();
    property.SetValue(false);
    property.m_Changed = false;
    property.RestoreUndoValue(saved);
    EXPECT_TRUE(property.GetValue());
    EXPECT_FALSE(property.m_Changed);
    property.DeleteUndoValue(saved);

    // Assignment carries over the name and the flags as well as the value.
    qbBoolProperty other(nullptr, "Shutter", "HeadShutter", qbPROP_HIDDEN, false);
    property = other;
    EXPECT_FALSE(property.GetValue());
    EXPECT_EQ(property.GetName(), "HeadShutter");
    EXPECT_EQ(property.m_Flags, qbPROP_HIDDEN);
}

TEST(NumberKinds, ClassInformationCreatesDefaultProperties)
{
    // Naming each class keeps it in a program linked with the static library.
    for (const wxClassInfo* info : {wxCLASSINFO(qbIntProperty), wxCLASSINFO(qbUIntProperty),
                                    wxCLASSINFO(qbFloatProperty), wxCLASSINFO(qbBoolProperty)})
    {
        const wxString name = info->GetClassName();
        // Each class is built by its name alone, through the toolkit's class information.
        std::unique_ptr<wxObject> created(wxCreateDynamicObject(name));
        auto* property = dynamic_cast<qbProperty*>(created.get());
        ASSERT_NE(property, nullptr) << name;
        EXPECT_EQ(property->GetOwner(), nullptr);
        EXPECT_EQ(property->GetName(), "");
        EXPECT_EQ(property->GetValueAsInt(), 0);
        EXPECT_TRUE(property->IsNumeric());
        // The class information names qbObject as the direct base, although the object casts to
        // qbProperty. The base name is compared with a wide literal.
        EXPECT_TRUE(created->GetClassInfo()->IsKindOf(wxCLASSINFO(qbObject)));
        EXPECT_STREQ(created->GetClassInfo()->GetBaseClassName1(), L"qbObject");
    }
}
