// Parts shared by the library's wizard page kinds: the label, the spin row of the number pages
// and the item lists of the choice pages.
#pragma once

#include <wx/arrstr.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

// The static text that labels a page's control.
wxStaticText* qbCreateWizardLabel(wxWindow* page, const wxString& label);

// The value a spin page starts from: `value` when it lies in min..max, else 1, even where 1
// lies outside the range too (the control then shows the bound nearest to it).
int qbWizardSpinStartValue(int value, int min, int max);

// A row of a label and a spin control showing `value` that wraps at the range ends, added to
// `column`; answers the spin control.
wxSpinCtrl* qbAddWizardSpinRow(wxWindow* page, wxSizer* column, int id, const wxString& label, int value,
                               int min, int max);

// The choice pages take their items as a string array or as a table of wide strings ended by a
// null entry. The number of entries before the table's first null entry; 0 for no table at all.
int qbCountWizardItems(const wchar_t* const* items);

// The entries before the table's first null entry, in table order.
wxArrayString qbWizardItemsFromTable(const wchar_t* const* items);

// The index of the first item that equals `value` exactly; the first item when none does;
// wxNOT_FOUND when there are no items.
int qbWizardItemToSelect(const wxArrayString& items, const wxString& value);
