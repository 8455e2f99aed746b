#include "Wizard.h"

#include "WizardPage.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

qbWizard::qbWizard(wxWindow* parent, const wxString& title, const wxBitmap& bitmap)
    : wxWizard(parent, wxID_ANY, title, bitmap, wxDefaultPosition,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    Bind(wxEVT_WIZARD_PAGE_SHOWN, &qbWizard::OnPageShown, this, wxID_ANY);
}

bool qbWizard::Run()
{
    qbWizardPage* first = CreatePage(ID_FIRST_PAGE, nullptr);
    if (!first)
        return false;
    // The page area grows to the largest page of the chain that starts here; without this
    // the wizard is sized to the first page alone and wider pages behind it are clipped.
    GetPageAreaSizer()->Add(first);
    RunWizard(first);
    return true;
}

namespace
{
// The page's first one-line field that can be typed into (a text field, a spin control's or an
// editable combo box's), or null: on such a page the keyboard belongs to the field, and Return
// in it still reaches the default button.
wxWindow* FieldTakingTyping(wxWindow* page)
{
    for (wxWindow* child : page->GetChildren())
    {
        if (!child->IsEnabled())
            continue;
        // dynamic_cast, not wxDynamicCast: that one downcasts before it checks the kind.
        if (auto* text = dynamic_cast<wxTextCtrl*>(child))
        {
            if (text->IsSingleLine() && text->IsEditable())
                return text;
        }
        else if (dynamic_cast<wxSpinCtrl*>(child))
            return child;
        else if (auto* combo = dynamic_cast<wxComboBox*>(child); combo && !combo->HasFlag(wxCB_READONLY))
            return combo;
    }
    return nullptr;
}
} // namespace

// Forward becomes the default button and takes the keyboard, so Return moves on whatever the
// page shows: a focused choice, list or button would take Return for itself. A page with a
// field to type into gives the keyboard to that field instead, since on GTK a focused button
// swallows what the user or a scanner types; Return in the field still presses the default
// button. The button is looked up inside this wizard, so a Forward button elsewhere under the
// same parent is never taken for it.
void qbWizard::OnPageShown(wxWizardEvent& event)
{
    auto* forward = dynamic_cast<wxButton*>(FindWindowById(wxID_FORWARD, this));
    if (forward)
        forward->SetDefault();
    wxWizardPage* page = event.GetPage();
    if (wxWindow* field = page ? FieldTakingTyping(page) : nullptr)
        field->SetFocus();
    else if (forward)
        forward->SetFocus();
}
