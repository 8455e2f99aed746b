// A wizard page with a labelled combo box, editable or read-only, whose text goes straight
// into a string of the caller; the string must outlive the wizard.
#pragma once

#include "WizardPage.h"

#include <wx/combobox.h>

class qbWizardPageComboBox : public qbWizardPage
{
public:
    // The combo box's window id when the items come as a table.
    static constexpr int ID_COMBO = 6000;

    // The bound text selects its item, or the first item when it is none; the bound text is
    // then set to what the combo box shows.
    qbWizardPageComboBox(qbWizard* wizard, int pageId, qbWizardPage* prev, wxString* value,
                         const wxString& label, const wxArrayString& items, const wxString& title,
                         bool readOnly);
    // The items are the table's entries before its first null entry. The same selection, but
    // the bound text keeps what it holds until the user changes the combo box.
    qbWizardPageComboBox(qbWizard* wizard, int pageId, qbWizardPage* prev, wxString* value,
                         const wxString& label, const wchar_t* const* items, const wxString& title,
                         bool readOnly);

    static int CountItems(const wchar_t* const* items);

    // Stores the combo box's text and rebuilds the chain behind the page.
    void OnComboBox(wxCommandEvent& event);
    // Enter moves forward from an editable combo box only: in a read-only one it is consumed.
    void OnKeyDown(wxKeyEvent& event) override;

protected:
    wxComboBox* m_ComboBox;
    wxString* m_Value;
    bool m_ReadOnly;
    wxArrayString m_Choices;

private:
    void Build(const wxString& label, int id, bool storeShown);

    wxDECLARE_EVENT_TABLE();
};
