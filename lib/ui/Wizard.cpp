#include "Wizard.h"

#include "WizardPage.h"

#include <wx/button.h>

qbWizard::qbWizard(wxWindow* parent, const wxString& title, const wxBitmap& bitmap)
    : wxWizard(parent, wxID_ANY, title, bitmap, wxDefaultPosition,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    Bind(wxEVT_WIZARD_PAGE_SHOWN, &qbWizard::OnPageShown, this, wxID_ANY);
}

bool qbWizard::Run()
{
    qbWizardPage* first = CreatePage(ID_FIRST_PAGE, nullptr);
    if (!first)
        return false;
    RunWizard(first);
    return true;
}

void qbWizard::OnPageShown(wxWizardEvent& event)
{
    wxWindow* forward = FindWindowById(wxID_FORWARD, this);
    if (!forward)
        return;
    if (auto* button = wxDynamicCast(forward, wxButton))
        button->SetDefault();
    forward->SetFocus();
}
