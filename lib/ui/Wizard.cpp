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
    // The page area grows to the largest page of the chain that starts here; without this
    // the wizard is sized to the first page alone and wider pages behind it are clipped.
    GetPageAreaSizer()->Add(first);
    RunWizard(first);
    return true;
}

// Forward becomes the default button, so Return in a one-line field moves on. The keyboard goes
// to the page (and from there to its first field), not to the button: on GTK a focused button
// would swallow what the user or a scanner types. The button is looked up inside this wizard,
// so a Forward button elsewhere under the same parent is never taken for it.
void qbWizard::OnPageShown(wxWizardEvent& event)
{
    if (auto* forward = wxDynamicCast(FindWindowById(wxID_FORWARD, this), wxButton))
        forward->SetDefault();
    if (wxWizardPage* page = event.GetPage())
        page->SetFocus();
}
