/*
 * Builds a combo box page bound to a caller's string. Both constructors fill m_Choices and hand
 * over to Build. The array form uses wxID_ANY and has Build write the shown text back; the table
 * form uses ID_COMBO and leaves the string as it is. Afterwards every text change or list choice
 * copies the combo box's text into the string and rebuilds the chain.
 */
#include "WizardPageComboBox.h"

#include "WizardPageParts.h"

qbWizardPageComboBox::qbWizardPageComboBox(qbWizard* wizard, int pageId, qbWizardPage* prev, wxString* value,
                                           const wxString& label, const wxArrayString& items,
                                           const wxString& title, bool readOnly)
    : qbWizardPage(wizard, pageId, prev, title), m_ComboBox(nullptr), m_Value(value), m_ReadOnly(readOnly),
      m_Choices(items)
{
    Build(label, wxID_ANY, true);
}

qbWizardPageComboBox::qbWizardPageComboBox(qbWizard* wizard, int pageId, qbWizardPage* prev, wxString* value,
                                           const wxString& label, const wchar_t* const* items,
                                           const wxString& title, bool readOnly)
    : qbWizardPage(wizard, pageId, prev, title), m_ComboBox(nullptr), m_Value(value), m_ReadOnly(readOnly),
      m_Choices(qbWizardItemsFromTable(items))
{
    Build(label, ID_COMBO, false);
}

int qbWizardPageComboBox::CountItems(const wchar_t* const* items)
{
    return qbCountWizardItems(items);
}

void qbWizardPageComboBox::Build(const wxString& label, int id, bool storeShown)
{
    wxASSERT_MSG(m_Value, "qbWizardPageComboBox: a combo box page needs a text");
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(qbCreateWizardLabel(this, label), 0, wxALL, 5);
    // The box starts with the bound text as its value, which the selection below may then replace
    // with an item's text.
    auto* combo = new wxComboBox(this, id, *m_Value, wxDefaultPosition, wxDefaultSize, m_Choices,
                                 m_ReadOnly ? wxCB_READONLY : 0, wxDefaultValidator, "comboBox");
    column->Add(combo, 0, wxALL, 5);
    column->Add(m_Sizer, 0, wxALL, 5);
    SetSizer(column);

    const int selection = qbWizardItemToSelect(m_Choices, *m_Value);
    if (selection != wxNOT_FOUND)
        combo->SetSelection(selection);
    if (storeShown)
        *m_Value = combo->GetValue();
    // Set last, so that the events of building the control write nothing back.
    m_ComboBox = combo;
}

void qbWizardPageComboBox::OnComboBox(wxCommandEvent&)
{
    if (!m_ComboBox)
        return;
    *m_Value = m_ComboBox->GetValue();
    UpdateNext();
}

void qbWizardPageComboBox::OnKeyDown(wxKeyEvent& event)
{
    // On a read-only box's page, every key-down the page receives stops here without Skip.
    if (!m_ReadOnly)
        qbWizardPage::OnKeyDown(event);
}

// clang-format off
wxBEGIN_EVENT_TABLE(qbWizardPageComboBox, qbWizardPage)
    EVT_COMBOBOX(wxID_ANY, qbWizardPageComboBox::OnComboBox)
    EVT_TEXT(wxID_ANY, qbWizardPageComboBox::OnComboBox)
wxEND_EVENT_TABLE()
