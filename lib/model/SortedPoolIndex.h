// The sorted pool's index over its list: finds, in about log n steps, the place that the plain
// scan from a start position gives. Owned by its qbSortedPool; holds no objects of its own.
//
// It mirrors the list with what each entry's keys read, kept as bytes that compare, by memcmp,
// as the pool compares them, wherever that comparison is a strict order (see Classify). An
// entry whose keys are so kept up to some key has its "depth" there; beyond it, and between
// entries whose keys differ in presence, the plain comparison decides. The mirror stands in
// chunks, and a tree over the chunks holds the largest kept key of each part of the list: a
// search skips every part whose entries the object surely goes after, and compares entry by
// entry only in the others. The list's order plays no part, so entries out of key order (added
// by the base pool, or changed since) cost only where they stand.
//
// The mirror holds only while nothing it read has changed: the list (qbPool counts its every
// change, whoever makes it), the name of any property of an entry, the value of a key property
// it read, the property list of an entry (all marked with this index's watcher id, qbWatchers),
// and the C library's decimal point, by which texts read as numbers; the values of the entries'
// other properties play no part. Once any may have changed, the search is the plain scan itself,
// and the mirror is read afresh only after the scans have compared several times as many entries
// as the list holds (see FindPosition): an insert is not slower than the plain scan, whatever
// changed before it, and stays a search of the tree while nothing did; a change of objects that
// other indexes keep costs nothing here. Kept are only values of plain string properties (all
// their stores are told), keys without "." (a multi-value property's child names may change
// unseen) and objects that have not handed out their property list (edits through it are not
// told). A null entry has no properties: it lacks every key.
//
// Without the index, 10,000 entries of a crew's log took 18 s instead of 12 ms, and 100,000 with
// it take 12 times as long as 10,000 (bench_SortedPoolBench, PlainKeyedAdd and KeyedAdd; a
// std::multimap in the same run: 9 ms and 12 times). Tests: SortedPoolTest (its differential tests
// against tests/model/PlainSortedPool.h, written from the definition alone, among them
// LongLoadsAgreeWithThePlainScan over a crew's log) and fuzz/SortedPoolFuzz.cpp.
#pragma once

#include "ObjectWithPropertiesPool.h"
#include "Watchers.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <wx/arrstr.h>

class qbProperty;

class qbSortedPoolIndex
{
public:
    using Node = qbObjectWithPropertiesPool::Node;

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
    // given, looked up by name in key order, and with them their texts. The node at that index
    // (null at the end) is given as well.
    size_t FindPosition(const qbObjectWithPropertiesPool& list, std::uint64_t listChanges,
                        qbObjectWithProperties* object, size_t start, Node*& node,
                        const std::vector<qbProperty*>* properties = nullptr,
                        const std::vector<wxString>* texts = nullptr);

    // Inserts the object before the node FindPosition gave, at its index. The pool then hands
    // its count of list changes to Inserted, or the next search reads the list afresh.
    void Insert(qbObjectWithPropertiesPool& list, qbObjectWithProperties* object, size_t position,
                Node* before);
    void Inserted(std::uint64_t listChanges);

    // Forgets the mirror (after the keys changed or the list was emptied).
    void Reset();

private:
    struct Key;
    struct Summary;
    struct Slot;
    struct Chunk;

    // Nothing the kept keys were read from has changed since.
    bool KeysHold() const;
    size_t PlainScan(const qbObjectWithPropertiesPool& list, qbObjectWithProperties* object, size_t start,
                     Node*& node);
    void Rebuild(const qbObjectWithPropertiesPool& list, std::uint64_t listChanges);
    const Key& KeyOf(qbObjectWithProperties* object, const std::vector<qbProperty*>* properties,
                     const std::vector<wxString>* texts);
    // Reads the object's keys as the index keeps them into the bytes, watching what it reads.
    void Classify(qbObjectWithProperties* object, const std::vector<qbProperty*>* properties,
                  const std::vector<wxString>* texts, Key& key, std::string& bytes);
    // Appends the kept form of a value of key k; false when the value has none.
    bool AppendValue(size_t k, const wxString& value, std::string& bytes);
    // A lasting copy of a key, kept until Reset.
    Key StoreKey(const Key& key);

    // Where the object goes next to an entry; Unknown when only the plain comparison tells.
    enum class Relation
    {
        After,
        Before,
        Unknown,
    };
    static Relation Relate(const Key& key, const Key& entry);
    // Whether the object goes after every entry the summary covers.
    static bool GoesAfterAll(const Key& key, const Summary& summary);
    static Summary Combine(const Summary& a, const Summary& b);

    bool GoesBeforeEntry(qbObjectWithProperties* object, const Key& key, const Slot& entry) const;
    // The first slot of the chunk, at or after the given one, that the object goes before, or
    // the chunk's size.
    size_t SearchChunk(qbObjectWithProperties* object, const Key& key, size_t chunk, size_t from) const;
    // The first chunk at or after the given one that the object may go before some entry of,
    // or the number of chunks.
    size_t FirstChunkToSearch(const Key& key, size_t from) const;
    size_t FirstChunkToSearch(const Key& key, size_t from, size_t tree, size_t low, size_t high) const;
    // The chunk holding the index (the last one for the count) and the index of its first entry.
    size_t ChunkAt(size_t index, size_t& first) const;
    size_t FirstIndexOf(size_t chunk) const;
    size_t Size() const { return m_Tree.empty() ? 0 : m_Counts[1]; }
    void SummarizeChunk(size_t chunk);
    // Puts the summary and count of the chunk into the tree.
    void UpdateLeaf(size_t chunk);
    // The same for every chunk from the given one on (after chunks were inserted).
    void UpdateTree(size_t fromChunk);

    const wxArrayString& m_Keys;
    qbWatchers::Id m_Watcher;
    // Raised by qbWatchers when something the mirror read changed.
    bool m_Changed = false;

    // The mirror stands for the list as it is (its nodes, in order), its keys as they were read
    // under the decimal point kept here, unless m_Changed.
    bool m_Built = false;
    std::uint64_t m_ListChanges = 0;
    std::string m_DecimalPoint;
    // Steps of plain scans since the mirror stopped holding.
    size_t m_Debt = 0;
    // A mirror read afresh pays when it serves this many searches.
    static constexpr size_t kSearchesThatPay = 64;
    // Searches the mirror served since it was read; whether it stopped holding since, and how
    // many times as long as usual the plain scans then go on before it is read again.
    size_t m_Searches = kSearchesThatPay;
    bool m_Stale = false;
    size_t m_Patience = 1;
    // Per key, the one length of the texts ending in digits that are kept (0 until one is seen):
    // texts of one length compare as their bytes do, of two lengths they may not.
    std::vector<size_t> m_DigitTextLength;

    std::vector<Chunk> m_Chunks;
    // A tree over the chunks: node 1 is the root, node i has the children 2i and 2i + 1, and the
    // leaves from m_Leaves on stand for the chunks in order.
    std::vector<Summary> m_Tree;
    std::vector<size_t> m_Counts;
    size_t m_Leaves = 0;

    // The mirror's key bytes, packed one after another into blocks freed only by Reset.
    std::vector<std::unique_ptr<char[]>> m_KeyBlocks;
    char* m_KeyFree = nullptr;
    size_t m_KeyFreeBytes = 0;

    // The object being placed and its key, read once for its searches and its insertion.
    const qbObjectWithProperties* m_Pending = nullptr;
    bool m_HasPending = false;
    std::unique_ptr<Key> m_PendingKey;
    std::string m_PendingBytes;
};
