/*
 * Binds a labelled spin control to a caller's int. The constructor brings the int into the range
 * and builds the row. Each text event on the page then copies the control's number into the int
 * and rebuilds the pages behind.
 */
#include "WizardPageSpinCtrl.h"

#include "WizardPageParts.h"

#include <wx/textctrl.h>

qbWizardPageSpinCtrl::qbWizardPageSpinCtrl(qbWizard* wizard, int pageId, qbWizardPage* prev, int* value,
                                           const wxString& label, int min, int max, const wxString& title)
    : qbWizardPage(wizard, pageId, prev, title), m_SpinCtrl(nullptr), m_Value(value), m_Min(min), m_Max(max)
{
    wxASSERT_MSG(value, "qbWizardPageSpinCtrl: a spin page needs a value");
    *m_Value = qbWizardSpinStartValue(*m_Value, min, max);
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_SpinCtrl = qbAddWizardSpinRow(this, column, wxID_ANY, label, *m_Value, min, max);
    column->Add(m_Sizer, 0, wxALL, 5);
    SetSizer(column);
}

void qbWizardPageSpinCtrl::OnSpin(wxCommandEvent&)
{
    // Null until qbAddWizardSpinRow returns, so events raised while the row is being built are
    // ignored.
    if (!m_SpinCtrl)
        return;
    *m_Value = m_SpinCtrl->GetValue();
    UpdateNext();
}

// clang-format off
wxBEGIN_EVENT_TABLE(qbWizardPageSpinCtrl, qbWizardPage)
    EVT_TEXT(wxID_ANY, qbWizardPageSpinCtrl::OnSpin)
wxEND_EVENT_TABLE()
