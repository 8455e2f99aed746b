/*
 * Binds a text field to a string property and a spin control to an int on one page. The
 * constructor fixes the int's starting value and builds the label, field and spin row in a column.
 * One wxEVT_TEXT handler, which tells the controls apart by window id, then writes whichever
 * control changed and rebuilds the pages behind.
 */
#include "WizardPageTextAndSpinCtrl.h"

#include "StringProperty.h"
#include "WizardPageParts.h"

qbWizardPageTextAndSpinCtrl::qbWizardPageTextAndSpinCtrl(qbWizard* wizard, int pageId, qbWizardPage* prev,
                                                         const wxString& textLabel, const wxString& text,
                                                         qbStringProperty* property, int* value,
                                                         const wxString& spinLabel, int min, int max,
                                                         const wxString& title)
    : qbWizardPage(wizard, pageId, prev, title), m_Property(property), m_Min(min), m_Max(max), m_Value(value),
      m_TextCtrl(nullptr), m_SpinCtrl(nullptr)
{
    wxASSERT_MSG(property && value, "qbWizardPageTextAndSpinCtrl: the page needs both targets");
    *m_Value = qbWizardSpinStartValue(*m_Value, min, max);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(qbCreateWizardLabel(this, textLabel), 0, wxTOP, 7);
    m_TextCtrl = new wxTextCtrl(this, ID_TEXT, text, wxDefaultPosition, wxSize(250, -1), 0,
                                wxDefaultValidator, "text");
    column->Add(m_TextCtrl, 0, wxALL | wxEXPAND, 5);
    // ID_SPIN gives the spin control's text events the id that OnText checks for.
    m_SpinCtrl = qbAddWizardSpinRow(this, column, ID_SPIN, spinLabel, *m_Value, min, max);
    column->Add(m_Sizer, 0, wxALL, 5);
    SetSizer(column);

    // Selected so that the first keystroke replaces the starting text.
    m_TextCtrl->SelectAll();
    // Bound only now, so building the controls writes nothing back.
    Bind(wxEVT_TEXT, &qbWizardPageTextAndSpinCtrl::OnText, this);
}

void qbWizardPageTextAndSpinCtrl::OnText(wxCommandEvent& event)
{
    if (event.GetId() == ID_TEXT)
        m_Property->SetValue(m_TextCtrl->GetValue());
    else if (event.GetId() == ID_SPIN)
        *m_Value = m_SpinCtrl->GetValue();
    // Runs even for an event that has neither id.
    UpdateNext();
}
