// The multi-value kinds without a grid: names and values, texts, conversions, undo copies, ids,
// XML elements of their own, and how objects find and copy them.
#include "AssertCounter.h"
#include "CategoryProperty.h"
#include "ModelTestSupport.h"
#include "MultiFloatProperty.h"
#include "MultiIntProperty.h"

#include <gtest/gtest.h>

#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// Collects every sub-value in index order, so a test can compare whole value lists in one check.
template <class T> std::vector<T> Values(const qbMultiNumberProperty<T>& p)
{
    std::vector<T> values;
    for (int i = 0; i < p.GetChildrenCount(); ++i)
        values.push_back(p.GetValue(i));
    return values;
}

// A mix named Mix with the sub-values R, G and B.
struct Rgb : qbMultiIntProperty
{
    // No owner is given, so no category prefix is added. The sub-values are set by index after
    // construction, overwriting the zeroes.
    Rgb(int r, int g, int b) : qbMultiIntProperty(nullptr, "Mix", wxSplit("R,G,B", ','), 0)
    {
        SetValue(r, 0);
        SetValue(g, 1);
        SetValue(b, 2);
    }
};

// An object with a category and two multi-value properties of it.
class Head : public qbObjectWithProperties
{
public:
    // Properties are added with the category first. That is why mix and position get names
    // prefixed with "Look", as the later tests show. The type name becomes the object's element
    // name when saved.
    Head()
    {
        SetTypeName("Head");
        AddProperty(&look);
        AddProperty(&mix);
        AddProperty(&position);
    }
    qbCategoryProperty look{this, "Look"};
    qbMultiIntProperty mix{this, "Mix", wxSplit("Red level,Green", ','), 0};
    qbMultiFloatProperty position{this, "Pos", wxSplit("X,Y", ','), 0};
};
} // namespace

TEST(MultiProperty, InitGivesNamedZeroesAndItsTexts)
{
    qbMultiIntProperty mix(nullptr, "Mix", wxSplit("R,G,B", ','), qbPROP_DISABLED);
    EXPECT_TRUE(mix.m_IsMulti);
    EXPECT_EQ(mix.GetLabel(), "Mix");
    EXPECT_EQ(mix.GetName(), "Mix");
    EXPECT_EQ(mix.GetElementName(), "Mix");
    EXPECT_EQ(mix.GetFlags(), qbPROP_DISABLED);
    EXPECT_EQ(Values(mix), (std::vector<int>{0, 0, 0}));
    // The value text lists name=value pairs, each followed by a comma, including the last. The
    // composite text uses "name: value " with a trailing space.
    EXPECT_EQ(mix.GetValueAsString(), "R=0,G=0,B=0,");
    EXPECT_EQ(mix.GetMultiValueString(), "R=0,G=0,B=0,");
    EXPECT_EQ(mix.GetDisplayString(), "R=0,G=0,B=0,");
    EXPECT_EQ(mix.GetCompositeText(), "R: 0 G: 0 B: 0 ");
    EXPECT_EQ(mix.GetVariant().GetString(), "R=0,G=0,B=0,");
    EXPECT_EQ(mix.GetVariant().GetType(), "string");
    EXPECT_EQ(mix.GetVariant().GetName(), "");
    EXPECT_FALSE(mix.IsNumeric());
    EXPECT_EQ(mix.GetValueAsInt(), 0);
    EXPECT_EQ(*mix.GetChildNamesPtr(), wxSplit("R,G,B", ','));

    qbMultiFloatProperty position(nullptr, "Pos", wxSplit("X", ','), 0);
    position.SetValue(2.5f, 0);
    // In the value text floats use six decimals; in the composite text, two.
    EXPECT_EQ(position.GetValueAsString(), "X=2.500000,");
    EXPECT_EQ(position.GetCompositeText(), "X: 2.50 ");

    // A second Init starts over with its own names only.
    mix.SetValue(7, 0);
    // Calling Init again drops the old names and values. The new sub-values start at zero, and the
    // element name follows the new label.
    mix.Init(nullptr, "Other", wxSplit("P,Q", ','), 0);
    EXPECT_EQ(mix.GetChildNames(), wxSplit("P,Q", ','));
    EXPECT_EQ(Values(mix), (std::vector<int>{0, 0}));
    EXPECT_EQ(mix.GetElementName(), "Other");
    position.Init(nullptr, "Pos", wxSplit("Y,Z", ','), 0);
    EXPECT_EQ(Values(position), (std::vector<float>{0.0f, 0.0f}));
    EXPECT_EQ(position.GetValueAsString(), "Y=0.000000,Z=0.000000,");

    // Init may be handed the property's own names.
    mix.Init(nullptr, "Other", mix.m_ChildNames, 0);
    EXPECT_EQ(mix.GetChildNames(), wxSplit("P,Q", ','));
}

TEST(MultiProperty, DefaultPropertiesAreEmptyAndMadeByName)
{
    // Both concrete kinds can be made by class name. The shared base class is not registered, as
    // the final check shows.
    for (const char* kind : {"qbMultiIntProperty", "qbMultiFloatProperty"})
    {
        std::unique_ptr<wxObject> made(wxCreateDynamicObject(kind));
        auto* property = dynamic_cast<qbMultiProperty*>(made.get());
        ASSERT_NE(property, nullptr) << kind;
        EXPECT_TRUE(property->IsKindOf(wxCLASSINFO(qbObject)));
        EXPECT_EQ(property->GetName(), "");
        EXPECT_EQ(property->GetLabel(), "");
        EXPECT_EQ(property->GetChildrenCount(), 0);
        EXPECT_EQ(property->GetValueAsString(), "");
        // With no sub-values, loading from a null element succeeds because nothing can be missing.
        EXPECT_TRUE(property->LoadValueFromXml(nullptr)) << "no sub-values: nothing to miss";
    }
    EXPECT_EQ(wxClassInfo::FindClass("qbMultiProperty"), nullptr);
}

TEST(MultiProperty, SetNamesKeepsValuesByPlace)
{
    // SetNames keeps values by position. Shrinking drops the trailing values, and growing adds
    // zeroes at the end.
    Rgb shrunk(1, 2, 3);
    shrunk.SetNames(wxSplit("X,Y", ','));
    EXPECT_EQ(shrunk.GetValueAsString(), "X=1,Y=2,");

    Rgb grown(1, 2, 3);
    grown.SetNames(wxSplit("P,Q,S,T", ','));
    EXPECT_EQ(grown.GetValueAsString(), "P=1,Q=2,S=3,T=0,");

    grown.SetNames(grown.m_ChildNames);
    EXPECT_EQ(grown.GetValueAsString(), "P=1,Q=2,S=3,T=0,") << "its own names change nothing";

    // An index outside the current name list is ignored.
    grown.SetChildName("U", 3);
    grown.SetChildName("ignored", 4);
    grown.SetChildName("ignored", -1);
    EXPECT_EQ(grown.GetChildNames(), wxSplit("P,Q,S,U", ','));
}

TEST(MultiProperty, ValuesRaiseTheChangedFlagOnlyWhenTheyDiffer)
{
    Rgb mix(1, 2, 3);
    mix.m_Changed = false;
    mix.SetValue(2, 1);
    EXPECT_FALSE(mix.m_Changed);
    mix.SetValue(5, 1);
    EXPECT_TRUE(mix.m_Changed);

    qbMultiFloatProperty position(nullptr, "Pos", wxSplit("X", ','), 0);
    // NaN never equals itself, so setting NaN over NaN still counts as a change.
    position.SetValue(std::nanf(""), 0);
    position.m_Changed = false;
    position.SetValue(std::nanf(""), 0);
    EXPECT_TRUE(position.m_Changed) << "a NaN differs from everything";

    // Beyond the sub-values: the assertion, and nothing read or written.
    qbtest::AssertCounter asserts;
    mix.SetValue(9, 3);
    position.SetValue(1.0f, 1);
    EXPECT_EQ(mix.GetValue(3), 0);
    EXPECT_EQ(position.GetValue(7), 0.0f);
    EXPECT_EQ(asserts.Asserts(), 4);
    EXPECT_EQ(mix.GetValueAsString(), "R=1,G=5,B=3,");
}

TEST(MultiProperty, VariantsAreReadAsNumbers)
{
    struct Case
    {
        wxVariant variant;
        int integer;
        float floating;
    };
    const double huge = 1e20;
    // Integer reads truncate toward zero and clamp to the int range. Texts are read from their
    // leading number, so "12abc" gives 12 and " -3.5e1x" gives -35. Texts that do not read as a
    // number give 0, including "nan", and so does a null variant.
    const Case cases[] = {
        {wxVariant(2.7), 2, 2.7f},
        {wxVariant(-2.7), -2, -2.7f},
        {wxVariant(5L), 5, 5.0f},
        {wxVariant(true), 1, 1.0f},
        {wxVariant("12abc"), 12, 12.0f},
        {wxVariant(" -3.5e1x"), -35, -35.0f},
        {wxVariant(".5"), 0, 0.5f},
        {wxVariant("abc"), 0, 0.0f},
        {wxVariant(""), 0, 0.0f},
        {wxVariant("nan"), 0, 0.0f},
        {wxVariant(huge), std::numeric_limits<int>::max(), 1e20f},
        {wxVariant(-huge), std::numeric_limits<int>::min(), -1e20f},
        {wxVariant(), 0, 0.0f},
    };
    for (const Case& c : cases)
    {
        Rgb mix(9, 9, 9);
        mix.SetValueFromVariant(c.variant, 1);
        EXPECT_EQ(mix.GetValue(1), c.integer) << c.variant.MakeString();
        qbMultiFloatProperty position(nullptr, "Pos", wxSplit("X,Y", ','), 0);
        position.SetValueFromVariant(c.variant, 1);
        EXPECT_FLOAT_EQ(position.GetValue(1), c.floating) << c.variant.MakeString();
    }

    // Beyond the float range, the floating-point kind holds the number to its largest finite one.
    for (const double number : {1e39, -1e300})
    {
        qbMultiFloatProperty position(nullptr, "Pos", wxSplit("X,Y", ','), 0);
        position.SetValueFromVariant(wxVariant(number), 0);
        // Values beyond the float range are held at the largest finite float with the number's
        // sign, not at infinity.
        EXPECT_EQ(position.GetValue(0), std::copysign(std::numeric_limits<float>::max(), number)) << number;
    }

    // The flag compares the number before the cut; an index outside changes nothing.
    Rgb mix(2, 0, 0);
    mix.m_Changed = false;
    // The flag compares 2.5 with the stored 2 before truncation. So it rises even though the
    // stored value stays 2.
    mix.SetValueFromVariant(wxVariant(2.5), 0);
    EXPECT_TRUE(mix.m_Changed);
    EXPECT_EQ(mix.GetValue(0), 2);
    mix.m_Changed = false;
    // Indexes -1 and 3 are both out of range, so nothing is stored and the flag stays down.
    mix.SetValueFromVariant(wxVariant(7L), -1);
    mix.SetValueFromVariant(wxVariant(7L), 3);
    EXPECT_FALSE(mix.m_Changed);
    EXPECT_EQ(mix.GetValueAsString(), "R=2,G=0,B=0,");
}

TEST(MultiProperty, UndoCopiesHoldEveryValue)
{
    Rgb mix(1, 2, 3);
    // The copy holds every sub-value at the moment it was made. Restoring it does not raise
    // m_Changed.
    void* copy = mix.CreateUndoValue();
    mix.SetValue(7, 0);
    mix.SetValue(8, 2);
    mix.m_Changed = false;
    mix.RestoreUndoValue(copy);
    EXPECT_EQ(Values(mix), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(mix.m_Changed);

    // A copy made before more names came restores only what it holds.
    mix.SetNames(wxSplit("R,G,B,W", ','));
    mix.SetValue(4, 3);
    // The three-value copy rewrites only the first three values, so the added W keeps 4.
    mix.RestoreUndoValue(copy);
    EXPECT_EQ(Values(mix), (std::vector<int>{1, 2, 3, 4}));
    mix.DeleteUndoValue(copy);
    // Restoring from a null copy does nothing.
    mix.RestoreUndoValue(nullptr);

    qbMultiFloatProperty position(nullptr, "Pos", wxSplit("X", ','), 0);
    position.SetValue(2.5f, 0);
    void* floats = position.CreateUndoValue();
    position.SetValue(-1.0f, 0);
    position.RestoreUndoValue(floats);
    EXPECT_EQ(position.GetValue(0), 2.5f);
    position.DeleteUndoValue(floats);
}

TEST(MultiProperty, NameMatchesOnlyWithAChildName)
{
    qbMultiIntProperty mix(nullptr, "TopMix", wxSplit("R,G", ','), 0);
    const struct
    {
        const char* text;
        bool matches;
    } cases[] = {{"TopMix.R", true}, {"TopMix.G", true}, {"TopMix", false}, {"TopMix.r", false},
                 {"Mix.R", false},   {"TopMix.R.x", false}, {"TopMix.", false}, {"TopMixR", false}};
    for (const auto& c : cases)
        EXPECT_EQ(mix.MatchesChildName(c.text), c.matches) << c.text;

    // The name counts, not the label.
    mix.SetName("LookTopMix");
    // After renaming, only the new property name forms a match; the label no longer does.
    EXPECT_FALSE(mix.MatchesChildName("TopMix.R"));
    EXPECT_TRUE(mix.MatchesChildName("LookTopMix.R"));
}

TEST(MultiProperty, IdsAndTheirIndexes)
{
    Rgb mix(0, 0, 0);
    // An arbitrary sub-index, so the lookups below can show when GetIndexOfId returns it.
    mix.m_SubIndex = 9;
    // HasSeveralIds becomes true only once two ids have been added.
    EXPECT_FALSE(mix.HasSeveralIds());
    EXPECT_FALSE(mix.HasId(-1)) << "the id list decides, not m_Id";
    // AddId pairs an id with a sub-value index; GetIndexOfId looks up that pairing.
    mix.AddId(10, 1);
    EXPECT_FALSE(mix.HasSeveralIds());
    mix.AddId(20, 0);
    EXPECT_TRUE(mix.HasSeveralIds());
    EXPECT_TRUE(mix.HasId(20));
    EXPECT_FALSE(mix.HasId(30));

    EXPECT_EQ(mix.GetIndexOfId(20), 0);
    EXPECT_EQ(mix.GetIndexOfId(10), 1);
    EXPECT_EQ(mix.GetIndexOfId(30), 0);
    EXPECT_EQ(mix.GetIndexOfId(0), 9);

    wxArrayInt ids;
    ids.Add(10);
    ids.Add(20);
    wxArrayInt indexes;
    indexes.Add(5);
    indexes.Add(6);
    // SetIds replaces both arrays at once.
    mix.SetIds(ids, indexes);
    EXPECT_EQ(mix.GetIndexOfId(10), -1);

    // An array given as its own source stays as it was.
    mix.SetIds(mix.m_Ids, mix.m_Indexes);
    EXPECT_EQ(mix.m_Ids, ids);
    EXPECT_EQ(mix.m_Indexes, indexes);
}

TEST(MultiProperty, WritesAndReadsAnElementOfItsOwn)
{
    Head written;
    written.mix.SetValue(1, 0);
    written.mix.SetValue(2, 1);
    written.position.SetValue(2.5f, 0);
    written.position.SetValue(-0.25f, 1);

    wxXmlDocument document;
    document.SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, "Rig"));
    // Saving nests an element for the object's type name, then one for the category, then one per
    // multi-value property. Child names become attributes, with spaces turned into underscores.
    written.SaveToXml(document.GetRoot());
    wxStringOutputStream out;
    document.Save(out, wxXML_NO_INDENTATION);
    // Each element goes in front of what its category element already holds.
    EXPECT_NE(out.GetString().Find("<Head><Look><Pos X=\"2.500000\" Y=\"-0.250000\"/>"
                                   "<Mix Red_level=\"1\" Green=\"2\"/></Look></Head>"),
              wxNOT_FOUND)
        << out.GetString();

    wxXmlDocument reread;
    wxStringInputStream in(out.GetString());
    ASSERT_TRUE(reread.Load(in));
    Head read;
    // Reading starts from the root's first child, which is the saved Head element.
    read.LoadFromXml(reread.GetRoot()->GetChildren());
    EXPECT_EQ(read.mix.GetValueAsString(), "Red level=1,Green=2,");
    EXPECT_EQ(read.position.GetValueAsString(), "X=2.500000,Y=-0.250000,");

    // Each finds its own element, whichever was written last.
    wxXmlNode look(wxXML_ELEMENT_NODE, "Look");
    read.mix.SetValue(5, 0);
    read.mix.SaveToXml(&look);
    read.position.SaveToXml(&look);
    Head other;
    EXPECT_TRUE(other.mix.LoadValueFromXml(&look));
    EXPECT_TRUE(other.position.LoadValueFromXml(&look));
    EXPECT_EQ(other.mix.GetValueAsString(), "Red level=5,Green=2,");
    EXPECT_EQ(other.position.GetValueAsString(), "X=2.500000,Y=-0.250000,");
}

TEST(MultiProperty, ReadingAnElementWithMissingParts)
{
    wxXmlNode category(wxXML_ELEMENT_NODE, "Look");
    auto* mixElement = new wxXmlNode(&category, wxXML_ELEMENT_NODE, "Mix");
    mixElement->AddAttribute("R", "4");
    mixElement->AddAttribute("G", "");

    Rgb mix(1, 2, 3);
    // R reads 4 and the empty G becomes 0, making the call fail. B is absent, so it keeps 3.
    EXPECT_FALSE(mix.LoadValueFromXml(&category)) << "an empty attribute is a failure";
    EXPECT_EQ(Values(mix), (std::vector<int>{4, 0, 3})) << "an absent one leaves its value";

    mixElement->DeleteAttribute("G");
    EXPECT_TRUE(mix.LoadValueFromXml(&category));

    qbMultiIntProperty elsewhere(nullptr, "Other", wxSplit("R", ','), 0);
    elsewhere.SetValue(6, 0);
    // There is no element named Other, so loading fails and the value is left as it was. A null
    // element also fails when there are sub-values, unlike a property with none.
    EXPECT_FALSE(elsewhere.LoadValueFromXml(&category));
    EXPECT_FALSE(elsewhere.LoadValueFromXml(nullptr));
    EXPECT_EQ(elsewhere.GetValue(0), 6);
}

TEST(MultiProperty, AwkwardElementAndChildNamesSurviveASavedDocument)
{
    struct Case
    {
        const char* element;
        const char* child;
        const char* written;
    };
    // A space becomes an underscore, while "%" and a leading digit are written as _x…_ escape
    // sequences. The "&" is dropped. Reading back with the same names must still find the value.
    const Case cases[] = {
        {"Top Mix", "R", "<Top_Mix R=\"3\"/>"},
        {"Mix (%)", "Level %", "<Mix__x0025_ Level__x0025_=\"3\"/>"},
        {"2nd", "R&B", "<_x0032_nd RB=\"3\"/>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.element);
        qbMultiIntProperty written(nullptr, c.element, wxSplit(c.child, ','), 0);
        written.SetValue(3, 0);
        wxXmlDocument document;
        document.SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, "Look"));
        written.SaveToXml(document.GetRoot());
        wxStringOutputStream out;
        document.Save(out, wxXML_NO_INDENTATION);
        EXPECT_NE(out.GetString().Find(c.written), wxNOT_FOUND) << out.GetString();

        wxXmlDocument reread;
        wxStringInputStream in(out.GetString());
        ASSERT_TRUE(reread.Load(in));
        qbMultiIntProperty read(nullptr, c.element, wxSplit(c.child, ','), 0);
        EXPECT_TRUE(read.LoadValueFromXml(reread.GetRoot()));
        EXPECT_EQ(read.GetValue(0), 3);
    }
}

TEST(MultiProperty, ObjectsFindCompareAndCopyThem)
{
    Head first;
    Head second;
    EXPECT_EQ(first.mix.GetName(), "LookMix");
    // A "property.child" name finds the multi-value property only when the child name exists in
    // it. GetPropertyValue returns the whole value text.
    EXPECT_EQ(first.FindProperty("LookMix.Green"), &first.mix);
    EXPECT_EQ(first.FindProperty("LookPos.Y"), &first.position);
    EXPECT_EQ(first.FindProperty("LookMix.Y"), nullptr);
    EXPECT_EQ(first.GetPropertyValue("LookMix.Green"), "Red level=0,Green=0,");

    EXPECT_EQ(first.mix.Compare(&second.mix), 0);
    second.mix.SetValue(1, 1);
    // Sub-values are compared in order, and the first difference decides the result. A property of
    // another kind compares as equal.
    EXPECT_EQ(first.mix.Compare(&second.mix), -1);
    EXPECT_EQ(second.mix.Compare(&first.mix), 1);
    second.position.SetValue(-1.0f, 0);
    EXPECT_EQ(first.position.Compare(&second.position), 1);
    EXPECT_EQ(first.mix.Compare(&second.position), 0) << "another kind compares equal";

    second.mix.m_Flags = qbPROP_DISABLED;
    first.mix.m_Changed = false;
    // Copying values from another object also copies the flags and raises m_Changed.
    first.CopyValuesFrom(&second);
    EXPECT_EQ(first.mix.GetValueAsString(), "Red level=0,Green=1,");
    EXPECT_EQ(first.position.GetValueAsString(), "X=-1.000000,Y=0.000000,");
    EXPECT_EQ(first.mix.m_Flags, qbPROP_DISABLED);
    EXPECT_TRUE(first.mix.m_Changed);

    // Sub-values are copied by name; names the other lacks keep their values.
    qbMultiIntProperty renamed(nullptr, "Mix", wxSplit("Green,Blue", ','), 0);
    renamed.SetValue(5, 0);
    renamed.SetValue(6, 1);
    // The copy matches sub-values by name: Green takes 5, Blue has no match here and Red level
    // keeps its value. Copying from another kind changes nothing.
    first.mix.CopyFrom(&renamed);
    EXPECT_EQ(first.mix.GetValueAsString(), "Red level=0,Green=5,");
    first.mix.CopyFrom(&first.position);
    EXPECT_EQ(first.mix.GetValueAsString(), "Red level=0,Green=5,");
}
