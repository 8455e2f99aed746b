/*
 * Implements marker ownership. Each marker makes its child list when constructed and frees that
 * list, with every marker in it, when destroyed.
 */
#include "Marker.h"

#include <wx/listimpl.cpp>
WX_DEFINE_LIST(qbMarkerList);

qbMarker::qbMarker(const wxString& value, int position, int level)
    : m_Value(value), m_Position(position), m_Level(level), m_Children(new qbMarkerList)
{
}

qbMarker::~qbMarker()
{
    FreeAll(*m_Children);
    delete m_Children;
}

void qbMarker::FreeAll(qbMarkerList& markers)
{
    for (qbMarker* marker : markers)
        delete marker;
    // Clear only removes the nodes; the markers were already deleted above.
    markers.Clear();
}
