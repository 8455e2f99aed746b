// Clicks a row of a list as a person does, with the mouse, holding a modifier key or none.
#pragma once

#include "TestSupport.h"

#include <wx/listctrl.h>
#include <wx/uiaction.h>

namespace qbtest
{

// A point on the screen inside the row, where a person would click it.
inline wxPoint RowPoint(const wxListCtrl* list, long row)
{
    wxRect rect;
    list->GetItemRect(row, rect);
    return list->ClientToScreen(rect.GetPosition() + wxPoint(30, rect.height / 2));
}

// `modifier` is WXK_SHIFT, WXK_CONTROL or 0.
inline void ClickRow(wxUIActionSimulator& sim, wxListCtrl* list, long row, int modifier = 0)
{
    sim.MouseMove(RowPoint(list, row));
    Pump(30);
    if (modifier)
        sim.KeyDown(modifier);
    sim.MouseClick();
    if (modifier)
        sim.KeyUp(modifier);
    Pump(80);
}

} // namespace qbtest
