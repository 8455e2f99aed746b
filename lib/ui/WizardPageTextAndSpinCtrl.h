// A wizard page that asks for a text and a whole number: a labelled text field bound to a
// string property and a labelled spin control bound to an int. Both targets belong to the
// caller and must outlive the wizard.
#pragma once

#include "WizardPage.h"

#include <wx/spinctrl.h>
#include <wx/textctrl.h>

class qbStringProperty;

class qbWizardPageTextAndSpinCtrl : public qbWizardPage
{
public:
    // Window ids of the text field and the spin control; text events carry them.
    static constexpr int ID_TEXT = 6000;
    static constexpr int ID_SPIN = 6001;

    // A bound int outside the range is set to 1 first, as on the spin page.
    qbWizardPageTextAndSpinCtrl(qbWizard* wizard, int pageId, qbWizardPage* prev, const wxString& textLabel,
                                const wxString& text, qbStringProperty* property, int* value,
                                const wxString& spinLabel, int min, int max, const wxString& title);

    // Stores the field that changed (the text or the number), then rebuilds the chain behind
    // the page whatever the event's id.
    void OnText(wxCommandEvent& event);

protected:
    qbStringProperty* m_Property;
    int m_Min;
    int m_Max;
    int* m_Value;
    wxTextCtrl* m_TextCtrl;
    wxSpinCtrl* m_SpinCtrl;
};
