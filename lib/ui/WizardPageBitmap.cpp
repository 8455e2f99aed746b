/*
 * Builds a picture page: a label, then a one-column report list with one row per image of the
 * caller's image list, then the shared title sizer. Selecting a row writes its index into the
 * caller's int.
 */
#include "WizardPageBitmap.h"

#include "WizardPageParts.h"

qbWizardPageBitmap::qbWizardPageBitmap(qbWizard* wizard, int pageId, qbWizardPage* prev, int* value,
                                       const wxString& label, const wxArrayString& names, wxImageList* images,
                                       const wxString& title)
    : qbWizardPage(wizard, pageId, prev, title), m_ListCtrl(nullptr), m_ImageList(images), m_Value(value)
{
    wxASSERT_MSG(value && images, "qbWizardPageBitmap: a picture page needs a value and images");
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(qbCreateWizardLabel(this, label), 0, wxTOP, 10);
    m_ListCtrl = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT,
                                wxDefaultValidator, "listCtrl");
    column->Add(m_ListCtrl, 1, wxALL | wxEXPAND, 5);
    m_ListCtrl->InsertColumn(0, _("Bitmap"), wxLIST_FORMAT_LEFT, -1);
    m_ListCtrl->SetImageList(m_ImageList, wxIMAGE_LIST_SMALL);

    // Rows follow the images, not the names: 3 images and 2 names give a third row with empty
    // text, while 2 images and 3 names drop the third name.
    const int rows = m_ImageList->GetImageCount();
    for (int row = 0; row < rows; ++row)
        m_ListCtrl->InsertItem(row, row < int(names.size()) ? names[row] : wxString(), row);
    // The list's state setter takes -1 for every row: only a real row is selected.
    if (*m_Value >= 0 && *m_Value < rows)
        m_ListCtrl->SetItemState(*m_Value, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // Sized after the rows exist, so the column fits the longest name.
    m_ListCtrl->SetColumnWidth(0, wxLIST_AUTOSIZE);
    column->Add(m_Sizer, 0, wxALL, 5);
    SetSizer(column);
}

void qbWizardPageBitmap::OnItemSelected(wxListEvent& event)
{
    *m_Value = int(event.GetIndex());
}

// clang-format off
wxBEGIN_EVENT_TABLE(qbWizardPageBitmap, qbWizardPage)
    EVT_LIST_ITEM_SELECTED(wxID_ANY, qbWizardPageBitmap::OnItemSelected)
wxEND_EVENT_TABLE()
