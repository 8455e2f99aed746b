// A wizard page that offers named pictures in a list and puts the index of the chosen row
// straight into an int of the caller. The caller keeps the int and the image list alive while
// the page lives.
#pragma once

#include "WizardPage.h"

#include <wx/imaglist.h>
#include <wx/listctrl.h>

class qbWizardPageBitmap : public qbWizardPage
{
public:
    // One row per image, showing the image and the name of the same index; a row without a
    // name shows no text. The row at the bound int starts selected; a bound int that is no
    // row's index selects nothing.
    qbWizardPageBitmap(qbWizard* wizard, int pageId, qbWizardPage* prev, int* value, const wxString& label,
                       const wxArrayString& names, wxImageList* images, const wxString& title);

    // Stores the selected row's index. Unlike the other page kinds, the chain behind the page
    // is left as it is.
    void OnItemSelected(wxListEvent& event);

protected:
    wxListCtrl* m_ListCtrl;
    wxImageList* m_ImageList;
    int* m_Value;

private:
    wxDECLARE_EVENT_TABLE();
};
