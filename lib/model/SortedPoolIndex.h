// The sorted pool's index over its list: finds, in about log n steps, the place that the plain
// scan from a start position gives. Owned by its qbSortedPool; holds no objects of its own.
//
// It mirrors the list with each entry's key values, kept in a form that compares in a strict
// order wherever the pool's own comparison is one (finite numbers, plain ASCII texts that do not
// end in digits). Stretches of the list known to be in that order are binary searched. A value
// without a place in it stops the kept comparison at its key: entries that the keys before it
// cannot tell apart from the object are compared the plain way, one by one, as are entries whose
// keys differ in kind or presence. A null entry has no properties: it lacks every key.
//
// The mirror is read afresh before a search whenever one of these may have changed what the
// scan would read; each is checked as one count (Sync):
// - the list: it changes only through the pool (qbPool hands it out const), whose count of list
//   changes tells;
// - a kept value: only values of plain string properties are kept, all of whose stores are
//   counted once a sorted pool watches the property (qbProperty::GetWatchedChanges); values of
//   other kinds and of derived classes, and all keys of an object with a multi-value property or
//   one that handed its property list out (GetProperties(nullptr): nobody tells of edits through
//   it), are read by the plain comparison every time;
// - the property a key names: renaming a watched property, adding or removing properties of a
//   watched object, and its handing out its list, are counted too;
// - the C library's decimal point, by which texts are read as numbers (a number text beyond ASCII,
//   whose leading blanks depend on the character class of the moment, is read plainly).
// Not seen: setting a property's m_IsMulti by hand, and SetData on a node of the pool's list.
// Tests: SortedPoolTest (InsertsReadPooledEntriesAsTheyAreNow, NullEntriesAreObjectsWithoutProperties,
// ReadsNumbersWithTheDecimalPointOfTheMoment, and the differential tests against
// tests/model/PlainSortedPool.h, EditsThroughHandedOutListsAgreeWithThePlainScan among them) and
// fuzz/SortedPoolFuzz.cpp.
//
// Without the index, 10,000 entries added in the order of a log take 23 s instead of 10 ms
// (bench_SortedPoolBench, PlainKeyedAdd against KeyedAdd): the scan for each new timestamp
// starts at the top of the list.
#pragma once

#include <wx/arrstr.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class qbObjectWithProperties;
class qbObjectWithPropertiesPool;
class qbProperty;

class qbSortedPoolIndex
{
public:
    explicit qbSortedPoolIndex(const wxArrayString& keys);
    ~qbSortedPoolIndex();
    qbSortedPoolIndex(const qbSortedPoolIndex&) = delete;
    qbSortedPoolIndex& operator=(const qbSortedPoolIndex&) = delete;

    // Whether the object goes before the other under the keys, as the pool compares them: per
    // key, skipped when either lacks it, by value when both are numeric, else by the natural
    // text order; objects that compare equal keep their order.
    static bool GoesBefore(const wxArrayString& keys, qbObjectWithProperties* object,
                           qbObjectWithProperties* other);

    // The first index at or after start at whose entry the object goes before, or the count;
    // listChanges is the pool's count of changes to the list. The object's key properties may be
    // given, looked up by name in key order, and with them their texts.
    size_t FindPosition(qbObjectWithPropertiesPool& list, std::uint64_t listChanges,
                        qbObjectWithProperties* object, size_t start,
                        const std::vector<qbProperty*>* properties = nullptr,
                        const std::vector<wxString>* texts = nullptr);

    // Inserts the object into the list before the given index (at the end for the count). The
    // list must not have changed since FindPosition. The pool then counts the change and hands
    // its new count to Inserted, or the next search rebuilds the mirror.
    void Insert(qbObjectWithPropertiesPool& list, qbObjectWithProperties* object, size_t position);
    void Inserted(std::uint64_t listChanges);

    // Forgets the mirror (after the keys changed or the list was emptied).
    void Reset();

private:
    struct SortKey;
    struct Slot;
    struct Chunk;

    void Sync(qbObjectWithPropertiesPool& list, std::uint64_t listChanges);
    void Rebuild(qbObjectWithPropertiesPool& list);
    SortKey KeyOf(qbObjectWithProperties* object, const std::vector<qbProperty*>* properties,
                  const std::vector<wxString>* texts);
    // Writes the object's key, as the index keeps it, into bytes.
    void Classify(qbObjectWithProperties* object, const std::vector<qbProperty*>* properties,
                  const std::vector<wxString>* texts, std::vector<unsigned char>& bytes) const;
    // A lasting copy of a classified key, kept until Reset.
    SortKey StoreKey(const std::vector<unsigned char>& bytes);
    // How many leading keys of the key have their place in the strict order.
    size_t Depth(SortKey key) const;
    // Where the object goes next to an entry, as far as the ordered keys tell; in this order
    // along a stretch.
    enum class Relation
    {
        After,
        Unknown,
        Before,
    };
    Relation Relate(SortKey key, size_t depth, const Slot& slot) const;
    bool InOrder(const Slot& slot, const Slot& next) const;
    void UpdateBreak(size_t index);
    void UpdateAllBreaks();
    size_t StretchEnd(size_t from) const;
    // The first entry of [from, end) whose relation to the key is at least the given one.
    size_t FirstReaching(Relation relation, size_t from, size_t end, SortKey key, size_t depth) const;
    Slot& At(size_t index);
    const Slot& At(size_t index) const;
    size_t ChunkOf(size_t index) const;
    size_t Size() const;
    void InsertSlot(size_t index, const Slot& slot);

    const wxArrayString& m_Keys;
    std::vector<Chunk> m_Chunks;
    size_t m_Breaks = 0;
    // What the mirror was read under: the pool's count of list changes, the count of changes of
    // watched objects and properties, and the C library's decimal point. None after Reset.
    struct Seen
    {
        std::uint64_t listChanges;
        std::uint64_t watchedChanges;
        std::string decimalPoint;
        bool operator==(const Seen& other) const
        {
            return listChanges == other.listChanges && watchedChanges == other.watchedChanges &&
                   decimalPoint == other.decimalPoint;
        }
    };
    std::optional<Seen> m_Seen;
    // The mirror's keys, packed one after another into blocks that are only freed by Reset.
    std::vector<std::unique_ptr<unsigned char[]>> m_KeyBlocks;
    unsigned char* m_KeyFree = nullptr;
    size_t m_KeyFreeBytes = 0;
    // The object being placed and its key, classified once for its searches and its insertion.
    std::optional<const qbObjectWithProperties*> m_Pending;
    std::vector<unsigned char> m_PendingKey;
};
