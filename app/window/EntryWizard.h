// The two-page wizard in which a note is typed by hand: the fixture's UID, then the message.
// The pages write straight into the entry, which the caller owns and keeps or deletes after Run.
#pragma once

#include "Wizard.h"

class kvEntry;

class kvEntryWizard : public qbWizard
{
public:
    static constexpr int ID_PAGE_UID = 6001;
    static constexpr int ID_PAGE_MESSAGE = 6002;

    kvEntryWizard(wxWindow* parent, kvEntry* entry);
    ~kvEntryWizard() override = default;

    qbWizardPage* CreatePage(int id, qbWizardPage* previous) override;

private:
    kvEntry* m_entry;
};
