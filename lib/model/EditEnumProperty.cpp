#include "EditEnumProperty.h"

#include "NumberReading.h"

#include <climits>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>
#include <wx/xml/xml.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbEditEnumProperty, qbObject);

// Expanded in the function that relies on the index, so that the report names that function.
#define qbCHECK_CHOICE_INDEX()                                                                               \
    wxASSERT_MSG(IsIndexValid(), "the number of choices is greater than m_Index, or m_Index is -1")

qbEditEnumProperty::qbEditEnumProperty() : qbChoiceProperty(nullptr)
{
    qbProperty::Init(nullptr, wxString(), wxPG_LABEL_STRING, 0);
}

qbEditEnumProperty::qbEditEnumProperty(qbObjectWithProperties* owner, const wxString& label,
                                       wxPGChoices& choices, const wxString& name, int flags, int index)
    : qbChoiceProperty(owner)
{
    Init(owner, label, choices, name, flags, index);
}

void qbEditEnumProperty::Init(qbObjectWithProperties* owner, const wxString& label, wxPGChoices& choices,
                              const wxString& name, int flags, int index)
{
    qbProperty::Init(owner, label, name, flags);
    m_Choices = choices;
    m_Index = index;
    qbCHECK_CHOICE_INDEX();
    // -1 keeps the free value and text the property holds.
    m_Index = ChosenIndex();
    if (m_Index >= 0)
        Choose(m_Index);
}

bool qbEditEnumProperty::IsIndexValid() const
{
    return m_Index == -1 || (m_Index >= 0 && static_cast<unsigned int>(m_Index) < m_Choices.GetCount());
}

int qbEditEnumProperty::ChosenIndex() const
{
    return IsIndexValid() ? m_Index : -1;
}

void qbEditEnumProperty::Choose(int index)
{
    m_Index = index;
    m_Value = m_Choices.GetValue(index);
    SetText(m_Choices.GetLabel(index));
}

int qbEditEnumProperty::FindIndexByValue(int value) const
{
    return m_Choices.Index(value);
}

void qbEditEnumProperty::SetRange(int min, int max)
{
    m_Min = min;
    m_Max = max;
}

bool qbEditEnumProperty::IsInRange(long long value, const wxString& message) const
{
    if (value >= m_Min && value <= m_Max)
        return true;
    wxMessageBox(wxString::Format(message, m_Min, m_Max), "Message", wxOK | wxCENTRE);
    return false;
}

void qbEditEnumProperty::SetValue(int value)
{
    SetNumber(value);
}

void qbEditEnumProperty::SetNumber(long long value)
{
    // The range bounds free numbers: a choice is taken wherever its number lies.
    const int index = value >= INT_MIN && value <= INT_MAX ? FindIndexByValue(static_cast<int>(value)) : -1;
    if (index < 0 && !IsInRange(value, _("Please fill in a value between %d and %d")))
        return;
    const int number = static_cast<int>(value);
    if (number != m_Value || index != m_Index)
        m_Changed = true;
    if (index >= 0)
        Choose(index);
    else
    {
        m_Index = -1;
        m_Value = number;
        SetText(wxString::Format("%d", number));
    }
}

void qbEditEnumProperty::SetValue(const wxString& text)
{
    if (m_Numeric)
    {
        // A number too long for an int lies outside every range and gets the message.
        SetNumber(qbLeadingInteger(text));
        return;
    }
    SetText(text);
    m_Index = m_Choices.Index(text);
}

wxPGProperty* qbEditEnumProperty::AddPropertyToPropertyGrid(wxPropertyGrid* grid)
{
    UpdateOwnerChoices();
    qbCHECK_CHOICE_INDEX();
    const int chosen = ChosenIndex();
    auto* row = new wxEditEnumProperty(GetLabel(), GetName(), m_Choices,
                                       chosen >= 0 ? m_Choices.GetLabel(chosen) : GetText());
    return AppendToGrid(grid, row);
}

void qbEditEnumProperty::SaveToXml(wxXmlNode* element)
{
    wxCHECK_RET(element, "no element to write into");
    qbCHECK_CHOICE_INDEX();
    const int chosen = ChosenIndex();
    element->AddAttribute(GetXmlAttributeName(),
                          chosen >= 0 ? wxString::Format("%d", m_Choices.GetValue(chosen)) : GetText());
}

bool qbEditEnumProperty::OnGridPropertyChanged(wxPGProperty* row, qbProperty*)
{
    wxCHECK_MSG(row, false, "no grid row");
    SetValueFromVariant(row->GetValue(), 0);
    return false;
}

void qbEditEnumProperty::SetValueFromVariant(const wxVariant& value, int)
{
    if (value.IsNull())
        return;
    const int oldValue = m_Value;
    const int oldIndex = m_Index;
    const wxString oldText = GetText();

    // A number picks the choice with that number, also where another choice is labelled with
    // it: XML holds choices by number. A text that is no number may be a choice's label, its own
    // text, through which objects copy values; any other reads 0, so it may pick the choice
    // numbered 0.
    double number = 0.0;
    int index = -1;
    if (!qbReadDouble(value, number) && value.GetType() == "string")
        index = m_Choices.Index(value.GetString());
    if (index < 0)
        index = qbFindChoiceByNumber(m_Choices, number);
    if (index >= 0)
        Choose(index);
    else
    {
        const wxString text = value.MakeString();
        wxLongLong_t whole = 0;
        if (!text.ToLongLong(&whole) || !IsInRange(whole, _("Please fill in a number between %d and %d")))
            return;
        m_Value = static_cast<int>(whole);
        m_Index = -1;
        SetText(text);
    }
    if (m_Value != oldValue || m_Index != oldIndex || m_Text != oldText)
        m_Changed = true;
}

void qbEditEnumProperty::CheckGridValue(wxPGProperty* row)
{
    if (row && m_Text != row->GetValueAsString(0))
        row->SetValueToUnspecified();
}

wxString qbEditEnumProperty::GetValueAsString() const
{
    return GetText();
}

wxVariant qbEditEnumProperty::GetVariant() const
{
    return wxVariant(GetText());
}
