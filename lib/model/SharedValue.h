// A value kept once for all its holders: equal values are one stored copy, and the copy goes with
// its last holder. Objects of one kind agree on their labels, names and column lists, so a log of
// a million entries keeps a few copies of them (a property that held its four texts itself would
// take 24 bytes more, about 200 bytes of the 1.8 KB of a notes entry); and a program that makes
// and drops objects with ever new labels keeps only those of the objects it still has.
// This rests on the copies never changing (Get gives them const) and on Value's hash and equality
// agreeing, so that two holders have equal values exactly when they hold the same copy; and on the
// GUI thread being the only one to use the model. Checked by the tests
// Property.TextsAreReleasedWithTheirLastHolder and
// LabelList.WhatCallersDoToTheGlobalListLeavesPropertiesAlone.
#pragma once

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>

template <class Value, class Hash = std::hash<Value>> class qbSharedValue
{
public:
    // Holds nothing: only assignment, comparison and the bool test may be used.
    qbSharedValue() = default;
    explicit qbSharedValue(const Value& value) : m_Kept(Acquire(value)) {}
    qbSharedValue(const qbSharedValue& other) : m_Kept(other.m_Kept)
    {
        if (m_Kept)
            ++m_Kept->second;
    }
    qbSharedValue(qbSharedValue&& other) noexcept : m_Kept(std::exchange(other.m_Kept, nullptr)) {}
    qbSharedValue& operator=(qbSharedValue other) noexcept
    {
        std::swap(m_Kept, other.m_Kept);
        return *this;
    }
    ~qbSharedValue() { Release(); }

    explicit operator bool() const { return m_Kept != nullptr; }
    const Value& Get() const { return m_Kept->first; }
    bool operator==(const qbSharedValue& other) const { return m_Kept == other.m_Kept; }
    bool operator!=(const qbSharedValue& other) const { return m_Kept != other.m_Kept; }
    // Stands for the value in hashes of records made of shared values.
    const void* Identity() const { return m_Kept; }

private:
    // The count is of holders; a value is erased when it drops to 0.
    using Table = std::unordered_map<Value, size_t, Hash>;

    // Never destroyed: holders in statics may go after it would.
    static Table& Kept()
    {
        static Table* table = new Table;
        return *table;
    }

    static typename Table::value_type* Acquire(const Value& value)
    {
        typename Table::value_type& kept = *Kept().try_emplace(value, 0).first;
        ++kept.second;
        return &kept;
    }

    void Release()
    {
        if (m_Kept && --m_Kept->second == 0)
            Kept().erase(Kept().find(m_Kept->first));
        m_Kept = nullptr;
    }

    typename Table::value_type* m_Kept = nullptr;
};
