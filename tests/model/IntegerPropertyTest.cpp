// The signed and unsigned integer kinds: the range rule, unique values in a pool, texts, XML,
// variants, ordering and undo.
#include "IntProperty.h"
#include "ModelTestSupport.h"
#include "Pool.h"
#include "StringProperty.h"
#include "UIntProperty.h"

#include <gtest/gtest.h>

#include <wx/xml/xml.h>

#include <memory>
#include <vector>

namespace
{
// An object with one integer and one unsigned property, both named "Channel" in their own
// objects, so that either kind can be searched for in a pool.
class Fixture : public qbObjectWithProperties
{
public:
    Fixture(int channel, bool unsignedKind)
    {
        if (unsignedKind)
            AddProperty(&unsignedChannel);
        else
            AddProperty(&signedChannel);
        signedChannel.Init(this, "Channel", wxPG_LABEL, 0, channel);
        unsignedChannel.Init(this, "Channel", wxPG_LABEL, 0, static_cast<std::uint32_t>(channel));
    }
    qbIntProperty signedChannel;
    qbUIntProperty unsignedChannel;
};

// A pool of fixtures holding the given values, and one more fixture that is not in it.
struct PoolOf
{
    PoolOf(std::vector<int> values, bool unsignedKind) : pool(1000), own(0, unsignedKind)
    {
        for (int value : values)
        {
            others.push_back(std::make_unique<Fixture>(value, unsignedKind));
            pool.Add(others.back().get(), false, false);
        }
        pool.Add(&own, false, false);
        own.signedChannel.SetPool(&pool);
        own.unsignedChannel.SetPool(&pool);
    }
    qbPool pool;
    std::vector<std::unique_ptr<Fixture>> others;
    Fixture own;
};

// Remembers the condition of the last toolkit assertion instead of failing the test.
class AssertCatcher
{
public:
    AssertCatcher() : m_Previous(wxSetAssertHandler(Catch)) { s_Condition.clear(); }
    ~AssertCatcher() { wxSetAssertHandler(m_Previous); }
    static wxString Condition() { return s_Condition; }

private:
    static void Catch(const wxString&, int, const wxString& function, const wxString& condition,
                      const wxString&)
    {
        s_Condition = function + ":" + condition;
    }
    static inline wxString s_Condition;
    wxAssertHandler_t m_Previous;
};
} // namespace

TEST(IntProperty, RangeRuleWrapsAtTheEndsInTheDirectionOfTheMove)
{
    struct Case
    {
        int min, max, from, to, expected;
    } cases[] = {
        {1, 10, 10, 11, 1},  // past the top while rising: the bottom
        {1, 10, 1, 0, 10},   // below the bottom while falling: the top
        {1, 10, 20, 15, 15}, // falling back toward the range stays as it came
        {1, 10, 5, 5, 5},    {1, 10, 5, 10, 10}, {1, 10, 0, 0, 0}, // staying below the range is neither move
        {1, 10, 11, 11, 1},                                        // staying above it counts as rising
        {5, 1, 3, 3, 5}, // an inverted range is stored as given and applied as written
    };
    for (const Case& c : cases)
    {
        qbIntProperty property(nullptr, "Dimmer", wxPG_LABEL, 0, c.from);
        property.SetRange(c.min, c.max);
        EXPECT_EQ(property.GetValue(), c.from) << "SetRange moves nothing";
        property.SetValue(c.to);
        EXPECT_EQ(property.GetValue(), c.expected) << c.min << ".." << c.max << " " << c.from << "->" << c.to;
    }
}

TEST(IntProperty, ChangedFlagFollowsTheStoredResult)
{
    qbIntProperty property(nullptr, "Dimmer", wxPG_LABEL, 0, 4);
    property.m_Changed = false;
    property.SetValue(4);
    EXPECT_FALSE(property.m_Changed);
    property.SetValue(5);
    EXPECT_TRUE(property.m_Changed);

    // A value that the range turns back into the stored one is no change.
    property.SetRange(1, 5);
    property.SetValue(1);
    property.m_Changed = false;
    property.SetRange(1, 1);
    property.SetValue(2);
    EXPECT_EQ(property.GetValue(), 1);
    EXPECT_FALSE(property.m_Changed);
}

TEST(IntProperty, UniqueValueStepsPastTheValuesOfTheOtherObjects)
{
    for (bool unsignedKind : {false, true})
    {
        PoolOf setup({3, 4}, unsignedKind);
        qbIntProperty& signedOwn = setup.own.signedChannel;
        qbUIntProperty& unsignedOwn = setup.own.unsignedChannel;
        auto set = [&](int from, int to)
        {
            signedOwn.m_Flags = unsignedOwn.m_Flags = qbPROP_UNIQUE;
            signedOwn.RestoreUndoValue(&from);
            std::uint32_t unsignedFrom = from;
            unsignedOwn.RestoreUndoValue(&unsignedFrom);
            if (unsignedKind)
            {
                unsignedOwn.SetValue(to);
                return static_cast<int>(unsignedOwn.GetValue());
            }
            signedOwn.SetValue(to);
            return signedOwn.GetValue();
        };
        EXPECT_EQ(set(1, 3), 5) << "rising past 3 and 4";
        EXPECT_EQ(set(7, 4), 2) << "falling past 4 and 3";
        EXPECT_EQ(set(5, 4), 2) << "the object's own value does not count";
        EXPECT_EQ(set(1, 6), 6);
    }
}

TEST(IntProperty, UniqueSearchGivesUpAfterTheWidthOfTheRange)
{
    PoolOf setup({1, 2, 3}, false);
    qbIntProperty& own = setup.own.signedChannel;
    own.SetRange(1, 3);
    own.m_Flags = qbPROP_UNIQUE;
    own.SetValue(1);
    EXPECT_EQ(own.GetValue(), 3) << "two steps, then the value reached although it is taken";

    // The others are read by their leading number, whatever their kind.
    qbObjectWithProperties stranger;
    qbStringProperty text(&stranger, "Channel", wxPG_LABEL, 0, "7 (spare)");
    stranger.AddProperty(&text);
    setup.pool.Add(&stranger, false, false);
    own.SetRange(0, 100);
    own.SetValue(7);
    EXPECT_EQ(own.GetValue(), 8);

    // The direction is that of the typed value, before the range wraps it: 11 rises past 10
    // to 1, which is taken, and the search goes on rising.
    own.SetRange(1, 10);
    int ten = 10;
    own.RestoreUndoValue(&ten);
    own.SetValue(11);
    EXPECT_EQ(own.GetValue(), 4);
}

TEST(UIntProperty, UniqueStepWrapsAtTheEndsOfTheRange)
{
    PoolOf setup({0, 100}, true);
    qbUIntProperty& own = setup.own.unsignedChannel;
    own.SetRange(0, 100);
    EXPECT_EQ(own.UniqueCheck(0, false), 99u) << "0 taken, falling: wraps to 100, taken too";
    EXPECT_EQ(own.UniqueCheck(100, true), 1u);

    PoolOf lonely({0}, true);
    lonely.own.unsignedChannel.SetRange(0, 100);
    EXPECT_EQ(lonely.own.unsignedChannel.UniqueCheck(0, false), 100u);

    // The full range of the unsigned kind steps across 2^32 - 1 without overflow.
    PoolOf top({-1}, true);
    EXPECT_EQ(top.own.unsignedChannel.UniqueCheck(4294967295u, true), 0u);
    EXPECT_EQ(top.own.unsignedChannel.UniqueCheck(0, true), 0u);
}

TEST(IntProperty, UniqueWithoutAPoolIsAFailedPreconditionAndKeepsTheRangedValue)
{
    qbIntProperty property(nullptr, "Dimmer", wxPG_LABEL, qbPROP_UNIQUE, 10);
    property.SetRange(1, 10);
    AssertCatcher asserts;
    property.SetValue(11);
    EXPECT_EQ(AssertCatcher::Condition(), "UniqueCheck:m_Pool");
    EXPECT_EQ(property.GetValue(), 1);
}

TEST(UIntProperty, LargeValuesReadNegativeAsTextAndComeBackFromIt)
{
    qbUIntProperty property(nullptr, "Serial", wxPG_LABEL, 0, 4294967295u);
    EXPECT_EQ(property.GetValueAsString(), "-1");
    EXPECT_EQ(property.GetValueAsInt(), -1);
    EXPECT_EQ(property.GetValueAsDouble(), 4294967295.0);
    EXPECT_EQ(property.GetVariant().GetLong(), 4294967295L);

    property.SetValue(2147483648u);
    wxXmlNode element(wxXML_ELEMENT_NODE, "Device");
    property.SaveToXml(&element);
    EXPECT_EQ(element.GetAttribute("Serial"), "-2147483648");

    qbUIntProperty read(nullptr, "Serial", wxPG_LABEL, 0);
    EXPECT_TRUE(read.LoadValueFromXml(&element));
    EXPECT_EQ(read.GetValue(), 2147483648u);
}

TEST(IntProperty, VariantsAndTextsBecomeValues)
{
    struct Case
    {
        wxVariant variant;
        int expected;
    } cases[] = {
        {wxVariant("12"), 12},
        {wxVariant("-12"), -12},
        {wxVariant(" 7"), 7},
        {wxVariant("12abc"), 0}, // only a whole text counts
        {wxVariant(""), 0},
        {wxVariant(), 0},
        {wxVariant(42L), 42},
        {wxVariant(true), 1},
        {wxVariant(2.9), 2},
        {wxVariant(1e30), 0},         // no long holds it
        {wxVariant("4294967297"), 1}, // its low 32 bits
        {wxVariant("99999999999999999999"), 0},
    };
    for (const Case& c : cases)
    {
        qbIntProperty property(nullptr, "Dimmer", wxPG_LABEL, 0, 99);
        property.SetValueFromVariant(c.variant, 3);
        EXPECT_EQ(property.GetValue(), c.expected) << c.variant.MakeString();
    }

    // A missing attribute reads as an empty text: 0, and false.
    qbIntProperty property(nullptr, "Pan Offset", wxPG_LABEL, 0, 5);
    wxXmlNode element(wxXML_ELEMENT_NODE, "Device");
    EXPECT_FALSE(property.LoadValueFromXml(&element));
    EXPECT_EQ(property.GetValue(), 0);
    property.SetValue(-17);
    property.SaveToXml(&element);
    EXPECT_EQ(element.GetAttribute("Pan_Offset"), "-17");
}

TEST(IntegerKinds, CompareOrdersByValueAndTheUnsignedKindAsUnsigned)
{
    qbIntProperty minusOne(nullptr, "A", wxPG_LABEL, 0, -1), one(nullptr, "A", wxPG_LABEL, 0, 1);
    EXPECT_EQ(minusOne.Compare(&one), -1);
    EXPECT_EQ(one.Compare(&minusOne), 1);
    EXPECT_EQ(one.Compare(&one), 0);

    qbUIntProperty top(nullptr, "A", wxPG_LABEL, 0, 4294967295u), small(nullptr, "A", wxPG_LABEL, 0, 1);
    EXPECT_EQ(top.Compare(&small), 1);
    EXPECT_EQ(small.Compare(&top), -1);
    EXPECT_TRUE(top.IsNumeric());
    EXPECT_EQ(small.GetValueAsHexString(), "01");
    qbUIntProperty ten(nullptr, "A", wxPG_LABEL, 0, 10), big(nullptr, "A", wxPG_LABEL, 0, 255);
    EXPECT_EQ(ten.GetValueAsHexString(), "0A");
    EXPECT_EQ(big.GetValueAsHexString(), "FF");
}

TEST(IntegerKinds, UndoPutsBackAnyOldValueWithoutTheRulesOrTheChangedFlag)
{
    qbIntProperty property(nullptr, "Dimmer", wxPG_LABEL, 0, 50);
    void* saved = property.CreateUndoValue();
    property.SetRange(1, 10);
    property.SetValue(3);
    property.m_Changed = false;
    property.RestoreUndoValue(saved);
    EXPECT_EQ(property.GetValue(), 50);
    EXPECT_FALSE(property.m_Changed);
    property.RestoreUndoValue(nullptr);
    EXPECT_EQ(property.GetValue(), 50);
    property.DeleteUndoValue(saved);
    property.DeleteUndoValue(nullptr);
}

TEST(IntegerKinds, AssignmentCopiesValueAndNamingButNotRangeOrPool)
{
    qbPool pool(10);
    qbIntProperty source(nullptr, "Tilt", "FixtureTilt", qbPROP_LIST_COLUMN, 7);
    qbIntProperty target(nullptr, "Pan", wxPG_LABEL, 0, 1);
    target.SetRange(0, 3);
    target.SetPool(&pool);
    target = source;
    EXPECT_EQ(target.GetValue(), 7);
    EXPECT_EQ(target.GetLabel(), "Tilt");
    EXPECT_EQ(target.GetName(), "FixtureTilt");
    EXPECT_EQ(target.GetXmlName(), "Pan");
    EXPECT_EQ(target.m_Flags, qbPROP_LIST_COLUMN);
    EXPECT_EQ(target.GetMax(), 3);
    EXPECT_EQ(target.GetPool(), &pool);

    // The unsigned kind's number base belongs to each object and stays too.
    qbUIntProperty hex(nullptr, "Address", wxPG_LABEL, 0, 1);
    const qbUIntProperty decimal(nullptr, "Port", wxPG_LABEL, 0, 9);
    hex.m_Base = 16;
    hex = decimal;
    EXPECT_EQ(hex.GetValue(), 9u);
    EXPECT_EQ(hex.m_Base, 16);
    EXPECT_EQ(decimal.m_Base, 10);
}

TEST(IntegerKinds, DefaultRangeIsTheWholeType)
{
    qbIntProperty fresh;
    EXPECT_EQ(fresh.GetMin(), INT32_MIN);
    EXPECT_EQ(fresh.GetMax(), INT32_MAX);
    qbUIntProperty freshUnsigned;
    EXPECT_EQ(freshUnsigned.GetMin(), 0u);
    EXPECT_EQ(freshUnsigned.GetMax(), 4294967295u);
}
