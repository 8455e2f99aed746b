// A wizard page that asks for an existing file through the file dialog and puts its path
// straight into a string of the caller; the string must outlive the wizard.
#pragma once

#include "WizardPage.h"

#include <wx/button.h>
#include <wx/textctrl.h>

class qbWizardPageFileSelect : public qbWizardPage
{
public:
    // Window ids of the read-only path field and of the button that opens the dialog.
    static constexpr int ID_PATH = 6000;
    static constexpr int ID_SELECT = 6001;

    // The label is also the dialog's message; the wildcard is in the file dialog's form
    // ("Text files (*.txt)|*.txt|...").
    qbWizardPageFileSelect(qbWizard* wizard, int pageId, qbWizardPage* prev, const wxString& label,
                           const wxString& wildcard, wxString* value, const wxString& title);

    // Runs the file dialog; a chosen file's path is stored, shown and rebuilds the chain behind
    // the page. Cancel, or an OK without a path, changes nothing.
    void OnSelectFile(wxCommandEvent& event);

protected:
    wxString* m_Value;
    wxString m_Message;
    wxString m_Wildcard;
    wxTextCtrl* m_TextCtrl;
    wxButton* m_Button;
};
