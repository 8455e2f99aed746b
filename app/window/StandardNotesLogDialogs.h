// The notes log's questions as the toolkit's modal dialogs, and its notice of a log that cannot
// be written as a modeless one, all parented to the main window that owns this object.
#pragma once

#include "NotesLogDialogs.h"

class wxDialog;
class wxStaticText;
class wxWindow;

class kvStandardNotesLogDialogs : public kvNotesLogDialogs
{
public:
    explicit kvStandardNotesLogDialogs(wxWindow* parent) : m_Parent(parent) {}

    bool SelectLogFolder(wxString& folder) override;
    bool SelectSavePath(wxString& path) override;
    bool SelectOpenPath(wxString& path) override;
    int AskSaveChanges() override;
    void ShowWriteProblem(const wxString& message) override;

private:
    wxWindow* m_Parent;
    // Made at the first problem and kept (hidden once dismissed) with the window, its parent.
    wxDialog* m_Notice = nullptr;
    wxStaticText* m_NoticeText = nullptr;
};
