#include "SortedPoolIndex.h"

#include "NaturalOrder.h"
#include "ObjectWithProperties.h"
#include "Property.h"
#include "StringProperty.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <typeinfo>

namespace
{

// How a key's value compares: a text that reads as a number precedes any other. The value of a
// property whose changes are not counted (see Classify) is not kept at all.
enum class Kind : unsigned char
{
    Absent,
    Unkept,
    NumberText,
    Text,
};

// Mirror chunks split at twice this size: small enough that an insert moves little, large
// enough that the chunk table stays short. As one array, 100,000 keyed inserts in shuffled order
// took 4.0 s instead of 0.45 s (bench_SortedPoolBench KeyedAdd). Rests on each chunk's first
// index following every insert before it (InsertSlot); LongLoadsAgreeWithThePlainScan spans
// several chunks.
constexpr size_t kChunkSize = 512;

// Keys are packed into a 64-bit shape, two bits each.
constexpr size_t kMaxShapedKeys = 32;

// The mirror's keys are packed into blocks of this size; a key longer than an eighth of it gets
// a block of its own, so that little of a block is left unused. A slot then holds a plain
// pointer, and an insert moves slots as bytes: with a heap block owned by each slot instead,
// 100,000 keyed inserts in shuffled order took a third longer, in order 5% (KeyedAdd). Rests on
// no key being freed before Reset, which forgets every slot; LongKeyTextsAgreeWithThePlainScan
// fills several blocks and gives long keys blocks of their own.
constexpr size_t kKeyBlockSize = 64 * 1024;

// A kept key is its shape, then per key one byte of kind and flags, followed for a regular number
// by its 8 bytes and for a regular text by its length and its characters, one byte each. The
// shape and the lengths take 7 bits a byte, lowest first, the top bit telling that more follow.
// Comparisons stop before the first value that is not regular, so such a value keeps only its
// flags. A notes entry's key takes 12 to 26 bytes so; as a vector of parts, each a kind, a number
// and a std::string, it would take about 160 bytes more (9% of the entry). The differential tests
// check that the packed order is the pool's own.
constexpr unsigned char kKindBits = 0x03;
constexpr unsigned char kIrregular = 0x04;

// A 64-bit number takes at most this many bytes so.
constexpr size_t kMaxVarintBytes = 10;

using Node = qbObjectWithPropertiesPool::Node;

size_t PutVarint(std::uint64_t value, unsigned char* out)
{
    size_t count = 0;
    for (; value >= 0x80; value >>= 7)
        out[count++] = static_cast<unsigned char>(value | 0x80);
    out[count++] = static_cast<unsigned char>(value);
    return count;
}

std::uint64_t GetVarint(const unsigned char*& at)
{
    std::uint64_t value = 0;
    for (int shift = 0;; shift += 7)
    {
        const unsigned char byte = *at++;
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if (byte < 0x80)
            return value;
    }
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

// Appends the text's length and characters when it is plain ASCII; otherwise appends nothing and
// returns false.
bool AppendPlainAscii(const wxString& text, std::vector<unsigned char>& bytes)
{
    if (!IsPlainAscii(text))
        return false;
    const wchar_t* characters = text.wc_str();
    const size_t length = text.length();
    unsigned char prefix[kMaxVarintBytes];
    bytes.insert(bytes.end(), prefix, prefix + PutVarint(length, prefix));
    const size_t at = bytes.size();
    bytes.resize(at + length);
    std::copy(characters, characters + length, bytes.begin() + at);
    return true;
}

// One key's value of a kept key.
struct Part
{
    Kind kind = Kind::Absent;
    // False for a value with no place in the strict order (not a number, other characters).
    bool regular = true;
    double number = 0;
    std::string_view text;
};

// Reads a kept key's parts in key order.
class PartReader
{
public:
    explicit PartReader(const unsigned char* parts) : m_At(parts) {}

    Part Next()
    {
        Part part;
        const unsigned char flags = *m_At++;
        part.kind = static_cast<Kind>(flags & kKindBits);
        part.regular = (flags & kIrregular) == 0;
        if (!part.regular || part.kind == Kind::Absent)
            return part;
        if (part.kind == Kind::Text)
        {
            const size_t length = static_cast<size_t>(GetVarint(m_At));
            part.text = std::string_view(reinterpret_cast<const char*>(m_At), length);
            m_At += length;
        }
        else
        {
            std::memcpy(&part.number, m_At, sizeof part.number);
            m_At += sizeof part.number;
        }
        return part;
    }

private:
    const unsigned char* m_At;
};

// The value of a plain string property is kept: its every store is counted (qbStringProperty
// stores through StoreValue, which calls NoteChange), and its text depends on nothing else. Any
// other kind, and any class derived from one, may change unseen.
bool IsKept(const qbProperty& property)
{
    return typeid(property) == typeid(qbStringProperty);
}

// Whether what FindProperty answers may change unseen: through a multi-value property's child
// names, or through edits of the list the object handed out, which nothing counts.
bool KeepsNothing(const qbObjectWithProperties& object)
{
    if (object.HasHandedOutPropertyList())
        return true;
    const std::vector<qbProperty*>& properties = object.GetPropertyArray();
    return std::any_of(properties.begin(), properties.end(),
                       [](const qbProperty* property) { return property->m_IsMulti; });
}

// Appends the part of one key whose property the object has (or null) and returns its kind. The
// property's text may be given.
Kind AppendPart(const qbProperty* property, const wxString* text, bool shaped,
                std::vector<unsigned char>& bytes)
{
    if (property == nullptr)
    {
        bytes.push_back(static_cast<unsigned char>(Kind::Absent) | (shaped ? 0 : kIrregular));
        return Kind::Absent;
    }
    if (!IsKept(*property))
    {
        bytes.push_back(static_cast<unsigned char>(Kind::Unkept) | kIrregular);
        return Kind::Unkept;
    }
    const size_t flagsAt = bytes.size();
    bytes.push_back(0);
    Kind kind = Kind::Text;
    unsigned char flags = 0;
    double number = 0;
    wxString fetched;
    const wxString& value = text ? *text : (fetched = property->GetValueAsString());
    if (qbNaturalOrder::ParseNumber(value, &number))
    {
        kind = Kind::NumberText;
        // Beyond ASCII, which blanks a number may begin with depends on the character class
        // of the moment (LC_CTYPE), which the index does not follow.
        if (!shaped || std::isnan(number) || !IsPlainAscii(value))
            flags |= kIrregular;
        else
        {
            const auto* raw = reinterpret_cast<const unsigned char*>(&number);
            bytes.insert(bytes.end(), raw, raw + sizeof number);
        }
    }
    // The natural order reads the digits that end two texts as numbers, which bytes do not.
    else if (!shaped || EndsInDigit(value) || !AppendPlainAscii(value, bytes))
        flags |= kIrregular;
    bytes[flagsAt] = static_cast<unsigned char>(kind) | flags;
    return kind;
}

// What the index keeps of the texts depends on how the C library reads numbers.
std::string DecimalPoint()
{
    return std::localeconv()->decimal_point;
}

} // namespace

// A kept key: a view of its bytes, which the index owns.
struct qbSortedPoolIndex::SortKey
{
    const unsigned char* bytes = nullptr;

    std::uint64_t Shape() const
    {
        const unsigned char* at = bytes;
        return GetVarint(at);
    }

    PartReader Parts() const
    {
        const unsigned char* at = bytes;
        GetVarint(at);
        return PartReader(at);
    }

    // Over the first keys only: negative when this key's object goes before the other's, 0 when
    // they compare equal there.
    int ComparePrefix(SortKey other, size_t depth) const
    {
        PartReader mine = Parts();
        PartReader theirs = other.Parts();
        for (size_t k = 0; k < depth; ++k)
        {
            const Part a = mine.Next();
            const Part b = theirs.Next();
            if (a.kind == Kind::Absent)
                continue;
            if (a.kind != b.kind)
                return a.kind == Kind::NumberText ? -1 : 1;
            if (a.kind == Kind::Text)
            {
                if (int order = a.text.compare(b.text))
                    return order;
            }
            else if (a.number != b.number)
                return a.number < b.number ? -1 : 1;
        }
        return 0;
    }
};

struct qbSortedPoolIndex::Slot
{
    Node* node = nullptr;
    SortKey key;
    // How many leading keys have their place in the strict order (at most kMaxShapedKeys).
    std::uint8_t depth = 0;
    // This slot and the next are not known to be in order (see InOrder).
    bool breakAfter = false;
};

struct qbSortedPoolIndex::Chunk
{
    size_t first = 0;
    size_t breaks = 0;
    std::vector<Slot> slots;
};

qbSortedPoolIndex::qbSortedPoolIndex(const wxArrayString& keys) : m_Keys(keys)
{
    Reset();
}

qbSortedPoolIndex::~qbSortedPoolIndex() = default;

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
    m_Chunks.clear();
    m_Breaks = 0;
    m_Seen.reset();
    m_KeyBlocks.clear();
    m_KeyFree = nullptr;
    m_KeyFreeBytes = 0;
    m_Pending.reset();
}

size_t qbSortedPoolIndex::FindPosition(qbObjectWithPropertiesPool& list, std::uint64_t listChanges,
                                       qbObjectWithProperties* object, size_t start,
                                       const std::vector<qbProperty*>* properties,
                                       const std::vector<wxString>* texts)
{
    Sync(list, listChanges);
    const SortKey key = KeyOf(object, properties, texts);
    const size_t depth = Depth(key);
    const size_t count = Size();
    size_t i = start;
    while (i < count)
    {
        const Slot& slot = At(i);
        if (slot.key.Shape() != key.Shape())
        {
            if (GoesBefore(m_Keys, object, slot.node->GetData()))
                return i;
            ++i;
            continue;
        }
        // Along a stretch the object goes after a first run of entries and before a last run;
        // only the entries between, equal to it as far as both keys are ordered, need the plain
        // comparison. A log is mostly written in order: most objects go after the whole stretch.
        const size_t last = StretchEnd(i);
        if (Relate(key, depth, At(last)) != Relation::After)
        {
            const size_t unknown = FirstReaching(Relation::Unknown, i, last, key, depth);
            const size_t before = Relate(key, depth, At(unknown)) == Relation::Before
                                      ? unknown
                                      : FirstReaching(Relation::Before, unknown + 1, last + 1, key, depth);
            for (size_t p = unknown; p < before; ++p)
                if (GoesBefore(m_Keys, object, At(p).node->GetData()))
                    return p;
            if (before <= last)
                return before;
        }
        i = last + 1;
    }
    return count;
}

void qbSortedPoolIndex::Insert(qbObjectWithPropertiesPool& list, qbObjectWithProperties* object,
                               size_t position)
{
    KeyOf(object, nullptr, nullptr);
    Slot slot;
    slot.key = StoreKey(m_PendingKey);
    m_Pending.reset();

    slot.node = position >= Size() ? list.Append(object) : list.Insert(At(position).node, object);
    if (object)
        object->Watch();
    slot.depth = static_cast<std::uint8_t>(Depth(slot.key));
    InsertSlot(position, slot);
    if (position > 0)
        UpdateBreak(position - 1);
    UpdateBreak(position);
}

// Classified once per object placed, whether it is searched for once or twice before insertion.
qbSortedPoolIndex::SortKey qbSortedPoolIndex::KeyOf(qbObjectWithProperties* object,
                                                    const std::vector<qbProperty*>* properties,
                                                    const std::vector<wxString>* texts)
{
    if (m_Pending != object)
    {
        Classify(object, properties, texts, m_PendingKey);
        m_Pending = object;
    }
    return SortKey{m_PendingKey.data()};
}

void qbSortedPoolIndex::Inserted(std::uint64_t listChanges)
{
    if (m_Seen)
        m_Seen->listChanges = listChanges;
}

void qbSortedPoolIndex::Sync(qbObjectWithPropertiesPool& list, std::uint64_t listChanges)
{
    // Taken before the entries are read: a change made while they are, is seen next time.
    Seen now{listChanges, qbProperty::GetWatchedChanges(), DecimalPoint()};
    if (m_Seen == now)
        return;
    Rebuild(list);
    m_Seen = std::move(now);
}

void qbSortedPoolIndex::Rebuild(qbObjectWithPropertiesPool& list)
{
    Reset();
    Chunk chunk;
    std::vector<unsigned char> bytes;
    for (Node* node = list.GetFirst(); node; node = node->GetNext())
    {
        if (node->GetData())
            node->GetData()->Watch();
        Classify(node->GetData(), nullptr, nullptr, bytes);
        Slot slot;
        slot.node = node;
        slot.key = StoreKey(bytes);
        slot.depth = static_cast<std::uint8_t>(Depth(slot.key));
        chunk.slots.push_back(slot);
        if (chunk.slots.size() == kChunkSize)
        {
            m_Chunks.push_back(std::move(chunk));
            chunk = Chunk();
            chunk.first = m_Chunks.back().first + kChunkSize;
        }
    }
    if (!chunk.slots.empty())
        m_Chunks.push_back(std::move(chunk));
    UpdateAllBreaks();
}

void qbSortedPoolIndex::Classify(qbObjectWithProperties* object, const std::vector<qbProperty*>* properties,
                                 const std::vector<wxString>* texts, std::vector<unsigned char>& bytes) const
{
    // Beyond the shaped keys every value is compared the plain way.
    const bool shaped = m_Keys.size() <= kMaxShapedKeys;
    // A null entry lacks every key for good.
    const bool kept = object == nullptr || !KeepsNothing(*object);
    std::uint64_t shape = 0;
    bytes.clear();
    for (size_t k = 0; k < m_Keys.size(); ++k)
    {
        Kind kind = Kind::Unkept;
        if (!kept)
            bytes.push_back(static_cast<unsigned char>(kind) | kIrregular);
        else
        {
            const qbProperty* property = properties ? (*properties)[k]
                                         : object   ? object->FindProperty(m_Keys[k])
                                                    : nullptr;
            kind = AppendPart(property, texts ? &(*texts)[k] : nullptr, shaped, bytes);
        }
        if (shaped && kind != Kind::Absent)
            shape |= std::uint64_t(kind == Kind::Unkept ? 1 : 2) << (2 * k);
    }
    unsigned char prefix[kMaxVarintBytes];
    bytes.insert(bytes.begin(), prefix, prefix + PutVarint(shape, prefix));
}

qbSortedPoolIndex::SortKey qbSortedPoolIndex::StoreKey(const std::vector<unsigned char>& bytes)
{
    const size_t size = bytes.size();
    unsigned char* space;
    if (size > kKeyBlockSize / 8)
    {
        m_KeyBlocks.push_back(std::make_unique<unsigned char[]>(size));
        space = m_KeyBlocks.back().get();
    }
    else
    {
        if (size > m_KeyFreeBytes)
        {
            m_KeyBlocks.push_back(std::make_unique<unsigned char[]>(kKeyBlockSize));
            m_KeyFree = m_KeyBlocks.back().get();
            m_KeyFreeBytes = kKeyBlockSize;
        }
        space = m_KeyFree;
        m_KeyFree += size;
        m_KeyFreeBytes -= size;
    }
    std::memcpy(space, bytes.data(), size);
    return SortKey{space};
}

size_t qbSortedPoolIndex::Depth(SortKey key) const
{
    size_t depth = 0;
    PartReader parts = key.Parts();
    for (; depth < m_Keys.size(); ++depth)
    {
        const Part part = parts.Next();
        if (!part.regular)
            break;
    }
    return depth;
}

qbSortedPoolIndex::Relation qbSortedPoolIndex::Relate(SortKey key, size_t depth, const Slot& slot) const
{
    const size_t common = std::min<size_t>(depth, slot.depth);
    if (int order = key.ComparePrefix(slot.key, common))
        return order < 0 ? Relation::Before : Relation::After;
    return common == m_Keys.size() ? Relation::After : Relation::Unknown;
}

// Next to each other in a stretch: of one shape, and increasing within the keys both have in
// order, or equal there with both in order to the same depth. Along such a stretch an object
// goes after the entries before some point and before the entries after a later one, wherever
// Relate can tell; the entries it cannot tell lie between.
bool qbSortedPoolIndex::InOrder(const Slot& slot, const Slot& next) const
{
    if (slot.key.Shape() != next.key.Shape())
        return false;
    const size_t common = std::min(slot.depth, next.depth);
    const int order = slot.key.ComparePrefix(next.key, common);
    return order < 0 || (order == 0 && slot.depth == next.depth);
}

void qbSortedPoolIndex::UpdateBreak(size_t index)
{
    if (index >= Size())
        return;
    Chunk& chunk = m_Chunks[ChunkOf(index)];
    Slot& slot = chunk.slots[index - chunk.first];
    const bool broken = index + 1 < Size() && !InOrder(slot, At(index + 1));
    if (broken != slot.breakAfter)
    {
        slot.breakAfter = broken;
        chunk.breaks += broken ? 1 : -1;
        m_Breaks += broken ? 1 : -1;
    }
}

void qbSortedPoolIndex::UpdateAllBreaks()
{
    m_Breaks = 0;
    Slot* previous = nullptr;
    Chunk* previousChunk = nullptr;
    for (Chunk& chunk : m_Chunks)
    {
        chunk.breaks = 0;
        for (Slot& slot : chunk.slots)
        {
            if (previous != nullptr)
            {
                previous->breakAfter = !InOrder(*previous, slot);
                previousChunk->breaks += previous->breakAfter;
                m_Breaks += previous->breakAfter;
            }
            previous = &slot;
            previousChunk = &chunk;
        }
    }
    if (previous != nullptr)
        previous->breakAfter = false;
}

size_t qbSortedPoolIndex::StretchEnd(size_t from) const
{
    const size_t last = Size() - 1;
    if (m_Breaks == 0)
        return last;
    for (size_t c = ChunkOf(from); c < m_Chunks.size(); ++c)
    {
        const Chunk& chunk = m_Chunks[c];
        if (chunk.breaks == 0)
            continue;
        for (size_t s = from > chunk.first ? from - chunk.first : 0; s < chunk.slots.size(); ++s)
            if (chunk.slots[s].breakAfter)
                return chunk.first + s;
    }
    return last;
}

size_t qbSortedPoolIndex::FirstReaching(Relation relation, size_t from, size_t end, SortKey key,
                                        size_t depth) const
{
    while (from < end)
    {
        const size_t middle = from + (end - from) / 2;
        if (Relate(key, depth, At(middle)) >= relation)
            end = middle;
        else
            from = middle + 1;
    }
    return from;
}

qbSortedPoolIndex::Slot& qbSortedPoolIndex::At(size_t index)
{
    Chunk& chunk = m_Chunks[ChunkOf(index)];
    return chunk.slots[index - chunk.first];
}

const qbSortedPoolIndex::Slot& qbSortedPoolIndex::At(size_t index) const
{
    const Chunk& chunk = m_Chunks[ChunkOf(index)];
    return chunk.slots[index - chunk.first];
}

size_t qbSortedPoolIndex::ChunkOf(size_t index) const
{
    auto after = std::upper_bound(m_Chunks.begin(), m_Chunks.end(), index,
                                  [](size_t i, const Chunk& chunk) { return i < chunk.first; });
    return static_cast<size_t>(after - m_Chunks.begin()) - 1;
}

size_t qbSortedPoolIndex::Size() const
{
    return m_Chunks.empty() ? 0 : m_Chunks.back().first + m_Chunks.back().slots.size();
}

void qbSortedPoolIndex::InsertSlot(size_t index, const Slot& slot)
{
    if (m_Chunks.empty())
        m_Chunks.emplace_back();
    const size_t c = index >= Size() ? m_Chunks.size() - 1 : ChunkOf(index);
    Chunk& chunk = m_Chunks[c];
    chunk.slots.insert(chunk.slots.begin() + static_cast<std::ptrdiff_t>(index - chunk.first), slot);
    for (size_t later = c + 1; later < m_Chunks.size(); ++later)
        ++m_Chunks[later].first;
    if (chunk.slots.size() < 2 * kChunkSize)
        return;

    Chunk tail;
    tail.first = chunk.first + kChunkSize;
    tail.slots.assign(chunk.slots.begin() + kChunkSize, chunk.slots.end());
    chunk.slots.erase(chunk.slots.begin() + kChunkSize, chunk.slots.end());
    // Most chunks stay as split while a log is read in order; their room to grow is not kept.
    chunk.slots.shrink_to_fit();
    for (const Slot& moved : tail.slots)
        tail.breaks += moved.breakAfter;
    chunk.breaks -= tail.breaks;
    m_Chunks.insert(m_Chunks.begin() + static_cast<std::ptrdiff_t>(c) + 1, std::move(tail));
}
