// Base of the property kinds that hold one plain value (a number or a truth value): Init, the
// undo copies and the copy of value and naming are the same for all of them. Each kind adds its
// row, its texts and its conversions; like every property, it is a member of its owner.
#pragma once

#include "Property.h"

template <class T> class qbValueProperty : public qbProperty
{
public:
    T GetValue() const { return m_Value; }

    // Stores the value as given: no range, no uniqueness, m_Changed untouched.
    void Init(qbObjectWithProperties* owner, const wxString& label, const wxString& name, int flags, T value)
    {
        qbProperty::Init(owner, label, name, flags);
        m_Value = value;
    }

    // Copies the value, label, name and flags. What a kind adds (range, pool, precision) stays,
    // and so do the group, XML name, id and owner.
    qbValueProperty& operator=(const qbValueProperty& other)
    {
        if (this != &other)
        {
            m_Value = other.m_Value;
            CopyLabelNameAndFlags(other);
        }
        return *this;
    }

    void* CreateUndoValue() override { return new T(m_Value); }
    void RestoreUndoValue(void* copy) override
    {
        if (copy)
            m_Value = *static_cast<const T*>(copy);
    }
    void DeleteUndoValue(void* copy) override { delete static_cast<T*>(copy); }

protected:
    explicit qbValueProperty(qbObjectWithProperties* owner) : qbProperty(owner) {}
    // Here, not in the base: only while this part exists can the records' copies be freed.
    ~qbValueProperty() override { DropUndoRecords(); }
    qbValueProperty(const qbValueProperty&) = delete;

    // Raises m_Changed when the value differs (a NaN differs from everything), then stores it.
    void StoreChanged(T value)
    {
        if (!(value == m_Value))
            m_Changed = true;
        m_Value = value;
    }

    T m_Value = T();
};
