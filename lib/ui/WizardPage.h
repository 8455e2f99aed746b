// Base of every wizard page: links the page into the chain its qbWizard's factory answers, and
// rebuilds the chain behind it when its value changes. Pages are child windows of the wizard.
#pragma once

#include <wx/sizer.h>
#include <wx/wizard.h>

class qbWizard;

class qbWizardPage : public wxWizardPage
{
public:
    // Asks the wizard for the page that follows while this one is still being built, so the
    // whole chain behind it exists (depth first) once the constructor returns. The title, when
    // not empty, goes into m_Sizer, which each page kind adds below its own controls.
    qbWizardPage(qbWizard* wizard, int pageId, qbWizardPage* prev, wxString title);

    wxWizardPage* GetPrev() const override;
    wxWizardPage* GetNext() const override;

    int GetPageId() const { return m_PageId; }

    // Drops the pages behind the next one and asks the factory again for the next page, so
    // later pages see the value just written. A next page that the factory replaces stays a
    // hidden child of the wizard until the wizard goes, so nothing that still points at it
    // dangles; pages before this one are never touched.
    void UpdateNext();

    // Enter on the page itself acts as the Forward button.
    virtual void OnKeyDown(wxKeyEvent& event);
    void ClickForward();

protected:
    int m_PageId;
    qbWizardPage* m_Prev;
    qbWizardPage* m_Next;
    wxBoxSizer* m_Sizer;

private:
    wxDECLARE_EVENT_TABLE();
};
