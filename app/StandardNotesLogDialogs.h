// The notes log's questions as the toolkit's modal dialogs, parented to the main window that
// owns this object.
#pragma once

#include "NotesLogDialogs.h"

class wxWindow;

class kvStandardNotesLogDialogs : public kvNotesLogDialogs
{
public:
    explicit kvStandardNotesLogDialogs(wxWindow* parent) : m_Parent(parent) {}

    bool SelectLogFolder(wxString& folder) override;
    bool SelectSavePath(wxString& path) override;
    bool SelectOpenPath(wxString& path) override;
    int AskSaveChanges() override;

private:
    wxWindow* m_Parent;
};
