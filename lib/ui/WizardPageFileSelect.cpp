/*
 * Builds a file page: a label, a row with a button and a read-only path field showing the caller's
 * string, then the title sizer. The button opens a dialog for existing files. A chosen path is
 * written to the string, shown in the field, and makes the page rebuild the chain behind it.
 */
#include "WizardPageFileSelect.h"

#include "WizardPageParts.h"

#include <wx/filedlg.h>

qbWizardPageFileSelect::qbWizardPageFileSelect(qbWizard* wizard, int pageId, qbWizardPage* prev,
                                               const wxString& label, const wxString& wildcard,
                                               wxString* value, const wxString& title)
    : qbWizardPage(wizard, pageId, prev, title), m_Value(value), m_Message(label), m_Wildcard(wildcard),
      m_TextCtrl(nullptr), m_Button(nullptr)
{
    wxASSERT_MSG(value, "qbWizardPageFileSelect: a file page needs a path");
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(qbCreateWizardLabel(this, label), 0, wxTOP, 7);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_Button = new wxButton(this, ID_SELECT, _("Select File"), wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, "button");
    row->Add(m_Button, 0, wxALL, 5);
    m_TextCtrl = new wxTextCtrl(this, ID_PATH, *m_Value, wxDefaultPosition, wxSize(250, 20), wxTE_READONLY,
                                wxDefaultValidator, "text");
    row->Add(m_TextCtrl, 0, wxALL | wxEXPAND, 5);
    column->Add(row, 0, wxALL, 5);
    column->Add(m_Sizer, 0, wxALL, 5);
    SetSizer(column);

    // Bound to ID_SELECT only, so other button events reaching the page, such as the Forward click
    // a page sends, do not open the dialog.
    Bind(wxEVT_BUTTON, &qbWizardPageFileSelect::OnSelectFile, this, ID_SELECT);
    m_TextCtrl->SelectAll();
}

void qbWizardPageFileSelect::OnSelectFile(wxCommandEvent&)
{
    wxFileDialog dialog(this, m_Message, wxString(), wxString(), m_Wildcard, wxFD_OPEN | wxFD_FILE_MUST_EXIST,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return;
    // An OK that names no file is no choice: the earlier path is kept rather than wiped.
    const wxString path = dialog.GetPath();
    if (path.empty())
        return;
    *m_Value = path;
    // ChangeValue, unlike SetValue, sends no text event.
    m_TextCtrl->ChangeValue(*m_Value);
    UpdateNext();
}
