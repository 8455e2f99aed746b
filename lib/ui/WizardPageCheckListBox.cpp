/*
 * Builds a check list page over a caller's int used as a bit mask. The constructor checks items
 * from the mask's set bits. Every toggle rebuilds the whole mask from the check states and then
 * rebuilds the chain behind the page. The table constructor turns the table into an array and
 * delegates.
 */
#include "WizardPageCheckListBox.h"

#include "WizardPageParts.h"

#include <cstdint>

namespace
{
constexpr int MaskBits = 32;
}

qbWizardPageCheckListBox::qbWizardPageCheckListBox(qbWizard* wizard, int pageId, qbWizardPage* prev,
                                                   int* value, const wxString& label,
                                                   const wxArrayString& items, const wxString& title)
    : qbWizardPage(wizard, pageId, prev, title), m_ListBox(nullptr), m_Value(value),
      m_Count(int(items.size()))
{
    wxASSERT_MSG(value, "qbWizardPageCheckListBox: a check list page needs a mask");
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(qbCreateWizardLabel(this, label), 0, wxALL, 5);
    m_ListBox = new wxCheckListBox(this, wxID_ANY, wxDefaultPosition, wxSize(250, 200), items, 0,
                                   wxDefaultValidator, "listBox");
    column->Add(m_ListBox, 0, wxALL | wxEXPAND, 5);
    column->Add(m_Sizer, 0, wxALL, 5);
    SetSizer(column);
    CheckFromMask(m_Value);
}

qbWizardPageCheckListBox::qbWizardPageCheckListBox(qbWizard* wizard, int pageId, qbWizardPage* prev,
                                                   int* value, const wxString& label,
                                                   const wchar_t* const* items, const wxString& title)
    : qbWizardPageCheckListBox(wizard, pageId, prev, value, label, qbWizardItemsFromTable(items), title)
{
}

int qbWizardPageCheckListBox::CountItems(const wchar_t* const* items)
{
    return qbCountWizardItems(items);
}

void qbWizardPageCheckListBox::CheckFromMask(const int* mask)
{
    wxCHECK_RET(mask, "qbWizardPageCheckListBox::CheckFromMask: no mask");
    // Made unsigned so that bit 31 is tested like any other bit: a mask of 5 checks items 0 and 2.
    const auto bits = std::uint32_t(*mask);
    for (int i = 0; i < m_Count && i < MaskBits; ++i)
        if (bits & (std::uint32_t(1) << i))
            m_ListBox->Check(i);
}

void qbWizardPageCheckListBox::OnToggled(wxCommandEvent&)
{
    std::uint32_t bits = 0;
    for (int i = 0; i < m_Count && i < MaskBits; ++i)
        if (m_ListBox->IsChecked(i))
            bits |= std::uint32_t(1) << i;
    *m_Value = int(bits);
    UpdateNext();
}

// clang-format off
wxBEGIN_EVENT_TABLE(qbWizardPageCheckListBox, qbWizardPage)
    EVT_CHECKLISTBOX(wxID_ANY, qbWizardPageCheckListBox::OnToggled)
wxEND_EVENT_TABLE()
