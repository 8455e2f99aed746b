/*
 * Keeps a number together with the label of its choice for a property whose choices sit in
 * m_Choices. Numbers arrive through SetValue, through SetValueFromVariant when values are copied
 * or read, and through grid edits in OnGridPropertyChanged. Each path looks for a matching choice
 * and stores its label in m_Text for display. SaveToXml writes the number or, with m_StoreByLabel,
 * the label.
 */
#include "EnumProperty.h"

#include "NumberReading.h"

#include <wx/intl.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>
#include <wx/xml/xml.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbEnumProperty, qbObject);

qbEnumProperty::qbEnumProperty() : qbChoiceProperty(nullptr), m_Text(wxString())
{
    qbProperty::Init(nullptr, wxString(), wxPG_LABEL_STRING, 0);
}

qbEnumProperty::qbEnumProperty(qbObjectWithProperties* owner, const wxString& label, wxPGChoices& choices,
                               const wxString& name, int flags, int value)
    : qbChoiceProperty(owner), m_Text(wxString())
{
    Init(owner, label, choices, name, flags, value);
}

void qbEnumProperty::Init(qbObjectWithProperties* owner, const wxString& label, wxPGChoices& choices,
                          const wxString& name, int flags, int value)
{
    // Init resets the switch, so a caller that wants m_StoreByLabel must set it after Init.
    m_StoreByLabel = false;
    qbProperty::Init(owner, label, name, flags);
    m_Choices = choices;
    SetValue(value);
}

void qbEnumProperty::SetValue(int value)
{
    if (value != m_Value)
        m_Changed = true;
    m_Value = value;
    const int index = m_Choices.Index(value);
    SetText(index >= 0 ? m_Choices.GetLabel(index) : _("?"));
}

void qbEnumProperty::SetText(const wxString& text)
{
    m_Text = qbPropertyText(text);
}

wxPGProperty* qbEnumProperty::AddPropertyToPropertyGrid(wxPropertyGrid* grid)
{
    UpdateOwnerChoices();
    auto* row = new wxEnumProperty(GetLabel(), GetName(), m_Choices, m_Value);
    return AppendToGrid(grid, row);
}

void qbEnumProperty::SaveToXml(wxXmlNode* element)
{
    wxCHECK_RET(element, "no element to write into");
    // Without the switch, or when no choice holds the number, the number is written as decimal
    // text.
    const int index = m_StoreByLabel ? m_Choices.Index(m_Value) : -1;
    element->AddAttribute(GetXmlAttributeName(), index >= 0 ? m_Choices.GetLabel(index) : GetValueAsString());
}

bool qbEnumProperty::OnGridPropertyChanged(wxPGProperty* row, qbProperty*)
{
    wxCHECK_MSG(row, false, "no grid row");
    wxVariant chosen = row->GetValue();
    if (m_StoreByLabel && !chosen.IsNull())
    {
        // The drop-down list offers only the choices; a number that none of them has (the owner
        // changed the list meanwhile) is not taken, and the row is given the stored value again.
        long number = 0;
        const int index = qbReadLong(chosen, number) ? qbFindChoiceByNumber(m_Choices, number) : -1;
        if (index < 0)
            return true;
        // Passing the label lets SetValueFromVariant find the choice by label first, as it does in
        // this mode.
        chosen = wxVariant(m_Choices.GetLabel(index));
    }
    SetValueFromVariant(chosen, 0);
    return false;
}

void qbEnumProperty::SetValueFromVariant(const wxVariant& value, int)
{
    if (value.IsNull() || !m_Owner)
        return;
    const int oldValue = m_Value;
    const int oldIndex = m_Index;
    UpdateOwnerChoices();

    int index = -1;
    double number = 0.0;
    if (m_StoreByLabel)
    {
        // Its own value text, the number, is read back too: objects copy values through it.
        index = m_Choices.Index(value.MakeString());
        // A label matches first, and only then is the text read as a number: "2" picks the first
        // choice numbered 2 when no label is "2".
        if (index < 0 && qbReadDouble(value, number))
            index = qbFindChoiceByNumber(m_Choices, number);
    }
    else
    {
        // What is no number reads 0.
        qbReadDouble(value, number);
        index = qbFindChoiceByNumber(m_Choices, number);
    }

    // When nothing matches, the first choice is taken. In number mode the text "abc" reads 0 and
    // takes the choice numbered 0, or else choice 0.
    if (index < 0 && m_Choices.GetCount() > 0)
        index = 0;
    if (index >= 0)
    {
        m_Value = m_Choices.GetValue(index);
        SetText(m_Choices.GetLabel(index));
    }
    // With no choices at all, the value and text stay as they were, and the index still becomes 0.
    m_Index = index < 0 ? 0 : index;
    if (m_Value != oldValue || m_Index != oldIndex)
        m_Changed = true;
}

void qbEnumProperty::CheckGridValue(wxPGProperty* row)
{
    if (!row || row->IsValueUnspecified())
        return;
    long shown = 0;
    // A row whose value is not a number, or is a different number, is shown as unspecified. A row
    // that is already unspecified is left alone.
    if (!qbReadLong(row->GetValue(), shown) || shown != m_Value)
        row->SetValueToUnspecified();
}

wxString qbEnumProperty::GetValueAsString() const
{
    return wxString::Format("%d", m_Value);
}

wxString qbEnumProperty::GetDisplayString() const
{
    return m_Text.Get();
}

wxVariant qbEnumProperty::GetVariant() const
{
    return wxVariant(static_cast<long>(m_Value));
}
