#include "SortedPoolIndex.h"

#include "NaturalOrder.h"
#include "ObjectWithProperties.h"
#include "Property.h"
#include "StringProperty.h"

#include <algorithm>
#include <bitset>
#include <clocale>
#include <cmath>
#include <cstring>
#include <typeinfo>

namespace
{

// A chunk splits at twice this size: small enough that an insert moves little and a chunk that
// must be searched entry by entry is short, large enough that the tree stays small.
constexpr size_t kChunkSize = 512;

// How many entries the plain scans compare, in multiples of the list's length, before the list
// is read afresh: reading an entry costs about half of comparing it. When the mirror read last
// time served fewer than kSearchesThatPay searches before it stopped holding, the scans go on
// twice as long the next time, up to kMostPatience times. With an edit of a pooled entry before
// each of 2,000 inserts into 100,000 entries, the inserts took 79.2 s, the plain scans alone
// 78.7 s; with edits of another pool's entries instead, 6 ms (bench_SortedPoolBench,
// SortedEditThenAdd against PlainEditThenAdd).
constexpr size_t kScansPerRead = 4;
constexpr size_t kMostPatience = 16;

// Keys beyond these are compared the plain way: the presence of each kept key is one bit. So are
// keys whose kept values would take more bytes than a key's length field holds.
constexpr size_t kMaxKeptKeys = 32;
constexpr size_t kMaxKeyBytes = (size_t(1) << 24) - 1;

// The mirror's keys are packed into blocks of this size; a key longer than an eighth of it gets
// a block of its own, so that little of a block is left unused.
constexpr size_t kKeyBlockSize = 64 * 1024;

// A kept value is a tag and what follows it: for a number the 8 bytes of its value, ordered so
// that they compare as the numbers do; for a text its characters (each below 128, none 0) and a
// 0. Numbers come before texts, and the values of the keys one after another compare, byte by
// byte, as the keys compare one after another.
constexpr char kNumberTag = 1;
constexpr char kTextTag = 2;
constexpr size_t kNumberBytes = 8;

std::uint32_t Mask(size_t keys)
{
    return keys >= kMaxKeptKeys ? ~std::uint32_t(0) : (std::uint32_t(1) << keys) - 1;
}

size_t CountOf(std::uint32_t bits)
{
    return std::bitset<32>(bits).count();
}

bool EndsInDigit(const wxString& text)
{
    return !text.empty() && text.Last() >= '0' && text.Last() <= '9';
}

// Whether every character is plain ASCII and not NUL.
bool IsPlainAscii(const wxString& text)
{
    const wchar_t* characters = text.wc_str();
    const size_t length = text.length();
    for (size_t i = 0; i < length; ++i)
    {
        const auto code = static_cast<unsigned long>(characters[i]);
        if (code == 0 || code >= 128)
            return false;
    }
    return true;
}

void AppendNumber(double number, std::string& bytes)
{
    // Both zeros are one value; negative numbers order backwards as bits.
    std::uint64_t bits = 0;
    const double value = number == 0 ? 0.0 : number;
    std::memcpy(&bits, &value, sizeof bits);
    bits = (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t(1) << 63);
    bytes += kNumberTag;
    for (int shift = 56; shift >= 0; shift -= 8)
        bytes += static_cast<char>(bits >> shift);
}

// The length of the first values of a kept key.
size_t PrefixLength(std::string_view bytes, size_t values)
{
    size_t at = 0;
    for (; values > 0; --values)
        at = bytes[at] == kNumberTag ? at + 1 + kNumberBytes : bytes.find('\0', at + 1) + 1;
    return at;
}

// The value of the C library's decimal point, by which texts read as numbers.
const char* DecimalPoint()
{
    return std::localeconv()->decimal_point;
}

} // namespace

// What the index keeps of an entry's keys: the kept values of the keys present before the
// depth, the first key whose value it does not keep (or the number of keys).
struct qbSortedPoolIndex::Key
{
    Key() : length(0), depth(0) {}

    const char* data = nullptr;
    std::uint32_t length : 24;
    std::uint32_t depth : 8;
    // Bit k: key k is present; only keys before the depth.
    std::uint32_t shape = 0;

    std::string_view Bytes() const { return {data, length}; }
    // Negative when this key's first values come before the other's, 0 when they are equal.
    int ComparePrefix(const Key& other, size_t depth) const
    {
        const size_t values = CountOf(shape & Mask(depth));
        const std::string_view mine = Bytes();
        const std::string_view theirs = other.Bytes();
        return mine.substr(0, depth == this->depth ? mine.size() : PrefixLength(mine, values))
            .compare(theirs.substr(0, depth == other.depth ? theirs.size() : PrefixLength(theirs, values)));
    }
};

// What the entries of a part of the list have in common: the presence of their keys before the
// least depth among them (unless mixed), and their largest kept key.
struct qbSortedPoolIndex::Summary
{
    Key max;
    std::uint32_t shape = 0;
    std::uint8_t depth = 0;
    bool mixed = false;
    bool any = false;

    static Summary Of(const Key& key)
    {
        Summary summary;
        summary.max = key;
        summary.shape = key.shape;
        summary.depth = key.depth;
        summary.any = true;
        return summary;
    }
};

struct qbSortedPoolIndex::Slot
{
    Node* node;
    // The node's data, read here without a visit to the node.
    qbObjectWithProperties* object;
    Key key;
};

struct qbSortedPoolIndex::Chunk
{
    std::vector<Slot> slots;
    Summary summary;
    // The kept keys do not decrease along the slots, as the pool's own inserts leave them
    // wherever its comparison is a strict order.
    bool sorted = true;

    void CheckSorted()
    {
        sorted = std::is_sorted(slots.begin(), slots.end(),
                                [](const Slot& a, const Slot& b) { return a.key.Bytes() < b.key.Bytes(); });
    }
};

qbSortedPoolIndex::qbSortedPoolIndex(const wxArrayString& keys)
    : m_Keys(keys), m_Watcher(qbWatchers::Register(&m_Changed)), m_PendingKey(std::make_unique<Key>())
{
    Reset();
}

qbSortedPoolIndex::~qbSortedPoolIndex()
{
    qbWatchers::Unregister(m_Watcher, &m_Changed);
}

bool qbSortedPoolIndex::GoesBefore(const wxArrayString& keys, qbObjectWithProperties* object,
                                   qbObjectWithProperties* other)
{
    // A null entry has no properties: it compares equal to every object.
    if (object == nullptr || other == nullptr)
        return false;
    for (const wxString& name : keys)
    {
        qbProperty* mine = object->FindProperty(name);
        qbProperty* theirs = other->FindProperty(name);
        if (mine == nullptr || theirs == nullptr)
            continue;
        if (mine->IsNumeric() && theirs->IsNumeric())
        {
            const double a = mine->GetValueAsDouble();
            const double b = theirs->GetValueAsDouble();
            if (a == b)
                continue;
            return b > a;
        }
        const int order = qbNaturalOrder::Compare(mine->GetValueAsString(), theirs->GetValueAsString());
        if (order != 0)
            return order > 0;
    }
    return false;
}

void qbSortedPoolIndex::Reset()
{
    m_Built = false;
    m_Debt = 0;
    m_Chunks.clear();
    m_Tree.clear();
    m_Counts.clear();
    m_Leaves = 0;
    m_KeyBlocks.clear();
    m_KeyFree = nullptr;
    m_KeyFreeBytes = 0;
    m_DigitTextLength.assign(m_Keys.size(), 0);
    m_HasPending = false;
}

bool qbSortedPoolIndex::KeysHold() const
{
    return !m_Changed && m_DecimalPoint == DecimalPoint();
}

size_t qbSortedPoolIndex::FindPosition(const qbObjectWithPropertiesPool& list, std::uint64_t listChanges,
                                       qbObjectWithProperties* object, size_t start, Node*& node,
                                       const std::vector<qbProperty*>* properties,
                                       const std::vector<wxString>* texts)
{
    // Changed by others, the list is no longer the mirror's.
    if (m_ListChanges != listChanges)
        m_Built = false;
    if (!m_Built || !KeysHold())
    {
        if (!m_Stale)
        {
            m_Stale = true;
            m_Patience = m_Searches < kSearchesThatPay ? std::min(2 * m_Patience, kMostPatience) : 1;
        }
        if (m_Debt < m_Patience * kScansPerRead * list.GetCount())
            return PlainScan(list, object, start, node);
        Rebuild(list, listChanges);
    }
    ++m_Searches;
    const Key& key = KeyOf(object, properties, texts);
    size_t first = 0;
    for (size_t chunk = start < Size() ? ChunkAt(start, first) : m_Chunks.size(); chunk < m_Chunks.size();)
    {
        const size_t found = SearchChunk(object, key, chunk, std::max(start, first) - first);
        if (found < m_Chunks[chunk].slots.size())
        {
            node = m_Chunks[chunk].slots[found].node;
            return first + found;
        }
        chunk = FirstChunkToSearch(key, chunk + 1);
        if (chunk < m_Chunks.size())
            first = FirstIndexOf(chunk);
    }
    node = nullptr;
    return Size();
}

size_t qbSortedPoolIndex::SearchChunk(qbObjectWithProperties* object, const Key& key, size_t chunk,
                                      size_t from) const
{
    const Chunk& here = m_Chunks[chunk];
    const size_t size = here.slots.size();
    if (GoesAfterAll(key, here.summary))
        return size;
    const size_t depth = std::min<size_t>(key.depth, here.summary.depth);
    size_t end = size;
    // In a sorted chunk whose keys agree in presence, the object goes after the slots whose
    // first kept values are smaller and before those whose are larger: only those with equal
    // ones are compared one by one.
    if (here.sorted && !here.summary.mixed && ((key.shape ^ here.summary.shape) & Mask(depth)) == 0)
    {
        const auto begin = here.slots.begin();
        from = static_cast<size_t>(std::partition_point(begin + static_cast<std::ptrdiff_t>(from),
                                                        begin + static_cast<std::ptrdiff_t>(size),
                                                        [&](const Slot& slot)
                                                        { return slot.key.ComparePrefix(key, depth) < 0; }) -
                                   begin);
        end = static_cast<size_t>(std::partition_point(begin + static_cast<std::ptrdiff_t>(from),
                                                       begin + static_cast<std::ptrdiff_t>(size),
                                                       [&](const Slot& slot)
                                                       { return slot.key.ComparePrefix(key, depth) == 0; }) -
                                  begin);
    }
    for (size_t s = from; s < end; ++s)
        if (GoesBeforeEntry(object, key, here.slots[s]))
            return s;
    return end;
}

size_t qbSortedPoolIndex::PlainScan(const qbObjectWithPropertiesPool& list, qbObjectWithProperties* object,
                                    size_t start, Node*& node)
{
    const auto before = [&](qbObjectWithProperties* entry)
    {
        ++m_Debt;
        return GoesBefore(m_Keys, object, entry);
    };
    // The mirror's nodes, in list order, are read side by side rather than one link after another.
    if (m_Built)
    {
        size_t first = 0;
        for (size_t chunk = start < Size() ? ChunkAt(start, first) : m_Chunks.size(); chunk < m_Chunks.size();
             first += m_Chunks[chunk++].slots.size())
            for (size_t s = std::max(start, first) - first; s < m_Chunks[chunk].slots.size(); ++s)
                if (before(m_Chunks[chunk].slots[s].object))
                {
                    node = m_Chunks[chunk].slots[s].node;
                    return first + s;
                }
        node = nullptr;
        return Size();
    }
    size_t index = 0;
    node = list.GetFirst();
    for (; node && index < start; ++index)
        node = node->GetNext();
    for (; node && !before(node->GetData()); ++index)
        node = node->GetNext();
    return index;
}

void qbSortedPoolIndex::Insert(qbObjectWithPropertiesPool& list, qbObjectWithProperties* object,
                               size_t position, Node* before)
{
    Node* node = before ? list.Insert(before, object) : list.Append(object);
    if (!m_Built)
        return;
    // While the kept keys do not hold, the mirror keeps only the list's order: every entry is
    // compared the plain way until it is read afresh.
    const Key key = KeysHold() ? StoreKey(KeyOf(object, nullptr, nullptr)) : Key();
    m_HasPending = false;
    if (m_Chunks.empty())
    {
        m_Chunks.emplace_back();
        UpdateTree(0);
    }
    size_t first = 0;
    const size_t at = ChunkAt(position, first);
    Chunk& chunk = m_Chunks[at];
    const size_t offset = position - first;
    chunk.slots.insert(chunk.slots.begin() + static_cast<std::ptrdiff_t>(offset), {node, object, key});
    chunk.summary = Combine(chunk.summary, Summary::Of(key));
    chunk.sorted = chunk.sorted && (offset == 0 || chunk.slots[offset - 1].key.Bytes() <= key.Bytes()) &&
                   (offset + 1 == chunk.slots.size() || key.Bytes() <= chunk.slots[offset + 1].key.Bytes());
    if (chunk.slots.size() < 2 * kChunkSize)
    {
        UpdateLeaf(at);
        return;
    }
    Chunk tail;
    tail.slots.assign(chunk.slots.begin() + kChunkSize, chunk.slots.end());
    chunk.slots.erase(chunk.slots.begin() + kChunkSize, chunk.slots.end());
    // Most chunks stay as split while a log is read in order; their room to grow is not kept.
    chunk.slots.shrink_to_fit();
    m_Chunks.insert(m_Chunks.begin() + static_cast<std::ptrdiff_t>(at) + 1, std::move(tail));
    SummarizeChunk(at);
    SummarizeChunk(at + 1);
    UpdateTree(at);
}

void qbSortedPoolIndex::Inserted(std::uint64_t listChanges)
{
    if (m_Built)
        m_ListChanges = listChanges;
}

void qbSortedPoolIndex::Rebuild(const qbObjectWithPropertiesPool& list, std::uint64_t listChanges)
{
    Reset();
    m_Stale = false;
    m_Searches = 0;
    m_Changed = false;
    m_DecimalPoint = DecimalPoint();
    Key key;
    std::string bytes;
    for (Node* node = list.GetFirst(); node; node = node->GetNext())
    {
        if (m_Chunks.empty() || m_Chunks.back().slots.size() == kChunkSize)
            m_Chunks.emplace_back().slots.reserve(kChunkSize);
        Classify(node->GetData(), nullptr, nullptr, key, bytes);
        m_Chunks.back().slots.push_back({node, node->GetData(), StoreKey(key)});
    }
    for (size_t chunk = 0; chunk < m_Chunks.size(); ++chunk)
        SummarizeChunk(chunk);
    UpdateTree(0);
    m_ListChanges = listChanges;
    m_Built = true;
}

const qbSortedPoolIndex::Key& qbSortedPoolIndex::KeyOf(qbObjectWithProperties* object,
                                                       const std::vector<qbProperty*>* properties,
                                                       const std::vector<wxString>* texts)
{
    if (!m_HasPending || m_Pending != object)
    {
        Classify(object, properties, texts, *m_PendingKey, m_PendingBytes);
        m_Pending = object;
        m_HasPending = true;
    }
    return *m_PendingKey;
}

void qbSortedPoolIndex::Classify(qbObjectWithProperties* object, const std::vector<qbProperty*>* properties,
                                 const std::vector<wxString>* texts, Key& key, std::string& bytes)
{
    bytes.clear();
    key.shape = 0;
    const size_t keys = std::min(m_Keys.size(), kMaxKeptKeys);
    size_t depth = 0;
    if (object == nullptr)
        depth = keys;
    else
    {
        object->Watch(m_Watcher);
        // Edits through a list handed out are not told.
        if (object->HasHandedOutPropertyList())
            depth = 0;
        else
            for (; depth < keys; ++depth)
            {
                // A name with "." may find a multi-value property through its child names.
                if (m_Keys[depth].Find(wxUniChar('.')) != wxNOT_FOUND)
                    break;
                qbProperty* property = properties ? (*properties)[depth] : object->FindProperty(m_Keys[depth]);
                if (property == nullptr)
                    continue;
                property->WatchValue(m_Watcher);
                // Only a plain string property tells every store of its value.
                if (typeid(*property) != typeid(qbStringProperty))
                    break;
                if (!AppendValue(depth, texts ? (*texts)[depth] : property->GetValueAsString(), bytes))
                    break;
                key.shape |= std::uint32_t(1) << depth;
            }
    }
    key.depth = static_cast<std::uint32_t>(depth);
    key.data = bytes.data();
    key.length = static_cast<std::uint32_t>(bytes.size());
}

// A number, unless it is not one (NaN); a text of plain ASCII characters. A text that reads as
// a number is one. Texts ending in digits compare as their bytes do only with texts that do not,
// or that have their length: the natural order reads the digits that end two texts of different
// lengths as numbers. Beyond ASCII, which blanks a number may begin with depends on the character
// class of the moment, and characters compare as their bytes in the locale's character set.
bool qbSortedPoolIndex::AppendValue(size_t key, const wxString& value, std::string& bytes)
{
    if (!IsPlainAscii(value))
        return false;
    double number = 0;
    if (qbNaturalOrder::ParseNumber(value, &number))
    {
        if (std::isnan(number))
            return false;
        AppendNumber(number, bytes);
        return true;
    }
    if (EndsInDigit(value))
    {
        size_t& length = m_DigitTextLength[key];
        if (length == 0)
            length = value.length();
        if (length != value.length())
            return false;
    }
    if (bytes.size() + value.length() + 2 > kMaxKeyBytes)
        return false;
    bytes += kTextTag;
    const wchar_t* characters = value.wc_str();
    bytes.append(characters, characters + value.length());
    bytes += '\0';
    return true;
}

qbSortedPoolIndex::Key qbSortedPoolIndex::StoreKey(const Key& key)
{
    const size_t size = key.length;
    char* space;
    if (size > kKeyBlockSize / 8)
    {
        m_KeyBlocks.push_back(std::make_unique<char[]>(size));
        space = m_KeyBlocks.back().get();
    }
    else
    {
        if (size > m_KeyFreeBytes)
        {
            m_KeyBlocks.push_back(std::make_unique<char[]>(kKeyBlockSize));
            m_KeyFree = m_KeyBlocks.back().get();
            m_KeyFreeBytes = kKeyBlockSize;
        }
        space = m_KeyFree;
        m_KeyFree += size;
        m_KeyFreeBytes -= size;
    }
    if (size > 0)
        std::memcpy(space, key.data, size);
    Key stored = key;
    stored.data = space;
    return stored;
}

qbSortedPoolIndex::Relation qbSortedPoolIndex::Relate(const Key& key, const Key& entry)
{
    const size_t depth = std::min<size_t>(key.depth, entry.depth);
    if (((key.shape ^ entry.shape) & Mask(depth)) != 0)
        return Relation::Unknown;
    if (const int order = key.ComparePrefix(entry, depth))
        return order < 0 ? Relation::Before : Relation::After;
    return Relation::Unknown;
}

bool qbSortedPoolIndex::GoesAfterAll(const Key& key, const Summary& summary)
{
    if (!summary.any)
        return true;
    if (summary.mixed)
        return false;
    const size_t depth = std::min<size_t>(key.depth, summary.depth);
    return ((key.shape ^ summary.shape) & Mask(depth)) == 0 && key.ComparePrefix(summary.max, depth) > 0;
}

qbSortedPoolIndex::Summary qbSortedPoolIndex::Combine(const Summary& a, const Summary& b)
{
    if (!a.any)
        return b;
    if (!b.any)
        return a;
    Summary both;
    both.any = true;
    both.depth = std::min(a.depth, b.depth);
    const std::uint32_t mask = Mask(both.depth);
    both.shape = a.shape & mask;
    both.mixed = a.mixed || b.mixed || ((a.shape ^ b.shape) & mask) != 0;
    // Whatever lies beyond the common depth, the larger key's first values are the larger.
    both.max = a.max.Bytes().compare(b.max.Bytes()) >= 0 ? a.max : b.max;
    return both;
}

bool qbSortedPoolIndex::GoesBeforeEntry(qbObjectWithProperties* object, const Key& key,
                                        const Slot& entry) const
{
    const Relation relation = Relate(key, entry.key);
    if (relation != Relation::Unknown)
        return relation == Relation::Before;
    // Equal in every key, both kept whole: the object goes after.
    if (key.depth == m_Keys.size() && entry.key.depth == m_Keys.size() && key.shape == entry.key.shape)
        return false;
    return GoesBefore(m_Keys, object, entry.object);
}

size_t qbSortedPoolIndex::FirstChunkToSearch(const Key& key, size_t from) const
{
    if (from >= m_Chunks.size())
        return m_Chunks.size();
    const size_t found = FirstChunkToSearch(key, from, 1, 0, m_Leaves);
    return std::min(found, m_Chunks.size());
}

size_t qbSortedPoolIndex::FirstChunkToSearch(const Key& key, size_t from, size_t tree, size_t low,
                                             size_t high) const
{
    if (high <= from || GoesAfterAll(key, m_Tree[tree]))
        return m_Chunks.size();
    if (tree >= m_Leaves)
        return low;
    const size_t middle = low + (high - low) / 2;
    const size_t left = FirstChunkToSearch(key, from, 2 * tree, low, middle);
    return left < m_Chunks.size() ? left : FirstChunkToSearch(key, from, 2 * tree + 1, middle, high);
}

size_t qbSortedPoolIndex::ChunkAt(size_t index, size_t& first) const
{
    if (index >= Size())
    {
        first = Size() - m_Chunks.back().slots.size();
        return m_Chunks.size() - 1;
    }
    size_t tree = 1;
    first = 0;
    while (tree < m_Leaves)
    {
        tree *= 2;
        if (index >= first + m_Counts[tree])
            first += m_Counts[tree++];
    }
    return tree - m_Leaves;
}

size_t qbSortedPoolIndex::FirstIndexOf(size_t chunk) const
{
    size_t first = 0;
    for (size_t tree = m_Leaves + chunk; tree > 1; tree /= 2)
        if (tree % 2 == 1)
            first += m_Counts[tree - 1];
    return first;
}

void qbSortedPoolIndex::SummarizeChunk(size_t chunk)
{
    Summary summary;
    for (const Slot& slot : m_Chunks[chunk].slots)
        summary = Combine(summary, Summary::Of(slot.key));
    m_Chunks[chunk].summary = summary;
    m_Chunks[chunk].CheckSorted();
}

void qbSortedPoolIndex::UpdateLeaf(size_t chunk)
{
    size_t tree = m_Leaves + chunk;
    m_Tree[tree] = m_Chunks[chunk].summary;
    m_Counts[tree] = m_Chunks[chunk].slots.size();
    for (tree /= 2; tree >= 1; tree /= 2)
    {
        m_Tree[tree] = Combine(m_Tree[2 * tree], m_Tree[2 * tree + 1]);
        m_Counts[tree] = m_Counts[2 * tree] + m_Counts[2 * tree + 1];
    }
}

void qbSortedPoolIndex::UpdateTree(size_t fromChunk)
{
    if (m_Chunks.size() > m_Leaves)
    {
        m_Leaves = std::max<size_t>(1, m_Leaves);
        while (m_Leaves < m_Chunks.size())
            m_Leaves *= 2;
        m_Tree.assign(2 * m_Leaves, Summary());
        m_Counts.assign(2 * m_Leaves, 0);
        fromChunk = 0;
    }
    for (size_t chunk = fromChunk; chunk < m_Chunks.size(); ++chunk)
    {
        m_Tree[m_Leaves + chunk] = m_Chunks[chunk].summary;
        m_Counts[m_Leaves + chunk] = m_Chunks[chunk].slots.size();
    }
    for (size_t low = (m_Leaves + fromChunk) / 2, high = (m_Leaves + m_Chunks.size() - 1) / 2; low >= 1;
         low /= 2, high /= 2)
        for (size_t tree = low; tree <= high; ++tree)
        {
            m_Tree[tree] = Combine(m_Tree[2 * tree], m_Tree[2 * tree + 1]);
            m_Counts[tree] = m_Counts[2 * tree] + m_Counts[2 * tree + 1];
        }
}
