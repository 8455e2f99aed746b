// What the two grid button rows share: the owner that gets the button's click. A row with an
// owner shows the text-and-button editor; without one it keeps its row class's own editor.
#pragma once

#include "ObjectWithProperties.h"

#include <wx/propgrid/editors.h>

#include <utility>

template <class Row> class qbButtonRow : public Row
{
public:
    // Hands a button click to the owner's OnPropertyButton. Every event is reported as handled.
    bool OnEvent(wxPropertyGrid* grid, wxWindow* editor, wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_BUTTON && m_Owner)
            m_Owner->OnPropertyButton(grid, editor, event);
        return true;
    }

    qbObjectWithProperties* GetOwner() const { return m_Owner; }

protected:
    template <class... RowArguments>
    explicit qbButtonRow(qbObjectWithProperties* owner, RowArguments&&... arguments)
        : Row(std::forward<RowArguments>(arguments)...), m_Owner(owner)
    {
        if (owner)
            this->SetEditor(wxPGEditor_TextCtrlAndButton);
    }

    // Not owned.
    qbObjectWithProperties* m_Owner;
};
