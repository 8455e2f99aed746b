/*
 * Builds a radio page bound to a caller's int index. Both public constructors delegate to the
 * private one. Only the array form hides items named _dummy_, whose slots stay in the box so that
 * indices still match the item list. Selections made in the box, or with the Up and Down keys,
 * write the index and rebuild the chain.
 */
#include "WizardPageRadio.h"

#include "WizardPageParts.h"

qbWizardPageRadio::qbWizardPageRadio(qbWizard* wizard, int pageId, qbWizardPage* prev, int* value,
                                     const wxString& label, const wxArrayString& items, const wxString& title)
    : qbWizardPageRadio(wizard, pageId, prev, value, label, items, title, true)
{
}

qbWizardPageRadio::qbWizardPageRadio(qbWizard* wizard, int pageId, qbWizardPage* prev, int* value,
                                     const wxString& label, const wchar_t* const* items,
                                     const wxString& title)
    : qbWizardPageRadio(wizard, pageId, prev, value, label, qbWizardItemsFromTable(items), title, false)
{
}

qbWizardPageRadio::qbWizardPageRadio(qbWizard* wizard, int pageId, qbWizardPage* prev, int* value,
                                     const wxString& label, const wxArrayString& items, const wxString& title,
                                     bool hideDummies)
    : qbWizardPage(wizard, pageId, prev, title), m_RadioBox(nullptr), m_Value(value)
{
    wxASSERT_MSG(value, "qbWizardPageRadio: a radio page needs a value");
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(qbCreateWizardLabel(this, label), 0, wxALL, 5);
    const int count = int(items.size());
    m_RadioBox = new wxRadioBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, items,
                                count < 10 ? 1 : 2, wxRA_SPECIFY_COLS, wxDefaultValidator, "radioBox");
    column->Add(m_RadioBox, 0, wxALL, 5);
    column->Add(m_Sizer, 0, wxALL, 5);
    SetSizer(column);

    if (hideDummies)
        for (int i = 0; i < count; ++i)
            if (items[i] == "_dummy_")
                m_RadioBox->Show(i, false);
    // An out-of-range bound index leaves the box's default selection and is not written back until
    // the user chooses.
    if (*m_Value >= 0 && *m_Value < count)
        m_RadioBox->SetSelection(*m_Value);
}

int qbWizardPageRadio::CountItems(const wchar_t* const* items)
{
    return qbCountWizardItems(items);
}

int qbWizardPageRadio::Selection() const
{
    // The toolkit's radio box has no selection to give without items.
    return m_RadioBox->GetCount() ? m_RadioBox->GetSelection() : wxNOT_FOUND;
}

void qbWizardPageRadio::OnRadioBox(wxCommandEvent&)
{
    *m_Value = Selection();
    UpdateNext();
}

void qbWizardPageRadio::OnChar(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key != WXK_DOWN && key != WXK_UP)
    {
        event.Skip();
        return;
    }
    const int count = int(m_RadioBox->GetCount());
    if (count == 0)
        return;
    // Wraps at both ends. With 4 items, Down from 3 selects 0 and Up from 0 selects 3; with no
    // selection (-1), Down selects 0 and Up selects 3.
    const int selection = m_RadioBox->GetSelection();
    if (key == WXK_DOWN)
        m_RadioBox->SetSelection(selection + 1 < count ? selection + 1 : 0);
    else
        m_RadioBox->SetSelection(selection > 0 ? selection - 1 : count - 1);
    *m_Value = m_RadioBox->GetSelection();
    UpdateNext();
}

// clang-format off
wxBEGIN_EVENT_TABLE(qbWizardPageRadio, qbWizardPage)
    EVT_RADIOBOX(wxID_ANY, qbWizardPageRadio::OnRadioBox)
    EVT_CHAR(qbWizardPageRadio::OnChar)
wxEND_EVENT_TABLE()
