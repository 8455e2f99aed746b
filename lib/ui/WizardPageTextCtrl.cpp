/*
 * Builds a label and a 250-pixel-wide text field above the base page's sizer. The field's text
 * events, with the field's own id, go to a handler that copies the text into the caller's property
 * and rebuilds the pages behind.
 */
#include "WizardPageTextCtrl.h"

#include "StringProperty.h"

#include <wx/stattext.h>

qbWizardPageTextCtrl::qbWizardPageTextCtrl(qbWizard* wizard, int pageId, qbWizardPage* prev,
                                           const wxString& label, const wxString& value,
                                           qbStringProperty* property, const wxString& title)
    : qbWizardPage(wizard, pageId, prev, title), m_Property(property), m_TextCtrl(nullptr)
{
    wxASSERT_MSG(property, "qbWizardPageTextCtrl: a text page needs a property");

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0,
                                 "staticText"),
                0, wxTOP, 7);
    m_TextCtrl = new wxTextCtrl(this, ID_TEXT, value, wxDefaultPosition, wxSize(250, -1), 0,
                                wxDefaultValidator, "text");
    column->Add(m_TextCtrl, 0, wxALL | wxEXPAND, 5);
    column->Add(m_Sizer, 0, wxALL, 5);
    SetSizer(column);

    // Bound only now, so the initial value is not written back until the user changes it.
    m_TextCtrl->Bind(wxEVT_TEXT, &qbWizardPageTextCtrl::OnTextChanged, this, ID_TEXT);
    // Selecting changes no text, so it raises no event for the handler just bound; the first
    // keystroke replaces the starting value.
    m_TextCtrl->SelectAll();
}

void qbWizardPageTextCtrl::OnTextChanged(wxCommandEvent& event)
{
    // An event with another id, or a page with no property, leaves the property and the page chain
    // untouched.
    if (event.GetId() != ID_TEXT || !m_Property)
        return;
    m_Property->SetValue(m_TextCtrl->GetValue());
    UpdateNext();
}
