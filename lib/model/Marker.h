// A group marker of the sorted pool: where the scan for one value of a leading key may start.
// Owned by the marker list that holds it; a marker owns its child list and the markers in it.
#pragma once

#include <wx/list.h>
#include <wx/string.h>

class qbMarker;
WX_DECLARE_LIST(qbMarker, qbMarkerList);

class qbMarker
{
public:
    qbMarker(const wxString& value, int position, int level);
    ~qbMarker();
    qbMarker(const qbMarker&) = delete;
    qbMarker& operator=(const qbMarker&) = delete;

    // Frees every marker of the list, depth first, and empties it.
    static void FreeAll(qbMarkerList& markers);

    wxString m_Value;
    int m_Position;
    int m_Level;
    // The markers of the next level under this one.
    qbMarkerList* m_Children;
};
