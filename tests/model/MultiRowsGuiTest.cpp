// The composite rows that the multi-value kinds build in a real property grid, what they take
// back from an edit of the composite row or of a child row, and how rows of differing values
// are made unspecified.
#include "GridFixture.h"
#include "ModelTestSupport.h"
#include "MultiFloatProperty.h"
#include "MultiIntProperty.h"

#include <gtest/gtest.h>

#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>

#include <limits>
#include <vector>

namespace
{
std::vector<wxString> ChildTexts(const wxPGProperty* composite)
{
    std::vector<wxString> texts;
    for (unsigned i = 0; i < composite->GetChildCount(); ++i)
        texts.push_back(composite->Item(i)->GetValueAsString(0));
    return texts;
}

class MultiRows : public qbtest::GridFixture
{
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        mix.SetValue(1, 0);
        mix.SetValue(2, 1);
        mix.SetValue(3, 2);
        composite = mix.AddPropertyToPropertyGrid(grid);
    }

    // Types into a row as the grid hands it over, then lets the property take it.
    bool Type(wxPGProperty* row, const wxString& text)
    {
        row->SetValueFromString(text, wxPG_FULL_VALUE);
        return mix.OnGridPropertyChanged(row, nullptr);
    }

    qbMultiIntProperty mix{nullptr, "TopMix", wxSplit("R,G,B", ','), 0};
    wxPGProperty* composite = nullptr;
};
} // namespace

TEST_F(MultiRows, CompositeRowWithAChildRowPerSubValue)
{
    ASSERT_NE(composite, nullptr);
    EXPECT_EQ(grid->GetPropertyByName("TopMix"), composite);
    EXPECT_EQ(composite->GetLabel(), "TopMix");
    EXPECT_EQ(composite->GetValueAsString(0), "R: 1 G: 2 B: 3 ");
    EXPECT_EQ(ChildTexts(composite), (std::vector<wxString>{"1", "2", "3"}));

    // A child row's full name reaches the property through the object's lookup.
    wxPGProperty* green = grid->GetPropertyByName("TopMix.G");
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(green->GetLabel(), "G");
    EXPECT_TRUE(mix.MatchesChildName(green->GetName()));

    qbMultiFloatProperty position(nullptr, "Pos", wxSplit("X", ','), 0);
    position.SetValue(2.5f, 0);
    wxPGProperty* row = position.AddPropertyToPropertyGrid(grid);
    EXPECT_EQ(row->GetValueAsString(0), "X: 2.50 ");
    EXPECT_EQ(ChildTexts(row), (std::vector<wxString>{"2.50"}));

    // Without a grid the rows are built all the same, and appended nowhere.
    std::unique_ptr<wxPGProperty> loose(mix.AddPropertyToPropertyGrid(nullptr));
    EXPECT_EQ(loose->GetChildCount(), 3u);
    EXPECT_EQ(grid->GetPropertyByName("TopMix"), composite);
}

TEST_F(MultiRows, CompositeRowTakesAListWithSkipsAndSteps)
{
    mix.m_SelectionIndex = 2;
    mix.m_Changed = false;
    EXPECT_FALSE(Type(composite, "5, *, 1/2, 9"));
    EXPECT_EQ(mix.GetValueAsString(), "R=5,G=2,B=5,");
    EXPECT_EQ(ChildTexts(composite), (std::vector<wxString>{"5", "2", "5"}));
    EXPECT_EQ(composite->GetValueAsString(0), "5, *, 1/2, 9") << "the typed text stays";
    EXPECT_FALSE(mix.m_Changed) << "the grid keeps the flag";

    const struct
    {
        const char* typed;
        const char* values;
        std::vector<wxString> children;
    } cases[] = {
        {"7", "R=7,G=2,B=5,", {"7", "2", "5"}},
        {"a,b", "R=7,G=2,B=5,", {"7", "2", "5"}},
        {"1/2/3, x", "R=7,G=2,B=5,", {"7", "2", "5"}},
        // The child shows what is kept, not the typed number.
        {"2.7, -0.5", "R=2,G=0,B=5,", {"2", "0", "5"}},
    };
    for (const auto& c : cases)
    {
        Type(composite, c.typed);
        EXPECT_EQ(mix.GetValueAsString(), c.values) << c.typed;
        EXPECT_EQ(ChildTexts(composite), c.children) << c.typed;
    }

    qbMultiFloatProperty position(nullptr, "Pos", wxSplit("X,Y", ','), 0);
    wxPGProperty* row = position.AddPropertyToPropertyGrid(grid);
    row->SetValueFromString("2.345, 1e1", wxPG_FULL_VALUE);
    EXPECT_FALSE(position.OnGridPropertyChanged(row, nullptr));
    EXPECT_EQ(position.GetValue(0), 2.345f);
    EXPECT_EQ(ChildTexts(row), (std::vector<wxString>{"2.35", "10.00"}));

    // Beyond the float range, values are held to its largest finite ones.
    row->SetValueFromString("1e39, -1e300", wxPG_FULL_VALUE);
    EXPECT_FALSE(position.OnGridPropertyChanged(row, nullptr));
    EXPECT_EQ(position.GetValue(0), std::numeric_limits<float>::max());
    EXPECT_EQ(position.GetValue(1), -std::numeric_limits<float>::max());
}

TEST_F(MultiRows, ChildRowSetsItsValueAndTheCompositeText)
{
    wxPGProperty* green = grid->GetPropertyByName("TopMix.G");
    EXPECT_FALSE(Type(green, "4"));
    EXPECT_EQ(mix.GetValueAsString(), "R=1,G=4,B=3,");
    EXPECT_EQ(composite->GetValueAsString(0), "R: 1 G: 4 B: 3 ");

    // Several objects: the step counts with the object's place in the edit.
    mix.m_SelectionIndex = 3;
    Type(green, "10/5");
    EXPECT_EQ(mix.GetValue(1), 25);

    // Text that is no number leaves the value; the composite row shows what is kept.
    Type(green, "many");
    EXPECT_EQ(mix.GetValue(1), 25);
    EXPECT_EQ(composite->GetValueAsString(0), "R: 1 G: 25 B: 3 ");
}

TEST_F(MultiRows, DifferingChildRowsAreMadeUnspecifiedWithTheirCompositeRow)
{
    qbMultiIntProperty other(nullptr, "TopMix", wxSplit("R,G,B", ','), 0);
    other.SetValue(1, 0);
    other.SetValue(2, 1);
    other.SetValue(3, 2);

    // The composite row checks its children.
    other.CheckGridValue(composite);
    EXPECT_FALSE(composite->IsValueUnspecified());
    other.SetValue(9, 2);
    other.CheckGridValue(composite);
    EXPECT_TRUE(composite->IsValueUnspecified());
    EXPECT_TRUE(grid->GetPropertyByName("TopMix.B")->IsValueUnspecified());
    EXPECT_FALSE(grid->GetPropertyByName("TopMix.R")->IsValueUnspecified());

    const struct
    {
        const char* shown;
        bool differs;
    } integers[] = {{"1", false}, {"1abc", false}, {"1.5", true}, {"abc", true}, {"", true}};
    for (const auto& c : integers)
    {
        qbMultiIntProperty fresh(nullptr, "Mix", wxSplit("R", ','), 0);
        fresh.SetValue(1, 0);
        wxPGProperty* row = fresh.AddPropertyToPropertyGrid(grid);
        wxPGProperty* child = row->Item(0);
        child->SetValueFromString(c.shown, wxPG_FULL_VALUE);
        fresh.CheckGridValue(child);
        EXPECT_EQ(child->IsValueUnspecified(), c.differs) << c.shown;
        EXPECT_EQ(row->IsValueUnspecified(), c.differs) << c.shown;
        grid->DeleteProperty(row);
    }

    const struct
    {
        const char* shown;
        bool differs;
    } floats[] = {{"2.500005", false}, {"2.5001", true}, {"2.49", true}};
    for (const auto& c : floats)
    {
        qbMultiFloatProperty position(nullptr, "Pos", wxSplit("X", ','), 0);
        position.SetValue(2.5f, 0);
        wxPGProperty* row = position.AddPropertyToPropertyGrid(grid);
        row->Item(0)->SetValueFromString(c.shown, wxPG_FULL_VALUE);
        position.CheckGridValue(row->Item(0));
        EXPECT_EQ(row->Item(0)->IsValueUnspecified(), c.differs) << c.shown;
        grid->DeleteProperty(row);
    }
}

TEST_F(MultiRows, AnEmptyPropertyLeavesItsCategoryAlone)
{
    grid->Clear();
    wxPGProperty* category = grid->Append(new wxPropertyCategory("Look"));
    // A value the category never has of itself: whatever the property did to its parent row, a
    // composite text or the unspecified value, would replace it.
    category->SetValue(wxVariant("untouched"));
    qbMultiIntProperty empty;
    empty.Init(nullptr, "Empty", wxArrayString(), 0);
    wxPGProperty* row = empty.AddPropertyToPropertyGrid(nullptr);
    grid->AppendIn(category, row);
    EXPECT_EQ(row->GetValueAsString(0), "");
    row->SetValueFromString("5", wxPG_FULL_VALUE);
    EXPECT_FALSE(empty.OnGridPropertyChanged(row, nullptr));
    empty.CheckGridValue(row);
    EXPECT_EQ(category->GetValue().MakeString(), "untouched");
}
