// Clicks a row of a list as a person does, with the mouse, holding a modifier key or none.
#pragma once

#include "TestSupport.h"

#include <wx/listctrl.h>
#include <wx/uiaction.h>

namespace qbtest
{

// `modifier` is WXK_SHIFT, WXK_CONTROL or 0.
inline void ClickRow(wxUIActionSimulator& sim, wxListCtrl* list, long row, int modifier = 0)
{
    wxRect rect;
    list->GetItemRect(row, rect);
    sim.MouseMove(list->ClientToScreen(rect.GetPosition() + wxPoint(30, rect.height / 2)));
    Pump(30);
    if (modifier)
        sim.KeyDown(modifier);
    sim.MouseClick();
    if (modifier)
        sim.KeyUp(modifier);
    Pump(80);
}

} // namespace qbtest
