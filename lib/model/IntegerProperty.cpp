/*
 * Implements the integer family for both 32-bit kinds; both are instantiated at the end. Values
 * from SetValue, SetValueFromVariant and grid edits all pass Constrain. Constrain applies
 * ApplyRange's wrap rule against the stored value, then, with qbPROP_UNIQUE, a search of the
 * pool's objects. Range and pool sit in a Settings record obtained through qbSharedRecord, and
 * m_Settings is repointed at a new record whenever either changes.
 */
#include "IntegerProperty.h"

#include "NumberReading.h"
#include "Pool.h"
#include "SharedRecord.h"

#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <limits>
#include <tuple>
#include <type_traits>
#include <vector>

template <class T> bool qbIntegerProperty<T>::Settings::operator<(const Settings& other) const
{
    // Orders by min, then max, then pool pointer, so two settings are equivalent only when all
    // three fields match.
    return std::tie(min, max, pool) < std::tie(other.min, other.max, other.pool);
}

template <class T>
qbIntegerProperty<T>::qbIntegerProperty(qbObjectWithProperties* owner) : qbValueProperty<T>(owner)
{
    // The default range is all of T with no pool, so ApplyRange can never wrap and UniqueCheck has
    // nothing to search.
    Share(Settings{std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), nullptr});
}

template <class T> qbIntegerProperty<T>& qbIntegerProperty<T>::operator=(const qbIntegerProperty& other)
{
    qbValueProperty<T>::operator=(other);
    return *this;
}

template <class T> void qbIntegerProperty<T>::Share(const Settings& settings)
{
    m_Settings = qbSharedRecord<Settings>::Share(settings);
}

template <class T> void qbIntegerProperty<T>::SetRange(T min, T max)
{
    // Each setter builds a whole new Settings: SetRange carries the current pool over and SetPool
    // carries the current range.
    Share(Settings{min, max, GetPool()});
}

template <class T> void qbIntegerProperty<T>::SetPool(qbPool* pool)
{
    Share(Settings{GetMin(), GetMax(), pool});
}

template <class T> const wxPGEditor* qbIntegerProperty<T>::SpinEditor()
{
    wxPropertyGrid::RegisterAdditionalEditors();
    return wxPGEditor_SpinCtrl;
}

template <class T> void qbIntegerProperty<T>::SetValue(T value)
{
    this->StoreChanged(Constrain(value));
}

template <class T> T qbIntegerProperty<T>::ApplyRange(T incoming) const
{
    const T old = this->m_Value;
    // The direction is judged against the stored value. Example with range 1..10: stored 10,
    // incoming 11 gives 1; stored 1, incoming 0 gives 10. Stored 20, incoming 15 stays 15 even
    // though both lie outside the range.
    if (incoming < old && incoming < GetMin())
        return GetMax();
    if (!(incoming < old) && incoming > GetMax())
        return GetMin();
    return incoming;
}

template <class T> T qbIntegerProperty<T>::Constrain(T incoming) const
{
    const T ranged = ApplyRange(incoming);
    if (!this->HasFlag(qbPROP_UNIQUE))
        return ranged;
    // The direction comes from the unranged incoming value, so a rise from 10 to 11 that wrapped
    // to 1 still searches upward.
    return UniqueCheck(ranged, !(incoming < this->m_Value));
}

template <class T> T qbIntegerProperty<T>::UniqueCheck(T value, bool increasing) const
{
    qbPool* pool = GetPool();
    if (!pool)
    {
        // Reported under the field's name; the macro only spells the condition, it reads nothing.
        wxFAIL_COND_MSG(m_Pool, "a unique value needs the pool to search");
        return value;
    }
    // A range of one value, or one with min above max, has no room to step, so the value is
    // returned unchanged.
    if (!(GetMax() > GetMin()))
        return value;

    // The others' values are read as texts, so any same-named property whose text begins with
    // the number counts; one of this kind gives its value, which its text spells exactly. None
    // of them changes during the search, so one walk is enough.
    std::vector<T> taken;
    taken.reserve(pool->GetList()->GetCount());
    const wxString name = this->GetName();
    for (qbObjectWithProperties* object : *pool->GetList())
    {
        const qbProperty* property = object->FindProperty(name);
        if (!property || property == this)
            continue;
        const auto* sameKind = dynamic_cast<const qbIntegerProperty*>(property);
        taken.push_back(sameKind ? sameKind->m_Value
                                 : static_cast<T>(qbLeadingInteger(property->GetValueAsString())));
    }
    // A free value comes back untouched, skipping the sort.
    if (std::find(taken.begin(), taken.end(), value) == taken.end())
        return value;

    std::sort(taken.begin(), taken.end());
    // Widened to long long so that the unsigned kind's full range, 4294967295 steps wide, cannot
    // overflow. Example: range 1..5, taken {2,3}, value 2 rising steps to 3, then to 4, and
    // returns 4.
    const long long allowedSteps = static_cast<long long>(GetMax()) - static_cast<long long>(GetMin());
    for (long long steps = 0; steps < allowedSteps && std::binary_search(taken.begin(), taken.end(), value);
         ++steps)
    {
        if (increasing)
            value = value < GetMax() ? static_cast<T>(value + 1) : GetMin();
        else
            value = value > GetMin() ? static_cast<T>(value - 1) : GetMax();
    }
    return value;
}

template <class T> bool qbIntegerProperty<T>::RowDiffers(long shown) const
{
    // Widened, not cut to 32 bits: a row holding 2^32 does not show an unsigned 0.
    return static_cast<long>(this->m_Value) != shown;
}

template <class T> void qbIntegerProperty<T>::SaveToXml(wxXmlNode* element)
{
    wxCHECK_RET(element, "no element to write into");
    element->AddAttribute(this->GetXmlAttributeName(), GetValueAsString());
}

template <class T> bool qbIntegerProperty<T>::OnGridPropertyChanged(wxPGProperty* row, qbProperty* previous)
{
    wxCHECK_MSG(row, false, "no grid row");
    long shown = 0;
    // The signed kind accepts anything qbReadLong can read. The unsigned kind accepts only a row
    // whose variant is a long.
    if constexpr (std::is_signed<T>::value)
    {
        if (!qbReadLong(row->GetValue(), shown))
            return false;
    }
    else
    {
        if (row->GetValue().GetType() != "long")
            return false;
        shown = row->GetValue().GetLong();
    }
    // Where long is wider than 32 bits, the cast to T keeps the low bits, and RowDiffers then
    // reports the row for redrawing.
    T result = Constrain(static_cast<T>(shown));
    if constexpr (!std::is_signed<T>::value)
    {
        // For an unsigned, non-unique property with qbPROP_AUTO_OFFSET and a previous property,
        // the edit is replaced by the previous value plus m_Offset, taken modulo 2^32.
        if (!this->HasFlag(qbPROP_UNIQUE) && previous && this->HasFlag(qbPROP_AUTO_OFFSET))
            result =
                static_cast<T>(static_cast<T>(previous->GetValueAsInt()) + static_cast<T>(this->m_Offset));
    }
    // Stored directly, so a grid edit does not raise m_Changed.
    this->m_Value = result;
    // True asks the grid to show the stored value in place of what the user typed.
    return RowDiffers(shown);
}

template <class T> void qbIntegerProperty<T>::SetValueFromVariant(const wxVariant& value, int)
{
    // What is no whole number (an empty text among them) reads 0.
    long number = 0;
    qbReadLong(value, number);
    SetValue(static_cast<T>(number));
}

template <class T> void qbIntegerProperty<T>::CheckGridValue(wxPGProperty* row)
{
    // An unspecified row is already blank.
    if (!row || row->IsValueUnspecified())
        return;
    long shown = 0;
    // A row that is no whole number, or that shows another value, is blanked.
    if (!qbReadLong(row->GetValue(), shown) || RowDiffers(shown))
        row->SetValueToUnspecified();
}

template <class T> wxString qbIntegerProperty<T>::GetValueAsString() const
{
    return wxString::Format("%d", static_cast<std::int32_t>(this->m_Value));
}

template <class T> int qbIntegerProperty<T>::Compare(const qbProperty* other) const
{
    wxCHECK_MSG(other, 0, "no property to compare with");
    // The other's int is converted to T, so for the unsigned kind a negative int compares as a
    // large value.
    const T theirs = static_cast<T>(other->GetValueAsInt());
    return this->m_Value > theirs ? 1 : (this->m_Value < theirs ? -1 : 0);
}

template <class T> int qbIntegerProperty<T>::GetValueAsInt() const
{
    // For the unsigned kind, values of 2^31 and above come out negative.
    return static_cast<int>(this->m_Value);
}

template <class T> wxVariant qbIntegerProperty<T>::GetVariant() const
{
    // The unsigned kind's large values stay positive: the grid's unsigned row shows a negative
    // long as a 64-bit number.
    return wxVariant(static_cast<long>(this->m_Value));
}

template <class T> bool qbIntegerProperty<T>::IsNumeric() const
{
    return true;
}

template <class T> double qbIntegerProperty<T>::GetValueAsDouble() const
{
    return static_cast<double>(this->m_Value);
}

// These two instantiations match the extern declarations in the header; no other translation unit
// instantiates the template.
template class qbIntegerProperty<std::int32_t>;
template class qbIntegerProperty<std::uint32_t>;
