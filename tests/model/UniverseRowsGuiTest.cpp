// The composite row of the DMX universe kind in a real property grid: the offered types, and
// what typing into the composite row, the number row and the type row does.
#include "GridFixture.h"
#include "ModelTestSupport.h"
#include "UniverseProperty.h"

#include <gtest/gtest.h>

#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>

#include <vector>

namespace
{
// Collects the labels of the type row's choices in their order.
std::vector<wxString> Offered(const wxPGProperty* typeRow)
{
    std::vector<wxString> labels;
    const wxPGChoices& choices = typeRow->GetChoices();
    for (unsigned i = 0; i < choices.GetCount(); ++i)
        labels.push_back(choices.GetLabel(i));
    return labels;
}

class UniverseRows : public qbtest::GridFixture
{
protected:
    // Must run again after grid->Clear, which removes the rows that typeRow and idRow point at;
    // the child rows are found by the composite name "Port" plus the child names.
    wxPGProperty* Build()
    {
        wxPGProperty* row = universe.AddPropertyToPropertyGrid(grid);
        typeRow = grid->GetPropertyByName("Port.Universe Type");
        idRow = grid->GetPropertyByName("Port.Universe ID");
        return row;
    }

    // Puts text into a row as if typed, then hands that row to the property; every typed edit in
    // these tests returns false.
    void Type(wxPGProperty* row, const wxString& text)
    {
        row->SetValueFromString(text, wxPG_FULL_VALUE);
        EXPECT_FALSE(universe.OnGridPropertyChanged(row, nullptr));
    }

    // The name "Port" gives the child row names used in Build.
    qbUniverseProperty universe{nullptr, "Port", 0};
    wxPGProperty* typeRow = nullptr;
    wxPGProperty* idRow = nullptr;
};
} // namespace

TEST_F(UniverseRows, NewPropertyOffersEveryType)
{
    wxPGProperty* composite = Build();
    EXPECT_EQ(grid->GetPropertyByName("Port"), composite);
    EXPECT_EQ(composite->GetValueAsString(0), "Disabled");
    ASSERT_NE(typeRow, nullptr);
    ASSERT_NE(idRow, nullptr);
    // The type row is an enumeration, so its value is a choice index, and 0 is Disabled.
    EXPECT_NE(dynamic_cast<wxEnumProperty*>(typeRow), nullptr);
    EXPECT_EQ(Offered(typeRow), (std::vector<wxString>{"Disabled", "Art-Net", "sACN", "Shownet"}));
    EXPECT_EQ(typeRow->GetValue().GetLong(), 0);
    EXPECT_EQ(idRow->GetValueAsString(0), "0");

    universe.SetValue(523);
    grid->Clear();
    composite = Build();
    // For Art-Net 11 the composite row shows the number in hex, and the number row shows it
    // one-based, followed by hex.
    EXPECT_EQ(composite->GetValueAsString(0), "Art-Net Universe 0x0B");
    EXPECT_EQ(typeRow->GetValueAsString(0), "Art-Net");
    EXPECT_EQ(idRow->GetValueAsString(0), "12 (0xB)");
}

TEST_F(UniverseRows, TheMaskNarrowsTheOfferedTypes)
{
    universe.SetTypeMask(qbUNIVERSE_ALLOW_SACN);
    Build();
    // With only sACN allowed, Disabled is still offered.
    EXPECT_EQ(Offered(typeRow), (std::vector<wxString>{"Disabled", "sACN"}));

    // A type the mask leaves out still builds its rows.
    grid->Clear();
    universe.SetValue(523);
    wxPGProperty* composite = Build();
    // The composite and number rows still show Art-Net values, although the type row does not
    // offer Art-Net.
    EXPECT_EQ(composite->GetValueAsString(0), "Art-Net Universe 0x0B");
    EXPECT_EQ(idRow->GetValueAsString(0), "12 (0xB)");
}

TEST_F(UniverseRows, TypingIntoTheCompositeRow)
{
    wxPGProperty* composite = Build();
    const struct
    {
        const char* typed;
        int type;
        int universe;
        int value;
    } cases[] = {
        {"s5", 2, 5, 773},
        {"a12", 1, 11, 523},
        {"AX0C", 1, 12, 524},
        {"n3", 3, 3, 259},
        {"12", 1, 11, 523},
        {"-", 0, 11, 0},
        {"a300", 1, 0, 512},
        {"sACN", 2, 0, 768},
    };
    for (const auto& c : cases)
    {
        Type(composite, c.typed);
        EXPECT_EQ(universe.GetType(), c.type) << c.typed;
        EXPECT_EQ(universe.GetUniverse(), c.universe) << c.typed;
        EXPECT_EQ(universe.GetValue(), c.value) << c.typed;
        EXPECT_EQ(composite->GetValueAsString(0), c.typed) << "the typed text stays";
    }

    // The shown text typed back keeps the number and makes the type Art-Net.
    universe.SetValue(524);
    Type(composite, "Art-Net Universe 0x0C");
    EXPECT_EQ(universe.GetUniverse(), 12);
    // The number in the shown text is not read: starting from 773 only the type changes, to
    // Art-Net, and universe 5 stays.
    universe.SetValue(773);
    Type(composite, "Art-Net Universe 0x0C");
    EXPECT_EQ(universe.GetType(), 1);
    EXPECT_EQ(universe.GetUniverse(), 5);
    EXPECT_EQ(idRow->GetValueAsString(0), "0") << "the child rows are not rewritten";
}

TEST_F(UniverseRows, TypingIntoTheNumberRow)
{
    universe.SetValue(523);
    wxPGProperty* composite = Build();
    const struct
    {
        const char* typed;
        int universe;
        const char* shown;
    } cases[] = {
        {"13", 12, "13 (0xC)"}, {"x0c", 12, "13 (0xC)"}, {"0", 0, "1 (0x0)"},
        {"257", 0, "1 (0x0)"},  {"16", 15, "16 (0xF)"},  {"abc", 15, "16 (0xF)"},
    };
    // The number row of an Art-Net property takes a one-based decimal or hex after an x; 257 gives
    // 0 and a refused abc keeps the previous 15. Both rows are rewritten, and the value is 512
    // plus the universe.
    for (const auto& c : cases)
    {
        Type(idRow, c.typed);
        EXPECT_EQ(universe.GetUniverse(), c.universe) << c.typed;
        EXPECT_EQ(idRow->GetValueAsString(0), c.shown) << c.typed;
        EXPECT_EQ(universe.GetValue(), 512 + c.universe) << c.typed;
        EXPECT_EQ(composite->GetValueAsString(0), wxString::Format("Art-Net Universe 0x%02X", c.universe));
    }
}

TEST_F(UniverseRows, ChoosingAnotherTypeKeepsTheNumber)
{
    universe.SetValue(523);
    wxPGProperty* composite = Build();
    universe.m_Changed = false;
    // Choosing sACN keeps universe 11, so the value becomes 768 + 11 = 779.
    typeRow->SetValue(wxVariant(2L));
    EXPECT_FALSE(universe.OnGridPropertyChanged(typeRow, nullptr));
    EXPECT_EQ(universe.GetType(), 2);
    EXPECT_EQ(universe.GetValue(), 779);
    EXPECT_EQ(composite->GetValueAsString(0), "sACN Universe 11");
    EXPECT_EQ(idRow->GetValueAsString(0), "12 (0xB)") << "the number row is not rewritten";
    EXPECT_FALSE(universe.m_Changed) << "the grid keeps the flag";

    // A row of another property changes nothing.
    qbUniverseProperty other(nullptr, "Other", 0);
    wxPGProperty* otherRow = other.AddPropertyToPropertyGrid(grid);
    // Another property's row, even one holding a valid text, is ignored by universe.
    otherRow->SetValueFromString("s9", wxPG_FULL_VALUE);
    EXPECT_FALSE(universe.OnGridPropertyChanged(otherRow, nullptr));
    EXPECT_EQ(universe.GetValue(), 779);
}

TEST_F(UniverseRows, RowsOfAnotherUniverseAreMadeUnspecified)
{
    universe.SetValue(523);
    wxPGProperty* composite = Build();
    qbUniverseProperty same(nullptr, "Port", 0);
    same.SetValue(523);
    // CheckGridValue compares the rows with this object; equal values leave the composite row
    // specified.
    same.CheckGridValue(composite);
    EXPECT_FALSE(composite->IsValueUnspecified());

    // Same type, another number: the number row and the composite row differ.
    qbUniverseProperty other(nullptr, "Port", 0);
    other.SetValue(524);
    // A different number marks the composite and number rows unspecified, and the type row, whose
    // type matches, is left as it is.
    other.CheckGridValue(composite);
    EXPECT_TRUE(composite->IsValueUnspecified());
    EXPECT_TRUE(idRow->IsValueUnspecified());
    EXPECT_FALSE(typeRow->IsValueUnspecified());
}

TEST_F(UniverseRows, SeveralObjectsReadTheTypedNumber)
{
    universe.SetValue(523);
    Build();
    qbUniverseProperty second(nullptr, "Port", 0);
    second.SetValue(700);
    qbUniverseProperty third(nullptr, "Port", 0);
    third.SetValue(773);

    // The first object puts its own number into the row before the others take the edit.
    idRow->SetValueFromString("x0c", wxPG_FULL_VALUE);
    universe.OnGridPropertyChanged(idRow, nullptr);
    second.OnGridPropertyChanged(idRow, &universe);
    third.OnGridPropertyChanged(idRow, &second);
    EXPECT_EQ(universe.GetUniverse(), 12);
    EXPECT_EQ(second.GetUniverse(), 12);
    EXPECT_EQ(third.GetUniverse(), 5) << "sACN takes no hexadecimal";
    EXPECT_EQ(idRow->GetValueAsString(0), "5");

    // A refused text leaves every object its own number.
    idRow->SetValueFromString("abc", wxPG_FULL_VALUE);
    universe.OnGridPropertyChanged(idRow, nullptr);
    // Resetting second to 700 (Art-Net 188) shows that the refused abc leaves its number
    // unchanged.
    second.SetValue(700);
    second.OnGridPropertyChanged(idRow, &universe);
    EXPECT_EQ(second.GetUniverse(), 188);
}
