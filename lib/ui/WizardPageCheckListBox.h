// A wizard page with a labelled check list whose checked items go straight into a bit mask of
// the caller (bit i for item i); the mask must outlive the wizard.
#pragma once

#include "WizardPage.h"

#include <wx/checklst.h>

class qbWizardPageCheckListBox : public qbWizardPage
{
public:
    // A mask holds 32 bits: items from index 32 on are neither checked from it nor stored in it.
    qbWizardPageCheckListBox(qbWizard* wizard, int pageId, qbWizardPage* prev, int* value,
                             const wxString& label, const wxArrayString& items, const wxString& title);
    // The items are the table's entries before its first null entry.
    qbWizardPageCheckListBox(qbWizard* wizard, int pageId, qbWizardPage* prev, int* value,
                             const wxString& label, const wchar_t* const* items, const wxString& title);

    static int CountItems(const wchar_t* const* items);

    // Rebuilds the mask from every item and rebuilds the chain behind the page.
    void OnToggled(wxCommandEvent& event);
    // Checks the item of every set bit of the mask; never unchecks.
    void CheckFromMask(const int* mask);

protected:
    wxCheckListBox* m_ListBox;
    int* m_Value;
    int m_Count;

private:
    wxDECLARE_EVENT_TABLE();
};
