// The two 32-bit integer kinds, signed (qbIntProperty) and unsigned (qbUIntProperty), as one
// family: the value wraps at the ends of its range and can be kept unique among the
// same-named properties of a pool's objects. The kinds add their grid rows.
#pragma once

#include "ValueProperty.h"

#include <cstdint>

class qbPool;

template <class T> class qbIntegerProperty : public qbValueProperty<T>
{
public:
    // Copies value, label, name and flags; range and pool stay.
    qbIntegerProperty& operator=(const qbIntegerProperty& other);

    // Applies the range rule and, with qbPROP_UNIQUE, UniqueCheck; raises m_Changed when the
    // result differs from the stored value.
    void SetValue(T value);
    // Stored as given: neither needs to lie below the other, and the value does not move.
    void SetRange(T min, T max);
    T GetMin() const { return m_Settings->min; }
    T GetMax() const { return m_Settings->max; }
    // The pool whose objects UniqueCheck searches; not owned.
    void SetPool(qbPool* pool);
    qbPool* GetPool() const { return m_Settings->pool; }
    // The nearest value in the given direction, wrapping at the range's ends, that no other
    // object of the pool holds in its property of this name. Gives up after as many steps as
    // the range is wide and returns the value reached.
    T UniqueCheck(T value, bool increasing) const;

    void SaveToXml(wxXmlNode* element) override;
    bool OnGridPropertyChanged(wxPGProperty* row, qbProperty* previous) override;
    void SetValueFromVariant(const wxVariant& value, int childIndex) override;
    void CheckGridValue(wxPGProperty* row) override;
    // "%d" for both kinds: unsigned values of 2^31 and above read negative, and read back right.
    wxString GetValueAsString() const override;
    int Compare(const qbProperty* other) const override;
    int GetValueAsInt() const override;
    wxVariant GetVariant() const override;
    bool IsNumeric() const override;
    double GetValueAsDouble() const override;

protected:
    explicit qbIntegerProperty(qbObjectWithProperties* owner);
    // The grid's spin-control editor, registered at the first use.
    static const wxPGEditor* SpinEditor();

private:
    struct Settings
    {
        T min;
        T max;
        qbPool* pool;
        bool operator<(const Settings& other) const;
    };

    // Past the maximum while rising gives the minimum, below the minimum while falling the
    // maximum; anything else stays, also outside the range.
    T ApplyRange(T incoming) const;
    // The range rule, then uniqueness in the direction in which the incoming value moves.
    T Constrain(T incoming) const;
    // Whether a grid row holding this long shows something other than the stored value.
    bool RowDiffers(long shown) const;
    void Share(const Settings& settings);

    // Range and pool, shared with every property that has the same ones.
    const Settings* m_Settings;
};

extern template class qbIntegerProperty<std::int32_t>;
extern template class qbIntegerProperty<std::uint32_t>;
