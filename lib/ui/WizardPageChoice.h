// A wizard page with a labelled drop-down choice whose selected item goes straight into a
// string of the caller; the string must outlive the wizard.
#pragma once

#include "WizardPage.h"

#include <wx/choice.h>

class qbWizardPageChoice : public qbWizardPage
{
public:
    // The choice's window id.
    static constexpr int ID_CHOICE = 6000;

    // The bound text selects its item, or the first item when it is none; the bound text is
    // then set to the selected item (empty when there are no items).
    qbWizardPageChoice(qbWizard* wizard, int pageId, qbWizardPage* prev, wxString* value,
                       const wxString& label, const wxArrayString& items, const wxString& title);
    // The items are the table's entries before its first null entry. The same selection, but
    // the bound text keeps what it holds until the user chooses.
    qbWizardPageChoice(qbWizard* wizard, int pageId, qbWizardPage* prev, wxString* value,
                       const wxString& label, const wchar_t* const* items, const wxString& title);

    static int CountItems(const wchar_t* const* items);

    // Stores the selected item's text and rebuilds the chain behind the page.
    void OnChoice(wxCommandEvent& event);

protected:
    wxChoice* m_Choice;
    wxString* m_Value;
    wxArrayString m_Choices;

private:
    qbWizardPageChoice(qbWizard* wizard, int pageId, qbWizardPage* prev, wxString* value,
                       const wxString& label, const wxArrayString& items, const wxString& title,
                       bool storeSelection);

    wxDECLARE_EVENT_TABLE();
};
