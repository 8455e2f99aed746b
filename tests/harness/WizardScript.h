// Drives a modal wizard from a test: a step runs on each page once it is shown and the wizard
// has handled that, and buttons are pressed as a click would press them.
#pragma once

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/wizard.h>

#include <functional>

namespace qbtest
{

// From now on, `step` gets every page the wizard shows, typically to type and move on.
inline void OnEachPageShown(wxWizard& wizard, std::function<void(wxWizardPage*)> step)
{
    wizard.Bind(wxEVT_WIZARD_PAGE_SHOWN, [&wizard, step](wxWizardEvent& event) {
        event.Skip();
        wxWizardPage* page = event.GetPage();
        wizard.CallAfter([&wizard, page, step] {
            if (wizard.IsModal() && wizard.GetCurrentPage() == page)
                step(page);
        });
    });
}

// Clicks the wizard's button with this id (wxID_FORWARD, wxID_BACKWARD, wxID_CANCEL).
inline void Press(wxWizard& wizard, int id)
{
    auto* button = wxDynamicCast(wizard.FindWindow(id), wxButton);
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

} // namespace qbtest
