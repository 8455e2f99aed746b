// A wizard page with a labelled radio box whose selection index goes straight into an int of
// the caller; the int must outlive the wizard.
#pragma once

#include "WizardPage.h"

#include <wx/radiobox.h>

class qbWizardPageRadio : public qbWizardPage
{
public:
    // Items that read exactly "_dummy_" are hidden, so that a caller can offer a choice that
    // shows no button as selected. A bound int that is no item's index leaves the radio box's
    // own selection shown and is not written until the user chooses. Without items the page
    // shows an empty box and the arrows do nothing.
    qbWizardPageRadio(qbWizard* wizard, int pageId, qbWizardPage* prev, int* value, const wxString& label,
                      const wxArrayString& items, const wxString& title);
    // The items are the table's entries before its first null entry; none is hidden.
    qbWizardPageRadio(qbWizard* wizard, int pageId, qbWizardPage* prev, int* value, const wxString& label,
                      const wchar_t* const* items, const wxString& title);

    static int CountItems(const wchar_t* const* items);

    // Stores the selection and rebuilds the chain behind the page.
    void OnRadioBox(wxCommandEvent& event);
    // Up and Down on the page move the selection, wrapping at the ends (hidden items included).
    void OnChar(wxKeyEvent& event);

protected:
    wxRadioBox* m_RadioBox;
    int* m_Value;

private:
    qbWizardPageRadio(qbWizard* wizard, int pageId, qbWizardPage* prev, int* value, const wxString& label,
                      const wxArrayString& items, const wxString& title, bool hideDummies);
    // The selection shown; wxNOT_FOUND without items.
    int Selection() const;

    wxDECLARE_EVENT_TABLE();
};
