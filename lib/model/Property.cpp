#include "Property.h"

#include "LabelList.h"
#include "ObjectWithProperties.h"
#include "UndoController.h"

#include <wx/intl.h>
#include <wx/propgrid/property.h>
#include <wx/xml/xml.h>

namespace
{
const wxString* SharedEmpty()
{
    static const wxString* empty = qbLabelList::Intern(wxString());
    return empty;
}
} // namespace

// Colours are rare, so a property pays for them only once one is set.
struct qbProperty::Colours
{
    wxColour colour1;
    wxColour colour2;
    bool colour1Set = false;
    bool colour2Set = false;
};

qbProperty::qbProperty(qbObjectWithProperties* owner)
    : m_Owner(owner),
      m_Name(SharedEmpty()),
      m_Label(SharedEmpty()),
      m_Group(SharedEmpty()),
      m_XmlName(SharedEmpty()),
      m_ConfirmationText(SharedEmpty())
{
}

qbProperty::~qbProperty()
{
    if (m_Owner && m_Owner->GetUndoController())
        m_Owner->GetUndoController()->RemoveProperty(this);
}

void qbProperty::Init(qbObjectWithProperties* owner, const wxString& label, const wxString& name, int flags)
{
    SetLabel(label);
    m_Owner = owner;
    m_Name = name == wxPG_LABEL_STRING ? m_Label : qbLabelList::Intern(name);
    m_Flags = flags;
    UpdateXmlName(label);
}

void qbProperty::SetLabel(const wxString& label)
{
    m_Label = qbLabelList::Intern(label);
}

void qbProperty::SetName(const wxString& name)
{
    m_Name = qbLabelList::Intern(name);
}

void qbProperty::SetGroup(const wxString& group)
{
    m_Group = qbLabelList::Intern(group);
}

void qbProperty::SetConfirmationText(const wxString& text)
{
    m_ConfirmationText = qbLabelList::Intern(text);
}

wxString qbProperty::MakeXmlName(const wxString& text) const
{
    if (text.empty())
        return GetXmlName();
    wxString name = text;
    name.Replace(" ", "_");
    for (const char* unfit : {"&", "'", "\"", "<", ">", "(", ")"})
        name.Replace(unfit, "");
    return name;
}

wxArrayString qbProperty::Split(const wxString& text, wxChar separator)
{
    wxArrayString parts;
    wxString rest = text;
    while (!rest.empty())
    {
        const int at = rest.Find(separator);
        wxString part = at == wxNOT_FOUND ? rest : rest.Left(at);
        parts.Add(part.Trim(true).Trim(false));
        rest = at == wxNOT_FOUND ? wxString() : rest.Mid(at + 1);
        rest.Trim(true).Trim(false);
    }
    return parts;
}

bool qbProperty::ParseValue(const wxString& text, int multiplier, double& out)
{
    const wxArrayString parts = Split(text, '/');
    if (parts.GetCount() != 1 && parts.GetCount() != 2)
        return false;
    double first = 0.0;
    double second = 0.0;
    if (!parts[0].ToDouble(&first))
        return false;
    if (parts.GetCount() == 2 && !parts[1].ToDouble(&second))
        return false;
    out = first + multiplier * second;
    return true;
}

void qbProperty::SetColour1(const wxColour& colour)
{
    if (!m_Colours)
        m_Colours = std::make_unique<Colours>();
    m_Colours->colour1 = colour;
    m_Colours->colour1Set = true;
}

void qbProperty::SetColour2(const wxColour& colour)
{
    if (!m_Colours)
        m_Colours = std::make_unique<Colours>();
    m_Colours->colour2 = colour;
    m_Colours->colour2Set = true;
}

wxColour qbProperty::GetColour1() const
{
    return m_Colours ? m_Colours->colour1 : wxColour();
}

wxColour qbProperty::GetColour2() const
{
    return m_Colours ? m_Colours->colour2 : wxColour();
}

bool qbProperty::IsColour1Set() const
{
    return m_Colours && m_Colours->colour1Set;
}

bool qbProperty::IsColour2Set() const
{
    return m_Colours && m_Colours->colour2Set;
}

wxPGProperty* qbProperty::AddPropertyToPropertyGrid(wxPropertyGrid*)
{
    return nullptr;
}

bool qbProperty::LoadFromXml(wxXmlNode* objectElement)
{
    if (!objectElement)
        return false;
    if (GetGroup().empty())
        return LoadValueFromXml(objectElement);
    for (wxXmlNode* child = objectElement->GetChildren(); child; child = child->GetNext())
    {
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == GetGroup())
            return LoadValueFromXml(child);
    }
    return false;
}

bool qbProperty::LoadValueFromXml(wxXmlNode* element)
{
    if (!element)
        return false;
    // A missing attribute still sets the value the kind makes of an empty text.
    const wxString text = element->GetAttribute(GetXmlName(), wxString());
    SetValueFromVariant(wxVariant(text), 0);
    return !text.empty();
}

void* qbProperty::CreateUndoValue()
{
    return nullptr;
}

void qbProperty::RestoreUndoValue(void*)
{
}

void qbProperty::DeleteUndoValue(void*)
{
}

wxString qbProperty::GetDisplayString() const
{
    return GetValueAsString();
}

bool qbProperty::IsCategory() const
{
    return false;
}

wxString qbProperty::GetConfirmationText(wxPGProperty* newValue) const
{
    if (!m_ConfirmationText->empty())
        return *m_ConfirmationText;
    return _("Are you sure you want to change the ") + GetLabel() + _(" from '") + GetValueAsString()
        + _("' to '") + (newValue ? newValue->GetValueAsString(0) : wxString()) + _("'?");
}

void qbProperty::UpdateXmlName(const wxString&)
{
    // Every caller passes the current label; the stored one is what counts.
    wxString name = GetLabel();
    name.Replace(" ", "_");
    name.Replace("(", "");
    name.Replace(")", "");
    m_XmlName = qbLabelList::Intern(name);
}

bool qbProperty::IsAvailable() const
{
    return true;
}

int qbProperty::GetIndex() const
{
    return m_SubIndex;
}

int qbProperty::GetIndexOfId(int) const
{
    return m_SubIndex;
}

int qbProperty::GetValueAsInt() const
{
    return 0;
}

int qbProperty::GetValueAsIntOfId(int) const
{
    return GetValueAsInt();
}

void qbProperty::SetExpanded(bool expanded, const wxString&)
{
    m_Expanded = expanded;
}

bool qbProperty::IsNumeric() const
{
    return false;
}

double qbProperty::GetValueAsDouble() const
{
    return 0.0;
}

bool qbProperty::HasSeveralIds() const
{
    return false;
}

bool qbProperty::HasId(int id) const
{
    return id == m_Id;
}

int qbProperty::GetAuxValue() const
{
    return 0;
}

void qbProperty::OnGridRightClick(qbPropertyGrid*, const wxString&)
{
}
