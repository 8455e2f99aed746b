/*
 * Builds a drop-down choice page bound to a caller's string. Both public constructors delegate to
 * the private one. Only the array form writes the shown selection back at once; the table form
 * leaves the bound string untouched until OnChoice. OnChoice copies the selected text and rebuilds
 * the chain.
 */
#include "WizardPageChoice.h"

#include "WizardPageParts.h"

qbWizardPageChoice::qbWizardPageChoice(qbWizard* wizard, int pageId, qbWizardPage* prev, wxString* value,
                                       const wxString& label, const wxArrayString& items,
                                       const wxString& title)
    : qbWizardPageChoice(wizard, pageId, prev, value, label, items, title, true)
{
}

qbWizardPageChoice::qbWizardPageChoice(qbWizard* wizard, int pageId, qbWizardPage* prev, wxString* value,
                                       const wxString& label, const wchar_t* const* items,
                                       const wxString& title)
    : qbWizardPageChoice(wizard, pageId, prev, value, label, qbWizardItemsFromTable(items), title, false)
{
}

qbWizardPageChoice::qbWizardPageChoice(qbWizard* wizard, int pageId, qbWizardPage* prev, wxString* value,
                                       const wxString& label, const wxArrayString& items,
                                       const wxString& title, bool storeSelection)
    : qbWizardPage(wizard, pageId, prev, title), m_Choice(nullptr), m_Value(value), m_Choices(items)
{
    wxASSERT_MSG(value, "qbWizardPageChoice: a choice page needs a text");
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(qbCreateWizardLabel(this, label), 0, wxALL, 5);
    m_Choice = new wxChoice(this, ID_CHOICE, wxDefaultPosition, wxDefaultSize, m_Choices, 0,
                            wxDefaultValidator, "choice");
    column->Add(m_Choice, 0, wxALL, 5);
    column->Add(m_Sizer, 0, wxALL, 5);
    SetSizer(column);

    // For items A and B, a bound B selects index 1. A bound C selects index 0, and the array form
    // then rewrites the string to A.
    const int selection = qbWizardItemToSelect(m_Choices, *m_Value);
    if (selection != wxNOT_FOUND)
        m_Choice->SetSelection(selection);
    if (storeSelection)
        *m_Value = m_Choice->GetStringSelection();
}

int qbWizardPageChoice::CountItems(const wchar_t* const* items)
{
    return qbCountWizardItems(items);
}

void qbWizardPageChoice::OnChoice(wxCommandEvent&)
{
    // Ignores an event that arrives while m_Choice is still unset.
    if (!m_Choice)
        return;
    *m_Value = m_Choice->GetStringSelection();
    // Runs after the store, so the factory sees the new text when it builds the next page.
    UpdateNext();
}

// clang-format off
wxBEGIN_EVENT_TABLE(qbWizardPageChoice, qbWizardPage)
    EVT_CHOICE(wxID_ANY, qbWizardPageChoice::OnChoice)
wxEND_EVENT_TABLE()
