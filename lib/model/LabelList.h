// A list that keeps one copy of each label text, for callers that want to share theirs. It owns
// its texts and deletes them when it goes. The model keeps its own texts elsewhere, so what a
// caller does to this list, or to a text it was given, reaches no property.
#pragma once

#include <wx/list.h>
#include <wx/string.h>

WX_DECLARE_LIST(wxString, qbLabelListBase);

class qbLabelList : public qbLabelListBase
{
public:
    qbLabelList();

    qbLabelList(const qbLabelList&) = delete;
    qbLabelList& operator=(const qbLabelList&) = delete;

    // The first stored text equal to the label, or a new stored copy of it appended to the list.
    wxString* FindOrAddLabel(const wxString& label);
};

// The program's one label list.
extern qbLabelList g_LabelList;
