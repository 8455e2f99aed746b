/*
 * Implements the page chain. Each page asks its wizard's factory for its successor inside its
 * constructor, so creating the first page builds the whole chain. UpdateNext later prunes the
 * chain and asks again, and Return on a page becomes a click on the Forward button.
 */
#include "WizardPage.h"

#include "Wizard.h"

#include <wx/stattext.h>

wxBEGIN_EVENT_TABLE(qbWizardPage, wxWizardPage)
    EVT_KEY_DOWN(qbWizardPage::OnKeyDown)
wxEND_EVENT_TABLE()

qbWizardPage::qbWizardPage(qbWizard* wizard, int pageId, qbWizardPage* prev, wxString title)
    : wxWizardPage(wizard), m_PageId(pageId), m_Prev(prev), m_Next(nullptr), m_Sizer(nullptr)
{
    m_Next = wizard->CreatePage(m_PageId, this);
    m_Sizer = new wxBoxSizer(wxHORIZONTAL);
    if (!title.empty())
    {
        auto* text = new wxStaticText(this, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, 0,
                                      "staticText");
        m_Sizer->Add(text, 0, wxTOP, 10);
    }
}

wxWizardPage* qbWizardPage::GetPrev() const
{
    return m_Prev;
}

wxWizardPage* qbWizardPage::GetNext() const
{
    return m_Next;
}

void qbWizardPage::UpdateNext()
{
    auto* wizard = dynamic_cast<qbWizard*>(GetParent());
    wxCHECK_RET(wizard, "qbWizardPage::UpdateNext: the page's parent is no qbWizard");

    if (m_Next)
    {
        // Unlinks and deletes one page at a time behind m_Next, until m_Next has no successor: for
        // a chain A, B, C, D rebuilt from A, C and D are deleted and B is kept.
        while (qbWizardPage* behind = m_Next->m_Next)
        {
            m_Next->m_Next = behind->m_Next;
            delete behind;
        }
    }
    qbWizardPage* next = wizard->CreatePage(m_PageId, this);
    // When the factory answers null, the old next page stays linked.
    if (next)
        m_Next = next;
}

void qbWizardPage::OnKeyDown(wxKeyEvent& event)
{
    if (event.GetUnicodeKey() == WXK_RETURN)
        ClickForward();
    else
        event.Skip();
}

void qbWizardPage::ClickForward()
{
    wxWindow* forward = FindWindowById(wxID_FORWARD, GetParent());
    if (!forward)
        return;
    wxCommandEvent click(wxEVT_BUTTON, wxID_FORWARD);
    click.SetEventObject(forward);
    ProcessEvent(click);
}
