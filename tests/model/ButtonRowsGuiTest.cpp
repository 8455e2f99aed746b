// The text and choice rows with a button: a click reaches the owning object, nothing else does.
#include "ButtonEnumProperty.h"
#include "ButtonProperty.h"
#include "GridFixture.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/textctrl.h>

#include <memory>
#include <vector>

namespace
{
// Keeps each button click forwarded to it, with grid, window and event type, so tests can check
// how often and with what it was called.
class ClickedObject : public qbObjectWithProperties
{
public:
    struct Click
    {
        wxPropertyGrid* grid;
        wxWindow* window;
        wxEventType type;
    };
    void OnPropertyButton(wxPropertyGrid* grid, wxWindow* window, wxEvent& event) override
    {
        clicks.push_back({grid, window, event.GetEventType()});
    }
    std::vector<Click> clicks;
};

class ButtonRows : public qbtest::GridFixture
{
protected:
    // Selects the row so that its editor exists, and clicks the button beside it.
    void ClickButtonOf(wxPGProperty* row)
    {
        // Cleared first, so that a failed assertion below leaves no button from an earlier click
        // for later checks.
        button = nullptr;
        ASSERT_TRUE(grid->SelectProperty(row, true));
        // The secondary editor control is the button beside the row's text or choice. It exists
        // only while the row is selected.
        button = grid->GetEditorControlSecondary();
        ASSERT_NE(button, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        // The click goes to the button's own handler, as a real click would, rather than straight
        // to the row's OnEvent.
        button->GetEventHandler()->ProcessEvent(click);
    }

    ClickedObject owner;
    wxWindow* button = nullptr;
};
} // namespace

// First in the file: the grid's editors exist only once something made or registered them.
TEST(ButtonRowsBeforeAnyGrid, ShowTheButtonOnceInAGrid)
{
    // The editor pointer stays null until a grid registers its editors. Once another test has made
    // a grid, the case covered here can no longer occur.
    if (wxPGEditor_TextCtrlAndButton)
        GTEST_SKIP() << "the grid's editors exist already";
    auto* text = new qbButtonProperty(nullptr, "Folder", wxPG_LABEL);
    auto* choice = new qbButtonEnumProperty(nullptr, "Mode", wxPG_LABEL);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "rows");
    auto* grid = new wxPropertyGrid(frame);
    for (wxPGProperty* row : std::initializer_list<wxPGProperty*>{text, choice})
    {
        grid->Append(row);
        // The rows were made while no editor existed, yet once appended they still pick the
        // text-and-button editor.
        EXPECT_EQ(row->GetEditorClass(), wxPGEditor_TextCtrlAndButton);
    }
    frame->Destroy();
}

TEST_F(ButtonRows, RowsMadeWithoutAnOwnerStillShowTheButton)
{
    // With a null owner the row still gets the button editor, but its clicks have nowhere to go.
    auto* text = new qbButtonProperty(nullptr, "Folder", wxPG_LABEL);
    auto* choice = new qbButtonEnumProperty(nullptr, "Mode", wxPG_LABEL);
    choice->AddChoice("Fixed", 1);
    for (wxPGProperty* row : std::initializer_list<wxPGProperty*>{text, choice})
    {
        grid->Append(row);
        EXPECT_EQ(row->GetEditorClass(), wxPGEditor_TextCtrlAndButton);
    }
    // A click on it reaches nobody.
    ClickButtonOf(text);
    EXPECT_TRUE(owner.clicks.empty());
}

TEST_F(ButtonRows, ClickReachesTheOwnerOnceWithTheGrid)
{
    // The second and third arguments become label and name, as the checks below show.
    auto* text = new qbButtonProperty(&owner, "Folder", "PathFolder");
    auto* choice = new qbButtonEnumProperty(&owner, "Mode", "PathMode");
    choice->AddChoice("Fixed", 1);
    choice->AddChoice("Follow", 2);
    for (wxPGProperty* row : std::initializer_list<wxPGProperty*>{text, choice})
    {
        grid->Append(row);
        EXPECT_EQ(row->GetEditorClass(), wxPGEditor_TextCtrlAndButton);
    }
    EXPECT_EQ(text->GetName(), "PathFolder");
    EXPECT_EQ(text->GetLabel(), "Folder");
    EXPECT_EQ(text->GetValueAsString(0), "");
    // A choice row with choices starts on the first one, at index 0.
    EXPECT_EQ(choice->GetChoiceSelection(), 0);

    ClickButtonOf(text);
    ASSERT_EQ(owner.clicks.size(), 1u);
    EXPECT_EQ(owner.clicks[0].grid, grid);
    // The window passed on is the button control itself, the one the grid returned as the
    // secondary editor.
    EXPECT_EQ(owner.clicks[0].window, button);
    EXPECT_EQ(owner.clicks[0].type, wxEVT_BUTTON);

    ClickButtonOf(choice);
    EXPECT_EQ(owner.clicks.size(), 2u);
}

TEST_F(ButtonRows, OtherEventsReachNobodyAndAreStillAnswered)
{
    auto* row = new qbButtonProperty(&owner, "Folder", wxPG_LABEL);
    grid->Append(row);
    grid->SelectProperty(row, true);
    wxCommandEvent typed(wxEVT_TEXT, grid->GetEditorControl()->GetId());
    typed.SetString("x");
    // OnEvent answers true for text and focus events too, while forwarding neither to the owner.
    EXPECT_TRUE(row->OnEvent(grid, grid->GetEditorControl(), typed));
    wxFocusEvent focus(wxEVT_SET_FOCUS);
    EXPECT_TRUE(row->OnEvent(grid, grid->GetEditorControl(), focus));
    EXPECT_TRUE(owner.clicks.empty());
}

TEST_F(ButtonRows, RowsMadeByClassNameHaveNoOwnerNoButtonAndForwardNothing)
{
    // These rows are made by class name through the toolkit's class info, so they use default
    // constructors. No grid takes them, so unique_ptr deletes them.
    std::unique_ptr<wxObject> byName[] = {
        std::unique_ptr<wxObject>(wxCreateDynamicObject("qbButtonProperty")),
        std::unique_ptr<wxObject>(wxCreateDynamicObject("qbButtonEnumProperty"))};
    auto* text = dynamic_cast<qbButtonProperty*>(byName[0].get());
    auto* choice = dynamic_cast<qbButtonEnumProperty*>(byName[1].get());
    ASSERT_NE(text, nullptr);
    ASSERT_NE(choice, nullptr);
    EXPECT_STREQ(text->GetClassInfo()->GetBaseClassName1(), L"wxPGProperty");

    const qbButtonProperty plainText;
    const qbButtonEnumProperty plainChoice;
    // Compared with plain default objects: without an owner argument, no button editor is chosen.
    EXPECT_EQ(text->GetEditorClass(), plainText.GetEditorClass());
    EXPECT_NE(text->GetEditorClass(), wxPGEditor_TextCtrlAndButton);
    EXPECT_EQ(choice->GetEditorClass(), plainChoice.GetEditorClass());
    EXPECT_NE(choice->GetEditorClass(), wxPGEditor_TextCtrlAndButton);
    for (const wxPGProperty* row : std::initializer_list<const wxPGProperty*>{text, choice})
    {
        EXPECT_EQ(row->GetLabel(), "");
        EXPECT_EQ(row->GetName(), "");
    }
    EXPECT_EQ(text->GetOwner(), nullptr);
    EXPECT_EQ(choice->GetChoiceSelection(), plainChoice.GetChoiceSelection());

    wxCommandEvent click(wxEVT_BUTTON);
    // With a null window and no owner, the click is still answered true and reaches no object.
    EXPECT_TRUE(text->OnEvent(grid, nullptr, click));
    EXPECT_TRUE(choice->OnEvent(grid, nullptr, click));
}
