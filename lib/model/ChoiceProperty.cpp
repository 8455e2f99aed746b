/*
 * Holds the number, index and text shared by the enumeration kinds, and saves all three together
 * in one heap record for undo. Comparison and the numeric views look at the number alone.
 */
#include "ChoiceProperty.h"

#include "ObjectWithProperties.h"

#include <cmath>

namespace
{
struct UndoRecord
{
    int value;
    int index;
    wxString text;
};
} // namespace

int qbFindChoiceByNumber(const wxPGChoices& choices, double number)
{
    // Example: 2.9 and 2.1 both become 2 and -1.5 becomes -1; each choice's number is then
    // compared with that as a double.
    const double truncated = std::trunc(number);
    for (unsigned int index = 0; index < choices.GetCount(); ++index)
    {
        if (choices.GetValue(index) == truncated)
            return static_cast<int>(index);
    }
    return -1;
}

qbChoiceProperty::qbChoiceProperty(qbObjectWithProperties* owner) : qbProperty(owner)
{
}

qbChoiceProperty::~qbChoiceProperty()
{
    DropUndoRecords();
}

void qbChoiceProperty::UpdateOwnerChoices()
{
    if (m_Owner)
        m_Owner->UpdateChoices(this, &m_Choices);
}

void* qbChoiceProperty::CreateUndoValue()
{
    return new UndoRecord{m_Value, m_Index, GetText()};
}

void qbChoiceProperty::RestoreUndoValue(void* value)
{
    if (!value)
        return;
    const auto* record = static_cast<const UndoRecord*>(value);
    m_Value = record->value;
    m_Index = record->index;
    // SetText stores the text without checking the choices, so number, index and text come back
    // exactly as saved even if the choices changed since.
    SetText(record->text);
}

void qbChoiceProperty::DeleteUndoValue(void* value)
{
    delete static_cast<UndoRecord*>(value);
}

int qbChoiceProperty::Compare(const qbProperty* other) const
{
    wxCHECK_MSG(other, 0, "no property to compare with");
    const int theirs = other->GetValueAsInt();
    return m_Value < theirs ? -1 : (m_Value > theirs ? 1 : 0);
}

int qbChoiceProperty::GetValueAsInt() const
{
    return m_Value;
}

bool qbChoiceProperty::IsNumeric() const
{
    return true;
}

double qbChoiceProperty::GetValueAsDouble() const
{
    return m_Value;
}
