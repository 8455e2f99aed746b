// A wizard page that asks for a whole number with a labelled spin control; every change goes
// straight into an int of the caller, which must outlive the wizard.
#pragma once

#include "WizardPage.h"

#include <wx/spinctrl.h>

class qbWizardPageSpinCtrl : public qbWizardPage
{
public:
    // A bound value outside minimum..maximum is set to 1 first, even where 1 is outside the
    // range too; the control then shows the bound nearest to 1 until the user changes it.
    qbWizardPageSpinCtrl(qbWizard* wizard, int pageId, qbWizardPage* prev, int* value, const wxString& label,
                         int min, int max, const wxString& title);

    // Stores the control's number and rebuilds the chain behind the page.
    void OnSpin(wxCommandEvent& event);

protected:
    wxSpinCtrl* m_SpinCtrl;
    int* m_Value;
    int m_Min;
    int m_Max;

private:
    wxDECLARE_EVENT_TABLE();
};
