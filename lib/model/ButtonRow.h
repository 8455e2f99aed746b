// What the two grid button rows share: the owner that gets the button's click, and the
// text-and-button editor, which a row made for an owner shows whether or not it has one. A row
// made by class name keeps its row class's own editor.
#pragma once

#include "ObjectWithProperties.h"

#include <wx/propgrid/editors.h>
#include <wx/propgrid/propgrid.h>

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
    }

    void ShowButton()
    {
        // The grid's editors exist only once a grid was made or they were registered: a row made
        // before any grid would otherwise get no button.
        wxPropertyGrid::RegisterAdditionalEditors();
        this->SetEditor(wxPGEditor_TextCtrlAndButton);
    }

    // Not owned.
    qbObjectWithProperties* m_Owner;
};
