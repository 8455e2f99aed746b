// One shared copy of each label text. Properties and objects keep their label, name, group and
// XML name texts here, so objects of one kind share them. It owns its texts; they live until
// the list goes at exit, so pointers handed out stay valid while the program runs. GUI thread
// only, like the objects that use it.
#pragma once

#include <wx/list.h>
#include <wx/string.h>

#include <memory>

WX_DECLARE_LIST(wxString, qbLabelListBase);

class qbLabelList : public qbLabelListBase
{
public:
    qbLabelList();
    ~qbLabelList();

    qbLabelList(const qbLabelList&) = delete;
    qbLabelList& operator=(const qbLabelList&) = delete;

    // The stored text equal to the label (the first such), or a new stored copy of it.
    wxString* FindOrAddLabel(const wxString& label);
    // Moves whenever a text was added to the list other than by FindOrAddLabel, or one was taken
    // out. While it stays put, FindOrAddLabel gives the same text the same answer, so callers may
    // keep what they derived from its answers. Texts swapped in place (a node's SetData, a write
    // through an iterator, Sort) are not noticed.
    unsigned GetChangeCount();

    // The list behind g_LabelList, made on first use so that static initialisers may use it.
    static qbLabelList& Global();
    // The shared copy of a text.
    static const wxString* Intern(const wxString& text) { return Global().FindOrAddLabel(text); }

protected:
    // Every node comes through here, so an addition behind FindOrAddLabel's back is noticed even
    // when a removal keeps the count where it was.
    wxNodeBase* CreateNode(wxNodeBase* previous, wxNodeBase* next, void* data,
                           const wxListKey& key = wxDefaultListKey) override;

private:
    struct Index;
    std::unique_ptr<Index> m_Index;

    // Rebuilds the index when the list was changed behind FindOrAddLabel's back: a node was made
    // that FindOrAddLabel did not index, or the count moved (every removal lowers it).
    void Refresh();
};

// The program's one label list; usable from static initialisers of any translation unit.
extern qbLabelList& g_LabelList;
