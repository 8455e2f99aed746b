/*
 * Shared helpers of the page kinds. None of them keeps state, and the item helpers treat a null
 * table as empty.
 */
#include "WizardPageParts.h"

wxStaticText* qbCreateWizardLabel(wxWindow* page, const wxString& label)
{
    return new wxStaticText(page, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0, "staticText");
}

int qbWizardSpinStartValue(int value, int min, int max)
{
    // A value of 50 in 0..10 starts at 1; a value of 7 in 0..10 stays 7.
    return value < min || value > max ? 1 : value;
}

wxSpinCtrl* qbAddWizardSpinRow(wxWindow* page, wxSizer* column, int id, const wxString& label, int value,
                               int min, int max)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(qbCreateWizardLabel(page, label), 0, wxTOP, 10);
    auto* spin = new wxSpinCtrl(page, id, wxString::Format("%d", value), wxDefaultPosition, wxDefaultSize,
                                wxSP_ARROW_KEYS | wxSP_WRAP, min, max, 0, "wxSpinCtrl");
    row->Add(spin, 0, wxALL, 5);
    column->Add(row, 0, wxALL, 5);
    return spin;
}

int qbCountWizardItems(const wchar_t* const* items)
{
    int count = 0;
    if (items)
        while (items[count])
            ++count;
    return count;
}

wxArrayString qbWizardItemsFromTable(const wchar_t* const* items)
{
    wxArrayString array;
    const int count = qbCountWizardItems(items);
    // Reserves the counted size, so the array grows once.
    array.reserve(count);
    for (int i = 0; i < count; ++i)
        array.push_back(items[i]);
    return array;
}

int qbWizardItemToSelect(const wxArrayString& items, const wxString& value)
{
    const int index = items.Index(value, /*bCase=*/true);
    // An empty list answers Index's not-found result; otherwise a miss falls back to item 0.
    if (index != wxNOT_FOUND || items.empty())
        return index;
    return 0;
}
