// A wizard page with a label and a one-line text field whose every change goes straight into
// a string property. The property belongs to the caller and must outlive the wizard.
#pragma once

#include "WizardPage.h"

#include <wx/textctrl.h>

class qbStringProperty;

class qbWizardPageTextCtrl : public qbWizardPage
{
public:
    // The window id of the page's text field; text events with another id are not the field's.
    static constexpr int ID_TEXT = 6000;

    qbWizardPageTextCtrl(qbWizard* wizard, int pageId, qbWizardPage* prev, const wxString& label,
                         const wxString& value, qbStringProperty* property,
                         const wxString& title);

    // Stores the field's text in the property and rebuilds the chain behind the page.
    virtual void OnTextChanged(wxCommandEvent& event);

protected:
    qbStringProperty* m_Property;
    wxTextCtrl* m_TextCtrl;
};
