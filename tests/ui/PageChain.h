// A wizard for testing one page kind: its first page is whatever the test builds, followed by
// one plain page, so a test sees whether a change on the page rebuilds the chain behind it.
#pragma once

#include "Wizard.h"
#include "WizardPage.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <vector>
#include <wx/stattext.h>

namespace qbtest
{

// The plain page that follows the page under test.
class TailPage : public qbWizardPage
{
public:
    TailPage(qbWizard* wizard, int pageId, qbWizardPage* prev)
        : qbWizardPage(wizard, pageId, prev, wxString())
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(new wxStaticText(this, wxID_ANY, "tail"));
        column->Add(m_Sizer);
        SetSizer(column);
    }
};

class PageChainWizard : public qbWizard
{
public:
    using Build = std::function<qbWizardPage*(qbWizard*, qbWizardPage* previous)>;

    explicit PageChainWizard(Build build) : qbWizard(nullptr, "test", wxNullBitmap), m_Build(std::move(build))
    {
    }

    qbWizardPage* CreatePage(int id, qbWizardPage* previous) override
    {
        asked.push_back(id);
        if (id == ID_FIRST_PAGE)
            return m_Build(this, previous);
        if (id == ID_FIRST_PAGE + 1)
            return new TailPage(this, id + 1, previous);
        return nullptr;
    }

    // Builds the page under test (and its tail) as Run would, and forgets the asking.
    template <class Page> Page* First()
    {
        auto* page = dynamic_cast<Page*>(CreatePage(ID_FIRST_PAGE, nullptr));
        asked.clear();
        return page;
    }

    // How often the page under test asked for its successor since First.
    int Rebuilds() const { return int(std::count(asked.begin(), asked.end(), ID_FIRST_PAGE + 1)); }

    std::vector<int> asked;

private:
    Build m_Build;
};

// Lays the page out at its best size and checks that the text `title` sits below every other
// control of the page.
inline void ExpectTitleBelowControls(wxWindow* page, const wxString& title)
{
    page->SetSize(page->GetBestSize());
    page->Layout();
    wxWindow* text = nullptr;
    int lowest = 0;
    for (wxWindow* child : page->GetChildren())
        if (auto* label = dynamic_cast<wxStaticText*>(child); label && label->GetLabel() == title)
            text = label;
        else
            lowest = std::max(lowest, child->GetRect().GetBottom());
    ASSERT_NE(text, nullptr) << "no title " << title;
    EXPECT_GT(text->GetRect().GetTop(), lowest) << "title " << title;
}

} // namespace qbtest
