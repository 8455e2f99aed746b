// A wizard dialog driven by a page factory: derived wizards answer which page follows which.
// The caller constructs it, calls Run, reads the return code and destroys it with its pages.
#pragma once

#include <wx/wizard.h>

class qbWizardPage;

class qbWizard : public wxWizard
{
public:
    // The page id with which Run asks the factory for the first page.
    static constexpr int ID_FIRST_PAGE = 6000;

    qbWizard(wxWindow* parent, const wxString& title, const wxBitmap& bitmap);

    // Answers a new page, built on this wizard with `previous` as its previous page, that
    // follows the page with the page id `id`, or null when no page follows. It is asked again
    // whenever a page rebuilds its chain, and must answer a fresh page each time. `previous`
    // may still be inside its own constructor: hand it on, call nothing on it.
    virtual qbWizardPage* CreatePage(int id, qbWizardPage* previous) = 0;

    // Runs the wizard modally from the factory's first page. False when there is none and
    // nothing was shown; otherwise true whatever the user did: the outcome is the return code,
    // wxID_OK when the user went past the last page.
    bool Run();

    void OnPageShown(wxWizardEvent& event);
};
