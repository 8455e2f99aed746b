// The IPv4 address kind: parsing dotted texts into packed numbers, the length limit, variants,
// XML, undo, ordering and assignment.
#include "IpAddressProperty.h"

#include "ModelTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <wx/xml/xml.h>

namespace
{
// Packs four parts into one number with a in the top byte and d in the lowest. For example,
// Address(10, 0, 0, 1) is 10 << 24 | 1. A part above 255 would spill into the next byte, but every
// call here passes 0 to 255.
constexpr std::uint32_t Address(unsigned a, unsigned b, unsigned c, unsigned d)
{
    return a << 24 | b << 16 | c << 8 | d;
}
} // namespace

// Each case gives a text, the packed number the property should hold and the valid flag. Invalid
// texts hold 0. "1.2.3.4.5" is read from the right: 3, 4 and 5 fill the low bytes and the leftover
// "1.2" reads as 1. Texts that are not numbers, or that have gaps, still count as valid.
TEST(IpAddressProperty, ParsesThePartsFromTheRight)
{
    struct Case
    {
        const char* text;
        std::uint32_t value;
        bool valid;
    } cases[] = {
        {"192.168.1.2", Address(192, 168, 1, 2), true},
        {"10.0.0.1", Address(10, 0, 0, 1), true},
        {"192.168.1.256", 0, false},
        {"256.1.1.1", 0, false},
        {"1.2.3", 0, false},
        {"", 0, false},
        {"a.b.c.d", 0, true},                      // parts that are no numbers read 0
        {"1.2.3.4.5", Address(1, 3, 4, 5), true},  // the first part "1.2" reads 1
        {"-1.0.0.1", Address(255, 0, 0, 1), true}, // a negative part wraps
        {"1..2.3", Address(1, 0, 2, 3), true},
        {" 7.8.9.10", Address(7, 8, 9, 10), true},
        {"99999999999999999999.1.1.1", 0, false}, // an overlong part is above 255
        {"1.2.3.4x", Address(1, 2, 3, 4), true},
    };
    for (const Case& c : cases)
    {
        // A fresh property for each case, so no value or flag carries over from an earlier case.
        qbIpAddressProperty property(nullptr, "Address", wxPG_LABEL, 0, c.text);
        EXPECT_EQ(property.GetValue(), c.value) << c.text;
        EXPECT_EQ(property.IsValid(), c.valid) << c.text;
        // The text is kept exactly as given, even when it fails to parse, so what was typed
        // survives.
        EXPECT_EQ(property.GetText(), c.text) << "the text stays as entered";
    }
}

TEST(IpAddressProperty, GivesItsValueAsTextSignedNumberAndVariant)
{
    qbIpAddressProperty property(nullptr, "Address", wxPG_LABEL, 0, "192.168.1.2");
    EXPECT_EQ(property.GetValueAsString(), "192.168.1.2");
    EXPECT_EQ(property.GetDisplayString(), "192.168.1.2");
    EXPECT_EQ(property.GetVariant().GetString(), "192.168.1.2");
    EXPECT_EQ(property.GetValueAsInt(), static_cast<int>(Address(192, 168, 1, 2)));
    EXPECT_LT(property.GetValueAsInt(), 0);
    // The kind reports itself as not numeric, and its double value is 0 rather than the address.
    EXPECT_FALSE(property.IsNumeric());
    EXPECT_EQ(property.GetValueAsDouble(), 0.0);

    qbIpAddressProperty lower(nullptr, "Address", wxPG_LABEL, 0, "10.0.0.1");
    EXPECT_EQ(lower.Compare(&property), -1) << "unsigned, although the other's int is negative";
    EXPECT_EQ(property.Compare(&lower), 1);
    // Setting text reparses it, so two equal addresses compare as 0.
    lower.SetValue("192.168.1.2");
    EXPECT_EQ(lower.Compare(&property), 0);
}

TEST(IpAddressProperty, NumberMakesTheDottedTextAndLeavesTheValidFlag)
{
    qbIpAddressProperty property(nullptr, "Address", wxPG_LABEL, 0, "nonsense");
    // The flag is cleared first, so the later check shows that SetValue raised it.
    property.m_Changed = false;
    // A number rewrites the text as dotted decimal. The invalid flag left by "nonsense" stays as
    // it was.
    property.SetValue(Address(10, 0, 0, 1));
    EXPECT_EQ(property.GetText(), "10.0.0.1");
    EXPECT_FALSE(property.IsValid());
    EXPECT_TRUE(property.m_Changed);
    EXPECT_EQ(qbIpAddressProperty::FormatAddress(0xFFFFFFFF), "255.255.255.255");

    // A numeric variant is the same: its low 32 bits.
    property.SetValueFromVariant(wxVariant(static_cast<long>(Address(192, 168, 0, 9))), 0);
    EXPECT_EQ(property.GetText(), "192.168.0.9");
    property.m_Changed = false;
    // -1L has all of its low 32 bits set, so it gives 255.255.255.255. The flag rises because the
    // text differs from 192.168.0.9.
    property.SetValueFromVariant(wxVariant(-1L), 0);
    EXPECT_EQ(property.GetText(), "255.255.255.255");
    EXPECT_TRUE(property.m_Changed);
    property.m_Changed = false;
    // A null variant leaves both the text and the flag untouched.
    property.SetValueFromVariant(wxVariant(), 0);
    EXPECT_EQ(property.GetText(), "255.255.255.255") << "a null variant holds nothing";
    EXPECT_FALSE(property.m_Changed);
}

TEST(IpAddressProperty, TextsAreCutToTheLimitBeforeOrAfterParsing)
{
    // SetValue cuts first, then parses.
    qbIpAddressProperty property(nullptr, "Address", wxPG_LABEL, 0);
    EXPECT_EQ(property.GetMaxLength(), 15);
    property.SetValue("192.168.100.100.5");
    EXPECT_EQ(property.GetText(), "192.168.100.100");
    EXPECT_EQ(property.GetValue(), Address(192, 168, 100, 100));

    // A text variant is parsed whole, then cut.
    property.SetValueFromVariant(wxVariant("192.168.100.100.5"), 0);
    EXPECT_EQ(property.GetText(), "192.168.100.100");
    EXPECT_EQ(property.GetValue(), Address(192, 100, 100, 5));
    EXPECT_TRUE(property.IsValid());

    // A shorter limit cuts the text without parsing it again.
    property.SetValue("192.168.1.2");
    property.SetMaxLength(9);
    EXPECT_EQ(property.GetText(), "192.168.1");
    EXPECT_EQ(property.GetValue(), Address(192, 168, 1, 2));

    // Construction keeps a long text uncut.
    qbIpAddressProperty built(nullptr, "Address", wxPG_LABEL, 0, "192.168.100.100.5");
    EXPECT_EQ(built.GetText(), "192.168.100.100.5");
}

TEST(IpAddressProperty, ChangedFlagFollowsTheText)
{
    qbIpAddressProperty property(nullptr, "Address", wxPG_LABEL, 0, "10.0.0.1");
    property.m_Changed = false;
    property.SetValue("10.0.0.1");
    property.SetValueFromVariant(wxVariant("10.0.0.1"), 0);
    EXPECT_FALSE(property.m_Changed);
    property.SetValueFromVariant(wxVariant("10.0.0.01"), 0);
    EXPECT_TRUE(property.m_Changed) << "another text for the same address";
}

TEST(IpAddressProperty, XmlRoundTripAndUndo)
{
    qbIpAddressProperty written(nullptr, "Console IP", wxPG_LABEL, 0, "192.168.1.2");
    wxXmlNode element(wxXML_ELEMENT_NODE, "Device");
    // The attribute name comes from the label with the space replaced by an underscore.
    written.SaveToXml(&element);
    EXPECT_EQ(element.GetAttribute("Console_IP"), "192.168.1.2");

    qbIpAddressProperty read(nullptr, "Console IP", wxPG_LABEL, 0);
    EXPECT_TRUE(read.LoadValueFromXml(&element));
    EXPECT_EQ(read.GetText(), "192.168.1.2");
    EXPECT_EQ(read.GetValue(), Address(192, 168, 1, 2));
    EXPECT_TRUE(read.IsValid());

    // The undo value is an opaque copy of text and value. Restoring it brings both back without
    // raising m_Changed. DeleteUndoValue frees the copy and also accepts nullptr.
    void* saved = read.CreateUndoValue();
    read.SetValue(Address(10, 0, 0, 1));
    read.m_Changed = false;
    read.RestoreUndoValue(saved);
    EXPECT_EQ(read.GetText(), "192.168.1.2");
    EXPECT_EQ(read.GetValue(), Address(192, 168, 1, 2));
    EXPECT_FALSE(read.m_Changed);
    read.DeleteUndoValue(saved);
    read.DeleteUndoValue(nullptr);
}

TEST(IpAddressProperty, AssignmentCopiesTextAndNamingButNotTheLimit)
{
    qbIpAddressProperty source(nullptr, "Console", "HeadConsole", qbPROP_DISABLED, "1.2.3.4");
    qbIpAddressProperty target(nullptr, "Node", wxPG_LABEL, 0, "nonsense");
    target.SetMaxLength(3);
    // Assignment copies text, value, validity, label, name and flags. The target keeps its own XML
    // name and its limit of 3, and the copied seven-character text is not cut to that limit.
    target = source;
    EXPECT_EQ(target.GetText(), "1.2.3.4");
    EXPECT_EQ(target.GetValue(), Address(1, 2, 3, 4));
    EXPECT_TRUE(target.IsValid());
    EXPECT_EQ(target.GetLabel(), "Console");
    EXPECT_EQ(target.GetName(), "HeadConsole");
    EXPECT_EQ(target.GetXmlName(), "Node");
    EXPECT_EQ(target.m_Flags, qbPROP_DISABLED);
    EXPECT_EQ(target.GetMaxLength(), 3);

    // The kind is registered for creation by class name. A default-made one has empty text, the
    // limit of 15 and is invalid.
    std::unique_ptr<wxObject> made(wxCreateDynamicObject("qbIpAddressProperty"));
    auto* created = dynamic_cast<qbIpAddressProperty*>(made.get());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetText(), "");
    EXPECT_EQ(created->GetMaxLength(), 15);
    EXPECT_FALSE(created->IsValid());
}
