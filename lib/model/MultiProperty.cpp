/*
 * Shared ground of the multi-value kinds: the sub-value names, parallel id and index lists with
 * their lookups, matching of "name.child" texts, and the XML and grid helpers the kinds build on.
 * SetIds and AddId replace or extend both lists together so that id i keeps index i.
 */
#include "MultiProperty.h"

#include <wx/propgrid/props.h>
#include <wx/xml/xml.h>

qbMultiProperty::qbMultiProperty(qbObjectWithProperties* owner) : qbProperty(owner)
{
    m_IsMulti = true;
}

void qbMultiProperty::SetChildName(const wxString& name, int index)
{
    if (index >= 0 && index < GetChildrenCount())
        m_ChildNames[index] = name;
}

bool qbMultiProperty::MatchesChildName(const wxString& text) const
{
    // Lookups ask every multi-value property of an object: nothing is copied.
    for (const wxString& child : m_ChildNames)
    {
        // An empty sub-value name never matches, and a text shorter than the name plus its dot
        // cannot end in ".name".
        if (child.empty() || text.length() < child.length() + 1)
            continue;
        // For "pos.x" and sub-value "x" the dot sits at 5 - 1 - 1 = 3; the part before it goes to
        // HasName with that position.
        const size_t dot = text.length() - child.length() - 1;
        if (text[dot] == '.' && text.compare(dot + 1, child.length(), child) == 0 && HasName(text, dot))
            return true;
    }
    return false;
}

wxString qbMultiProperty::GetMultiValueString() const
{
    return GetValueAsString();
}

void qbMultiProperty::CopyFrom(const qbProperty*)
{
}

wxArrayString qbMultiProperty::GetChildNames() const
{
    return m_ChildNames;
}

const wxArrayString* qbMultiProperty::GetChildNamesPtr() const
{
    return &m_ChildNames;
}

void qbMultiProperty::SetIds(const wxArrayInt& ids, const wxArrayInt& indexes)
{
    // Copied first: either argument may be one of the arrays being replaced.
    const wxArrayInt newIds(ids);
    const wxArrayInt newIndexes(indexes);
    m_Ids = newIds;
    m_Indexes = newIndexes;
}

void qbMultiProperty::AddId(int id, int index)
{
    m_Ids.Add(id);
    m_Indexes.Add(index);
}

int qbMultiProperty::GetIndexOfId(int id) const
{
    if (id == 0)
        return m_SubIndex;
    const int position = m_Ids.Index(id);
    if (position == wxNOT_FOUND)
        return 0;
    // Ids {7, 9} with indexes {1, 0}: id 9 stands at position 1, and the index 1 is found at place
    // 0, so the result is 0.
    return m_Indexes.Index(position);
}

bool qbMultiProperty::HasSeveralIds() const
{
    return m_Ids.GetCount() > 1;
}

bool qbMultiProperty::HasId(int id) const
{
    return m_Ids.Index(id) != wxNOT_FOUND;
}

wxXmlNode* qbMultiProperty::FindChildElement(wxXmlNode* parent, const wxString& name)
{
    wxXmlNode* child = parent ? parent->GetChildren() : nullptr;
    // Text, comment and other non-element nodes are passed over even when their name matches.
    while (child && !(child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == name))
        child = child->GetNext();
    return child;
}

wxPGProperty* qbMultiProperty::AppendCompositeRow(wxPropertyGrid* grid, const wxString& text) const
{
    auto* composite = new wxStringProperty(GetLabel(), GetName(), wxString());
    composite->SetValue(wxVariant(text));
    return AppendToGrid(grid, composite);
}

bool qbMultiProperty::IsChildRow(const wxPGProperty* row)
{
    const wxPGProperty* parent = row->GetParent();
    return parent && !parent->IsRoot() && !parent->IsCategory();
}
