/*
 * Turns a category heading into a grid category row and otherwise carries no value: saving,
 * reading variants, grid changes and checks do nothing, its text and variant are empty, and it
 * compares equal to anything. Its expanded state is the only thing it keeps, and that decides
 * whether the row starts collapsed.
 */
#include "CategoryProperty.h"

#include <wx/propgrid/propgrid.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbCategoryProperty, qbObject);

qbCategoryProperty::qbCategoryProperty()
{
    Init(nullptr, wxString());
}

qbCategoryProperty::qbCategoryProperty(qbObjectWithProperties* owner, const wxString& label)
    : qbProperty(owner)
{
    Init(owner, label);
}

void qbCategoryProperty::Init(qbObjectWithProperties* owner, const wxString& label)
{
    qbProperty::Init(owner, label, wxPG_LABEL_STRING, 0);
}

wxPGProperty* qbCategoryProperty::AddPropertyToPropertyGrid(wxPropertyGrid* grid)
{
    // Named by its label, whatever name the object gave it.
    auto* row = new wxPropertyCategory(GetLabel(), GetLabel());
    AppendToGrid(grid, row);
    // From m_IsExpanded: false sets the collapsed flag on the appended row, true clears it.
    row->ChangeFlag(wxPG_PROP_COLLAPSED, !m_IsExpanded);
    return row;
}

void qbCategoryProperty::SaveToXml(wxXmlNode*)
{
}

bool qbCategoryProperty::OnGridPropertyChanged(wxPGProperty*, qbProperty*)
{
    return false;
}

void qbCategoryProperty::SetValueFromVariant(const wxVariant&, int)
{
}

void qbCategoryProperty::CheckGridValue(wxPGProperty*)
{
}

wxString qbCategoryProperty::GetValueAsString() const
{
    return wxString();
}

bool qbCategoryProperty::IsCategory() const
{
    return true;
}

int qbCategoryProperty::Compare(const qbProperty*) const
{
    return 0;
}

wxVariant qbCategoryProperty::GetVariant() const
{
    return wxVariant();
}

void qbCategoryProperty::SetExpanded(bool expanded, const wxString&)
{
    // The child name is ignored; a category keeps a single state for itself.
    m_IsExpanded = expanded;
}
