// The entry wizard's UID page: a text page that takes the UID out of a QR-code scanner's
// "UID: " output. Owned, like every page, by its wizard.
#pragma once

#include "WizardPageTextCtrl.h"

class kvWizardPageTextCtrl : public qbWizardPageTextCtrl
{
public:
    using qbWizardPageTextCtrl::qbWizardPageTextCtrl;
    ~kvWizardPageTextCtrl() override = default;

    // Once the 13 UID characters after the scanner's prefix have all arrived, the field keeps
    // only them; anything typed before the prefix goes with it.
    void OnTextChanged(wxCommandEvent& event) override;
};
