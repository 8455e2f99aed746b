// The DMX universe kind without a grid: decoding and encoding the value, its texts, typed
// universe numbers, XML, order, copies and undo.
#include "CategoryProperty.h"
#include "ModelTestSupport.h"
#include "UniverseProperty.h"

#include <gtest/gtest.h>

#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <climits>
#include <memory>

namespace
{
// A snapshot of the three values the property exposes, compared as a whole so that one EXPECT_EQ
// checks all of them.
struct State
{
    int type;
    int universe;
    int value;
};

State StateOf(const qbUniverseProperty& p)
{
    return {p.GetType(), p.GetUniverse(), p.GetValue()};
}

bool operator==(const State& a, const State& b)
{
    return a.type == b.type && a.universe == b.universe && a.value == b.value;
}

// Lets googletest print a State in failure messages instead of raw bytes.
void PrintTo(const State& s, std::ostream* out)
{
    *out << "{type " << s.type << ", universe " << s.universe << ", value " << s.value << "}";
}

// A property of the type and universe as given, read from an element as a stored file has it.
qbUniverseProperty* MakeUniverse(int type, int universe)
{
    // type indexes this array, so only 0 to 3 are valid; the labels are the Type attribute texts
    // that the loader reads.
    const char* labels[] = {"Disabled", "Art-Net", "sACN", "Shownet"};
    wxXmlNode category(wxXML_ELEMENT_NODE, "Output");
    // The element has the property's name, "Universe", and is parented to the category node, which
    // frees it when the node goes out of scope; LoadValueFromXml is given the category node and
    // finds the element below it.
    auto* element = new wxXmlNode(&category, wxXML_ELEMENT_NODE, "Universe");
    element->AddAttribute("Type", labels[type]);
    element->AddAttribute("ID", wxString::Format("%d", universe));
    // The caller owns the returned property.
    auto* property = new qbUniverseProperty(nullptr, "Universe", 0);
    property->LoadValueFromXml(&category);
    return property;
}

class Fixture : public qbObjectWithProperties
{
public:
    // Output is added before universe, so the universe is saved inside an Output element and its
    // full name starts with "Output", as the saving and FindProperty tests show.
    Fixture()
    {
        SetTypeName("Fixture");
        AddProperty(&output);
        AddProperty(&universe);
    }
    qbCategoryProperty output{this, "Output"};
    qbUniverseProperty universe{this, "DMX Universe", 0};
};
} // namespace

TEST(UniverseProperty, NewPropertyIsDisabled)
{
    qbUniverseProperty universe(nullptr, "Port A", qbPROP_DISABLED);
    EXPECT_TRUE(universe.m_IsMulti);
    EXPECT_EQ(universe.GetName(), "Port A");
    EXPECT_EQ(universe.GetFlags(), qbPROP_DISABLED);
    EXPECT_EQ(StateOf(universe), (State{0, 0, 0}));
    EXPECT_EQ(universe.GetTypeMask(), 255);
    EXPECT_EQ(universe.GetValueAsString(), "Disabled");
    EXPECT_EQ(universe.GetDisplayString(), "Disabled");
    EXPECT_EQ(universe.GetUniverseText(), "0");
    EXPECT_EQ(universe.GetChildNames()[0], "Universe Type");
    EXPECT_EQ(universe.GetChildNames()[1], "Universe ID");
    EXPECT_TRUE(universe.MatchesChildName("Port A.Universe ID"));
    EXPECT_EQ(universe.GetVariant().GetString(), "Disabled");
    EXPECT_EQ(universe.GetIndexOfId(0), 4);
    EXPECT_EQ(universe.GetIndexOfId(17), 4);

    // Created by class name through wx's dynamic class information: the default-constructed
    // property has no name but already has its two child properties.
    std::unique_ptr<wxObject> made(wxCreateDynamicObject("qbUniverseProperty"));
    auto* byName = dynamic_cast<qbUniverseProperty*>(made.get());
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->GetName(), "");
    EXPECT_EQ(byName->GetChildrenCount(), 2);

    // Init starts over, the type mask included.
    universe.SetValue(523);
    universe.SetTypeMask(qbUNIVERSE_ALLOW_SACN);
    universe.Init(nullptr, "Port B", 0);
    EXPECT_EQ(StateOf(universe), (State{0, 0, 0}));
    EXPECT_EQ(universe.GetTypeMask(), 255);
    EXPECT_EQ(universe.GetName(), "Port B");
}

TEST(UniverseProperty, EncodedValuesDecodeByRange)
{
    // Worked from the cases: Art-Net values count from 512 (523 is universe 11), Shownet values
    // from 256 (259 is 3) and sACN values from 768 (773 is 5). 256 and 768 themselves decode to
    // nothing, unlike 512. The Art-Net text shows two hex digits, and the universe text shows the
    // number plus one, then hex.
    const struct
    {
        int encoded;
        State state;
        const char* text;
        const char* universeText;
    } cases[] = {
        {523, {1, 11, 523}, "Art-Net Universe 0x0B", "12 (0xB)"},
        {512, {1, 0, 512}, "Art-Net Universe 0x00", "1 (0x0)"},
        {767, {1, 255, 767}, "Art-Net Universe 0xFF", "256 (0xFF)"},
        {773, {2, 5, 773}, "sACN Universe 5", "5"},
        {259, {3, 3, 259}, "Shownet Universe 3", "3"},
        {511, {3, 255, 511}, "Shownet Universe 255", "255"},
        {0, {0, 1, 0}, "Disabled", "1"},
        // No range holds these: the value is kept, type and universe stay those of 773.
        {256, {2, 5, 256}, "sACN Universe 5", "5"},
        {768, {2, 5, 768}, "sACN Universe 5", "5"},
        {100, {2, 5, 100}, "sACN Universe 5", "5"},
        {-3, {2, 5, -3}, "sACN Universe 5", "5"},
    };
    for (const auto& c : cases)
    {
        qbUniverseProperty universe(nullptr, "U", 0);
        // Each case starts from sACN 5 with m_Changed cleared, so a value that no range holds
        // shows which type and universe are left over.
        universe.SetValue(773);
        universe.m_Changed = false;
        universe.SetValue(c.encoded);
        EXPECT_EQ(StateOf(universe), c.state) << c.encoded;
        EXPECT_EQ(universe.GetValueAsString(), c.text) << c.encoded;
        EXPECT_EQ(universe.GetUniverseText(), c.universeText) << c.encoded;
        EXPECT_EQ(universe.GetValueAsInt(), c.encoded);
        // m_Changed is set whenever the encoded value differs from 773, even when no range decodes
        // it.
        EXPECT_EQ(universe.m_Changed, c.encoded != 773) << c.encoded;
    }

    // Encoding is no exact inverse: a Shownet universe above 255 lands in the Art-Net range.
    std::unique_ptr<qbUniverseProperty> shownet(MakeUniverse(3, 300));
    // Shownet 300 encodes as 256 + 300 = 556, which decodes as Art-Net 556 - 512 = 44.
    EXPECT_EQ(shownet->EncodeValue(), 556);
    shownet->SetValue(556);
    EXPECT_EQ(StateOf(*shownet), (State{1, 44, 556}));

    // A variant is read as a whole number; what is none changes nothing.
    qbUniverseProperty universe(nullptr, "U", 0);
    universe.SetValueFromVariant(wxVariant("773"), 1);
    EXPECT_EQ(StateOf(universe), (State{2, 5, 773}));
    universe.SetValueFromVariant(wxVariant(523L), 0);
    EXPECT_EQ(StateOf(universe), (State{1, 11, 523}));
    // A word, an empty string, a null variant and 1e12, which lies outside int, are all ignored
    // and leave Art-Net 11.
    for (const wxVariant& bad : {wxVariant("sACN"), wxVariant(""), wxVariant(), wxVariant(1e12)})
        universe.SetValueFromVariant(bad, 0);
    EXPECT_EQ(StateOf(universe), (State{1, 11, 523}));
}

TEST(UniverseProperty, TypedUniverseNumbers)
{
    // For Art-Net, decimal numbers from 1 to 256 become 0 to 255 and any other decimal gives 0,
    // while hexadecimal after an x is kept as written, even 511 or -4.
    const struct
    {
        int type;
        const char* typed;
        // 2147482879 is the largest sACN number accepted: adding 768 gives 2147483647, which is
        // INT_MAX.
        int universe;
    } cases[] = {
        // Art-Net counts from 1 in decimal, and takes hexadecimal after an x.
        {1, "13", 12},
        {1, "X0C", 12},
        {1, "x0c", 12},
        {1, "1", 0},
        {1, "256", 255},
        {1, "0", 0},
        {1, "257", 0},
        {1, "-4", 0},
        {1, "x1ff", 511},
        {1, "x-4", -4},
        {1, "abc", 7},
        {1, "x", 7},
        {1, "xzz", 7},
        {1, "", 7},
        // The others take the number as it is.
        {2, "300", 300},
        {3, "12", 12},
        {0, "9", 9},
        {2, "12abc", 7},
        // Negative numbers are kept; numbers that could not be encoded within int are refused.
        {2, "-5", -5},
        {2, "-2147483648", INT_MIN},
        {2, "-2147483649", 7},
        {2, "2147483647", 7},
        {2, "99999999999", 7},
        {1, "x7fffffff", 7},
        {2, "2147482879", 2147482879},
    };
    // Every case starts from universe 7, so a 7 in the expectations marks a text that was refused.
    for (const auto& c : cases)
    {
        std::unique_ptr<qbUniverseProperty> universe(MakeUniverse(c.type, 7));
        const int value = universe->GetValue();
        wxString typed = c.typed;
        // Takes the text by reference and lower-cases it in place; it changes only the universe,
        // not the encoded value.
        universe->SetUniverseFromText(typed);
        EXPECT_EQ(universe->GetUniverse(), c.universe) << c.type << " " << c.typed;
        EXPECT_EQ(universe->GetValue(), value) << "the caller updates the value";
        EXPECT_EQ(typed, wxString(c.typed).Lower()) << "the caller's text is lower-cased too";
    }
}

TEST(UniverseProperty, WritesAndReadsAnElementOfItsOwn)
{
    Fixture written;
    written.universe.SetValue(523);
    wxXmlDocument document;
    document.SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, "Rig"));
    // The saved ID is the stored universe, 11, not the one-based 12 that the texts show; the space
    // in the property name becomes an underscore in the element name.
    written.SaveToXml(document.GetRoot());
    wxStringOutputStream out;
    document.Save(out, wxXML_NO_INDENTATION);
    EXPECT_NE(out.GetString().Find("<Fixture><Output><DMX_Universe Type=\"Art-Net\" ID=\"11\"/></Output></Fixture>"),
              wxNOT_FOUND)
        << out.GetString();

    wxXmlDocument reread;
    wxStringInputStream in(out.GetString());
    ASSERT_TRUE(reread.Load(in));
    Fixture read;
    // The first child of Rig is the Fixture element that was just written.
    read.LoadFromXml(reread.GetRoot()->GetChildren());
    EXPECT_EQ(StateOf(read.universe), (State{1, 11, 523}));

    const struct
    {
        const char* type;
        const char* id;
        State state;
    } cases[] = {
        {"sACN", "5", {2, 5, 773}},
        {"artnet", "5", {1, 5, 517}},
        {"Shownet", nullptr, {3, 0, 256}},
        {nullptr, "3", {0, 3, 0}},
        {"sACN", " 12 lamps", {2, 12, 780}},
        // A stored negative number is kept; one that could not be encoded is held to the end.
        {"sACN", "-4", {2, -4, 764}},
        {"Art-Net", "-4", {1, -4, 508}},
        {"sACN", "-99999999999", {2, INT_MIN, 0x300 + INT_MIN}},
        {"sACN", "99999999999", {2, INT_MAX - 0x300, INT_MAX}},
    };
    // Each case starts from Art-Net 11 so that missing attributes show what they reset. Type and
    // number are kept as read, even where the value, such as 764 = 768 - 4 for sACN, lies in
    // Art-Net's range.
    for (const auto& c : cases)
    {
        qbUniverseProperty universe(nullptr, "DMX Universe", 0);
        universe.SetValue(523);
        wxXmlNode category(wxXML_ELEMENT_NODE, "Output");
        auto* element = new wxXmlNode(&category, wxXML_ELEMENT_NODE, "DMX_Universe");
        if (c.type)
            element->AddAttribute("Type", c.type);
        if (c.id)
            element->AddAttribute("ID", c.id);
        // 99999999999 is held at INT_MAX - 768, so that 768 plus the universe is exactly INT_MAX.
        EXPECT_TRUE(universe.LoadValueFromXml(&category));
        EXPECT_EQ(StateOf(universe), c.state) << (c.type ? c.type : "-") << " " << (c.id ? c.id : "-");
    }

    qbUniverseProperty missing(nullptr, "DMX Universe", 0);
    missing.SetValue(773);
    wxXmlNode empty(wxXML_ELEMENT_NODE, "Output");
    // With no element, or no node, there is nothing to load: false is returned and the earlier
    // sACN 5 stays.
    EXPECT_FALSE(missing.LoadValueFromXml(&empty));
    EXPECT_FALSE(missing.LoadValueFromXml(nullptr));
    EXPECT_EQ(StateOf(missing), (State{2, 5, 773}));
}

TEST(UniverseProperty, OrderCopiesAndUndo)
{
    std::unique_ptr<qbUniverseProperty> disabled(MakeUniverse(0, 0));
    std::unique_ptr<qbUniverseProperty> artnet(MakeUniverse(1, 11));
    std::unique_ptr<qbUniverseProperty> sacn5(MakeUniverse(2, 5));
    std::unique_ptr<qbUniverseProperty> sacn3(MakeUniverse(2, 3));
    // Each comparison here gives 1 when this encoded value is the smaller and -1 when it is the
    // larger: Disabled (0) against Art-Net (523) gives 1, and sACN 5 (773) against sACN 3 (771)
    // gives -1.
    EXPECT_EQ(disabled->Compare(artnet.get()), 1);
    EXPECT_EQ(artnet->Compare(disabled.get()), -1);
    EXPECT_EQ(sacn5->Compare(sacn3.get()), -1);
    EXPECT_EQ(sacn3->Compare(sacn5.get()), 1);
    EXPECT_EQ(sacn5->Compare(sacn5.get()), 0);

    qbUniverseProperty copy(nullptr, "U", 0);
    // The mask is set on the source so the test can see that the copy's mask comes from it.
    artnet->SetTypeMask(qbUNIVERSE_ALLOW_ARTNET);
    copy.m_Changed = false;
    copy.CopyFrom(artnet.get());
    EXPECT_EQ(StateOf(copy), (State{1, 11, 523}));
    EXPECT_EQ(copy.GetTypeMask(), qbUNIVERSE_ALLOW_ARTNET);
    // CopyFrom marks the property changed; RestoreUndoValue, below, does not.
    EXPECT_TRUE(copy.m_Changed);

    // The caller owns the saved value and hands it to DeleteUndoValue at the end.
    void* saved = copy.CreateUndoValue();
    copy.SetValue(773);
    copy.m_Changed = false;
    copy.RestoreUndoValue(saved);
    EXPECT_EQ(StateOf(copy), (State{1, 11, 523}));
    EXPECT_FALSE(copy.m_Changed);
    copy.DeleteUndoValue(saved);

    // Objects copy it through CopyFrom, with its flags.
    Fixture from;
    Fixture to;
    from.universe.SetValue(259);
    // A flag that CopyValuesFrom must carry over along with the value.
    from.universe.m_Flags = qbPROP_HIDDEN;
    to.CopyValuesFrom(&from);
    EXPECT_EQ(StateOf(to.universe), (State{3, 3, 259}));
    EXPECT_EQ(to.universe.m_Flags, qbPROP_HIDDEN);
    // The full name joins the category name and the property name with no separator, then a dot
    // and the child name; a child's name finds the composite property.
    EXPECT_EQ(to.FindProperty("OutputDMX Universe.Universe Type"), &to.universe);
}
