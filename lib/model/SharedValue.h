// A value kept once for all its holders: equal values are one stored copy, and the copy goes with
// its last holder. Objects of one kind agree on their labels, names and column lists, so a log of
// a million entries keeps a few copies of them (a property that held its four texts itself would
// take 24 bytes more, about 200 bytes of the 1.8 KB of a notes entry); and a program that makes
// and drops objects with ever new labels keeps only those of the objects it still has.
// A hold may also be soft (qbSharedValue::Soft, MakeSoft): it keeps the copy stored, but not for
// its own sake. Once every hold on a value is soft, the value is abandoned: the handler the type
// was given (SetHandlers) is told, and sees to it that the soft holds go once nothing needs them;
// it is told again when the value is restored, by a new hard hold or before the last soft one
// goes. What remembers values for speed holds them softly, so that it never keeps one alive.
// This rests on the copies never changing (Get gives them const) and on Value's hash and equality
// agreeing, so that two holders have equal values exactly when they hold the same copy; and on the
// GUI thread being the only one to use the model. Checked by the tests
// Property.TextsAreReleasedWithTheirLastHolder, Property.ALargeLabelGoesWithItsLastHolder and
// LabelList.WhatCallersDoToTheGlobalListLeavesPropertiesAlone.
#pragma once

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>

template <class Value, class Hash = std::hash<Value>> class qbSharedValue
{
public:
    class Soft;
    // Told with the value and its identity. A handler must leave the value it is told about kept
    // until it returns; an abandoned value's handler may drop soft holds of it, and of others.
    using Handler = void (*)(const Value& value, const void* identity);

    // Holds nothing: only assignment, comparison and the bool test may be used.
    qbSharedValue() = default;
    explicit qbSharedValue(const Value& value) : m_Kept(&*Kept().try_emplace(value).first)
    {
        HoldHard();
    }
    qbSharedValue(const qbSharedValue& other) : m_Kept(other.m_Kept)
    {
        if (m_Kept)
            HoldHard();
    }
    qbSharedValue(qbSharedValue&& other) noexcept : m_Kept(std::exchange(other.m_Kept, nullptr)) {}
    qbSharedValue& operator=(qbSharedValue other) noexcept
    {
        std::swap(m_Kept, other.m_Kept);
        return *this;
    }
    ~qbSharedValue()
    {
        if (m_Kept)
            Release(std::exchange(m_Kept, nullptr), false);
    }

    explicit operator bool() const { return m_Kept != nullptr; }
    const Value& Get() const { return m_Kept->first; }
    bool operator==(const qbSharedValue& other) const { return m_Kept == other.m_Kept; }
    bool operator!=(const qbSharedValue& other) const { return m_Kept != other.m_Kept; }
    // Stands for the value in hashes of records made of shared values.
    const void* Identity() const { return m_Kept; }

    // Turns this hold soft, or hard again; the holder itself does not change, so a value that
    // holds others (a record of texts, say) can do it while it is kept.
    void MakeSoft() const
    {
        ++m_Kept->second.soft;
        if (IsAbandoned(*m_Kept))
            Tell(s_Abandoned, m_Kept);
    }
    void MakeHard() const
    {
        const bool restored = IsAbandoned(*m_Kept);
        --m_Kept->second.soft;
        if (restored)
            Tell(s_Restored, m_Kept);
    }

    static void SetHandlers(Handler abandoned, Handler restored)
    {
        s_Abandoned = abandoned;
        s_Restored = restored;
    }

private:
    struct Count
    {
        size_t holders = 0;
        size_t soft = 0;
    };
    using Table = std::unordered_map<Value, Count, Hash>;
    using Entry = typename Table::value_type;

    // Never destroyed: holders in statics may go after it would.
    static Table& Kept()
    {
        static Table* table = new Table;
        return *table;
    }

    static bool IsAbandoned(const Entry& kept) { return kept.second.soft > 0 && kept.second.holders == kept.second.soft; }
    static void Tell(Handler handler, Entry* kept)
    {
        if (handler)
            handler(kept->first, kept);
    }

    void HoldHard() const
    {
        const bool restored = IsAbandoned(*m_Kept);
        ++m_Kept->second.holders;
        if (restored)
            Tell(s_Restored, m_Kept);
    }

    // A handler is the last to touch the value here: it may be gone when the handler returns.
    static void Release(Entry* kept, bool soft)
    {
        const bool wasAbandoned = IsAbandoned(*kept);
        --kept->second.holders;
        if (soft)
            --kept->second.soft;
        if (kept->second.holders == 0)
        {
            if (wasAbandoned)
                Tell(s_Restored, kept);
            // Taken out of the table before it is destroyed: a value that holds others may let
            // handlers change the table as it goes.
            Kept().extract(Kept().find(kept->first));
        }
        else if (!wasAbandoned && IsAbandoned(*kept))
        {
            Tell(s_Abandoned, kept);
        }
    }

    static inline Handler s_Abandoned = nullptr;
    static inline Handler s_Restored = nullptr;

    Entry* m_Kept = nullptr;
};

// A soft hold: keeps the value stored while it is abandoned, but not alive (see above).
template <class Value, class Hash> class qbSharedValue<Value, Hash>::Soft
{
public:
    Soft() = default;
    Soft(const Soft&) = delete;
    Soft& operator=(const Soft&) = delete;
    ~Soft() { Reset(); }

    // Holds what the holder holds (nothing, for an empty holder).
    void Hold(const qbSharedValue& holder)
    {
        Reset();
        m_Kept = holder.m_Kept;
        if (!m_Kept)
            return;
        const bool wasAbandoned = IsAbandoned(*m_Kept);
        ++m_Kept->second.holders;
        ++m_Kept->second.soft;
        if (!wasAbandoned && IsAbandoned(*m_Kept))
            Tell(s_Abandoned, m_Kept);
    }

    void Reset()
    {
        if (m_Kept)
            Release(std::exchange(m_Kept, nullptr), true);
    }

    explicit operator bool() const { return m_Kept != nullptr; }
    const Value& Get() const { return m_Kept->first; }
    const void* Identity() const { return m_Kept; }
    bool operator==(const qbSharedValue& holder) const { return m_Kept && m_Kept == holder.m_Kept; }

    // A hard hold of the value.
    qbSharedValue Harden() const
    {
        qbSharedValue holder;
        holder.m_Kept = m_Kept;
        if (m_Kept)
            holder.HoldHard();
        return holder;
    }

private:
    Entry* m_Kept = nullptr;
};
