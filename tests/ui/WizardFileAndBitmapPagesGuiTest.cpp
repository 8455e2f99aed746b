/*
 * Tests the file-selection and bitmap-list wizard pages, each built as the first page of a test
 * wizard chain and driven with synthetic events. FilePage and BitmapPage make the protected
 * controls public so tests can read and click them. FileDialogAnswer hooks modal dialogs so the
 * file dialog opened by the Select button is answered by a test function instead of a user. Each
 * test checks the page's next page and the wizard's rebuild count afterwards to tell whether the
 * chain behind the page was rebuilt.
 */
#include "PageChain.h"
#include "TestSupport.h"
#include "WizardPageBitmap.h"
#include "WizardPageFileSelect.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include <wx/filedlg.h>
#include <wx/modalhook.h>

namespace
{

// Inherits the real constructors and exposes the button and path field, so tests can inspect them
// and send the button events.
class FilePage : public qbWizardPageFileSelect
{
public:
    using qbWizardPageFileSelect::m_Button;
    using qbWizardPageFileSelect::m_TextCtrl;
    using qbWizardPageFileSelect::qbWizardPageFileSelect;
};

class BitmapPage : public qbWizardPageBitmap
{
public:
    using qbWizardPageBitmap::m_ListCtrl;
    using qbWizardPageBitmap::qbWizardPageBitmap;
};

// One past ID_FIRST_PAGE; every page under test in this file gets this id.
const int PageId = qbWizard::ID_FIRST_PAGE + 1;

// Answers every file dialog in place of the user: the dialog is handed to `answer`, which
// returns the code the dialog ends with; nothing is shown.
class FileDialogAnswer : public wxModalDialogHook
{
public:
    // The hook answers dialogs only while this object is in scope, because it registers here and
    // unregisters in the destructor; a hook built inside a loop therefore starts each pass with
    // `shown` at zero.
    explicit FileDialogAnswer(std::function<int(wxFileDialog&)> answer) : m_Answer(std::move(answer))
    {
        Register();
    }
    ~FileDialogAnswer() override { Unregister(); }

    // Counts the file dialogs answered.
    int shown = 0;

protected:
    // Returning wxID_NONE lets a dialog that is not a file dialog run normally and leaves it out
    // of the count.
    int Enter(wxDialog* dialog) override
    {
        auto* files = wxDynamicCast(dialog, wxFileDialog);
        if (!files)
            return wxID_NONE;
        ++shown;
        return m_Answer(*files);
    }
    void Exit(wxDialog*) override {}

private:
    std::function<int(wxFileDialog&)> m_Answer;
};

class FilePageTest : public ::testing::Test
{
protected:
    // The page is given the address of `path`, so a chosen file is written straight into the
    // fixture; `tail` keeps the page that first followed it, and `textEvents` counts every
    // wxEVT_TEXT the path field emits.
    FilePageTest()
        : wizard(
              [this](qbWizard* w, qbWizardPage* prev)
              {
                  return new FilePage(w, PageId, prev, "Pick a patch file", "Patch files (*.csv)|*.csv",
                                      &path, "File title");
              })
    {
        qbtest::WriteFile(folder.File("patch.csv"), "1,2\n");
        page = wizard.First<FilePage>();
        tail = page->GetNext();
        page->m_TextCtrl->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { ++textEvents; });
    }

    // Sends the Select command through the button's own handler chain, as a real click would,
    // without moving the mouse.
    void ClickSelect()
    {
        wxCommandEvent click(wxEVT_BUTTON, qbWizardPageFileSelect::ID_SELECT);
        click.SetEventObject(page->m_Button);
        page->m_Button->ProcessWindowEvent(click);
    }

    // Members are initialised in declaration order, so `folder` and `path` are ready before
    // `wizard` is built with a lambda that takes the address of `path`.
    qbtest::TempDir folder;
    wxString path = "/earlier/choice.csv";
    qbtest::PageChainWizard wizard;
    FilePage* page = nullptr;
    wxWizardPage* tail = nullptr;
    int textEvents = 0;
};

} // namespace

TEST_F(FilePageTest, PathFieldIsReadOnlyAndStartsSelected)
{
    EXPECT_EQ(page->m_TextCtrl->GetId(), qbWizardPageFileSelect::ID_PATH);
    EXPECT_FALSE(page->m_TextCtrl->IsEditable());
    EXPECT_EQ(page->m_TextCtrl->GetValue(), path);
    long from = -1, to = -1;
    page->m_TextCtrl->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    // The whole starting path is selected: from 0 to its length, 19 characters for
    // "/earlier/choice.csv".
    EXPECT_EQ(to, long(path.length()));
    EXPECT_EQ(page->m_Button->GetId(), qbWizardPageFileSelect::ID_SELECT);
    EXPECT_EQ(page->m_Button->GetLabel(), "Select File");
    qbtest::ExpectTitleBelowControls(page, "File title");
    // The button's right edge must not pass the field's left edge, so the button sits to the left
    // of the field.
    EXPECT_LE(page->m_Button->GetRect().GetRight(), page->m_TextCtrl->GetRect().GetLeft());
}

TEST_F(FilePageTest, ChosenFileIsStoredShownAndRebuildsTheChainOnce)
{
    const wxString chosen = folder.WxPath() + "/patch.csv";
    wxString message, wildcard, directory, file;
    long style = 0;
    FileDialogAnswer answer(
        [&](wxFileDialog& dialog)
        {
            message = dialog.GetMessage();
            wildcard = dialog.GetWildcard();
            directory = dialog.GetDirectory();
            file = dialog.GetFilename();
            style = dialog.GetWindowStyle();
            dialog.SetPath(chosen);
            // The toolkit's chooser takes the path once it has read the folder.
            EXPECT_TRUE(qbtest::WaitFor([&] { return dialog.GetPath() == chosen; }));
            return wxID_OK;
        });

    ClickSelect();

    EXPECT_EQ(answer.shown, 1);
    EXPECT_EQ(message, "Pick a patch file");
    EXPECT_EQ(wildcard, "Patch files (*.csv)|*.csv");
    EXPECT_EQ(directory, "");
    EXPECT_EQ(file, "");
    // Only the open, save and must-exist bits are compared, so it must be an open dialog that
    // needs an existing file.
    EXPECT_EQ(style & (wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_SAVE), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    EXPECT_EQ(path, chosen);
    EXPECT_EQ(page->m_TextCtrl->GetValue(), chosen);
    // The field shows the new path, yet no wxEVT_TEXT was emitted while it changed.
    EXPECT_EQ(textEvents, 0);
    EXPECT_EQ(wizard.Rebuilds(), 1);
    EXPECT_NE(page->GetNext(), tail);
}

// Cancel, and an OK that names no file, leave the path, the field and the chain alone.
TEST_F(FilePageTest, NoFileChosenChangesNothing)
{
    for (int code : {wxID_CANCEL, wxID_OK})
    {
        // Built inside the loop, so each code gets a fresh hook and its own count of one dialog.
        FileDialogAnswer answer(
            [&](wxFileDialog& dialog)
            {
                // Only Cancel names a file, which shows that a path is ignored when the dialog is
                // cancelled; the OK pass leaves the dialog's path empty.
                if (code == wxID_CANCEL)
                    dialog.SetPath(folder.WxPath() + "/patch.csv");
                return code;
            });

        ClickSelect();

        EXPECT_EQ(answer.shown, 1);
        EXPECT_EQ(path, "/earlier/choice.csv");
        EXPECT_EQ(page->m_TextCtrl->GetValue(), "/earlier/choice.csv");
        EXPECT_EQ(wizard.Rebuilds(), 0);
        EXPECT_EQ(page->GetNext(), tail);
    }
}

namespace
{

class BitmapPageTest : public ::testing::Test
{
protected:
    // Image indices 0, 1 and 2 are solid red, green and blue 16x16 squares.
    BitmapPageTest() : images(16, 16)
    {
        for (const wxColour& colour : {*wxRED, *wxGREEN, *wxBLUE})
        {
            wxImage image(16, 16);
            image.SetRGB(wxRect(0, 0, 16, 16), colour.Red(), colour.Green(), colour.Blue());
            images.Add(wxBitmap(image));
        }
    }

    // Each call replaces and destroys the previous wizard; the lambda copies `names` and `value`,
    // so they stay valid after this call returns.
    BitmapPage* Build(int* value, std::vector<wxString> namesList)
    {
        const wxArrayString names(namesList.size(), namesList.data());
        wizard = std::make_unique<qbtest::PageChainWizard>(
            [=](qbWizard* w, qbWizardPage* prev) {
                return new BitmapPage(w, PageId, prev, value, "Pick a colour", names, &images,
                                      "Picture title");
            });
        return wizard->First<BitmapPage>();
    }

    // Walks GetNextItem from -1 over the selected rows until it returns -1.
    static std::vector<long> Selected(wxListCtrl* list)
    {
        std::vector<long> rows;
        for (long row = -1; (row = list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1;)
            rows.push_back(row);
        return rows;
    }

    // Declared before `wizard`, so the image list is destroyed after the pages that point to it.
    wxImageList images;
    std::unique_ptr<qbtest::PageChainWizard> wizard;
};

} // namespace

TEST_F(BitmapPageTest, OneRowPerImageWithItsName)
{
    int value = 1;
    // There are four names but three images: the row count follows the image list, and the surplus
    // name is not used.
    wxListCtrl* list = Build(&value, {"red", "green", "blue", "grey"})->m_ListCtrl;

    ASSERT_EQ(list->GetItemCount(), 3);
    const char* names[] = {"red", "green", "blue"};
    for (int row = 0; row < 3; ++row)
    {
        wxListItem item;
        item.SetId(row);
        item.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_IMAGE);
        ASSERT_TRUE(list->GetItem(item));
        EXPECT_EQ(item.GetText(), names[row]);
        EXPECT_EQ(item.GetImage(), row);
    }
    EXPECT_EQ(list->GetImageList(wxIMAGE_LIST_SMALL), &images);
    wxListItem heading;
    heading.SetMask(wxLIST_MASK_TEXT);
    ASSERT_TRUE(list->GetColumn(0, heading));
    EXPECT_EQ(heading.GetText(), "Bitmap");
    qbtest::ExpectTitleBelowControls(list->GetParent(), "Picture title");
    // The bound value 1 selects row 1 at start and is not written back.
    EXPECT_EQ(Selected(list), std::vector<long>{1});
    EXPECT_EQ(value, 1);
}

TEST_F(BitmapPageTest, TooFewNamesLeaveRowsWithoutText)
{
    int value = 0;
    wxListCtrl* list = Build(&value, {"red"})->m_ListCtrl;
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetItemText(0), "red");
    EXPECT_EQ(list->GetItemText(2), "");
}

// -1, 3 and 100 name no row: nothing is selected and the bound value is not clamped.
TEST_F(BitmapPageTest, BoundIntOfNoRowSelectsNothing)
{
    for (int bound : {-1, 3, 100})
    {
        int value = bound;
        wxListCtrl* list = Build(&value, {"red", "green", "blue"})->m_ListCtrl;
        EXPECT_TRUE(Selected(list).empty()) << bound;
        EXPECT_EQ(value, bound);
    }
}

TEST_F(BitmapPageTest, SelectingARowStoresItsIndexWithoutRebuildingTheChain)
{
    int value = 0;
    BitmapPage* page = Build(&value, {"red", "green", "blue"});
    wxWizardPage* next = page->GetNext();

    // The row is selected, then the selection event is sent through the list's handler chain with
    // m_itemIndex set to the same row.
    page->m_ListCtrl->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    wxListEvent selected(wxEVT_LIST_ITEM_SELECTED, page->m_ListCtrl->GetId());
    selected.m_itemIndex = 2;
    selected.SetEventObject(page->m_ListCtrl);
    page->m_ListCtrl->ProcessWindowEvent(selected);

    EXPECT_EQ(value, 2);
    EXPECT_EQ(page->GetNext(), next);
    EXPECT_EQ(wizard->Rebuilds(), 0);
}
