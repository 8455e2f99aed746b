#include "SortedPoolIndex.h"

#include "NaturalOrder.h"
#include "ObjectWithProperties.h"
#include "Property.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace
{

// How a key's value compares. Number properties meet only number properties (objects whose
// keys differ in kind have different shapes); a text that reads as a number precedes any other.
enum class Kind : unsigned char
{
    Absent,
    NumberProperty,
    NumberText,
    Text,
};

// Texts that end in digits compare as plain bytes only while they all have one length; these
// mark a key with none of them yet, and a key that holds them in several lengths.
constexpr int kNoDigitText = -1;
constexpr int kMixedLengths = -2;

// Mirror chunks split at twice this size: small enough that an insert moves little, large
// enough that the chunk table stays short.
constexpr size_t kChunkSize = 512;

// Keys are packed into a 64-bit shape, two bits each.
constexpr size_t kMaxShapedKeys = 32;

using Node = qbObjectWithPropertiesPool::Node;

bool ToPlainAscii(const wxString& text, std::string* bytes)
{
    const wchar_t* characters = text.wc_str();
    const size_t length = text.length();
    bytes->resize(length);
    for (size_t i = 0; i < length; ++i)
    {
        const auto code = static_cast<unsigned long>(characters[i]);
        if (code == 0 || code >= 128)
            return false;
        (*bytes)[i] = static_cast<char>(code);
    }
    return true;
}

} // namespace

struct qbSortedPoolIndex::SortKey
{
    struct Part
    {
        Kind kind = Kind::Absent;
        // False for a value with no place in the strict order (not a number, other characters).
        bool regular = true;
        bool digitEnd = false;
        double number = 0;
        std::string text;
    };

    std::uint64_t shape = 0;
    std::vector<Part> parts;

    // Over the first keys only: negative when this key's object goes before the other's, 0 when
    // they compare equal there.
    int ComparePrefix(const SortKey& other, size_t depth) const
    {
        for (size_t k = 0; k < depth; ++k)
        {
            const Part& a = parts[k];
            const Part& b = other.parts[k];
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
    qbObjectWithProperties* object = nullptr;
    std::unique_ptr<SortKey> key;
    // How many leading keys have their place in the strict order.
    size_t depth = 0;
    // This slot and the next are not known to be in order (see InOrder).
    bool breakAfter = false;

    Slot(Node* listNode, qbObjectWithProperties* listObject, std::unique_ptr<SortKey> sortKey)
        : node(listNode), object(listObject), key(std::move(sortKey))
    {
    }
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
    m_DigitLength.assign(m_Keys.size(), kNoDigitText);
    m_Pending = nullptr;
    m_PendingKey.reset();
    m_ListChanges.reset();
}

size_t qbSortedPoolIndex::FindPosition(qbObjectWithPropertiesPool& list, std::uint64_t listChanges,
                                       qbObjectWithProperties* object, size_t start,
                                       const std::vector<qbProperty*>* properties,
                                       const std::vector<wxString>* texts)
{
    Sync(list, listChanges);
    const SortKey& key = KeyOf(object, properties, texts);
    const size_t depth = Depth(key);
    const size_t count = Size();
    size_t i = start;
    while (i < count)
    {
        const Slot& slot = At(i);
        if (slot.key->shape != key.shape)
        {
            if (GoesBefore(m_Keys, object, slot.object))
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
                if (GoesBefore(m_Keys, object, At(p).object))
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
    std::unique_ptr<SortKey> key = std::move(m_PendingKey);
    m_Pending = nullptr;

    Node* node = position >= Size() ? list.Append(object) : list.Insert(At(position).node, object);
    Slot slot(node, object, std::move(key));
    slot.depth = Depth(*slot.key);
    InsertSlot(position, std::move(slot));
    if (position > 0)
        UpdateBreak(position - 1);
    UpdateBreak(position);
}

// Classified once per object placed, whether it is searched for once or twice before insertion.
qbSortedPoolIndex::SortKey& qbSortedPoolIndex::KeyOf(qbObjectWithProperties* object,
                                                     const std::vector<qbProperty*>* properties,
                                                     const std::vector<wxString>* texts)
{
    if (m_Pending != object || !m_PendingKey)
    {
        m_PendingKey = Classify(object, properties, texts);
        m_Pending = object;
        if (!NoteDigitLengths(*m_PendingKey))
            Reclassify();
    }
    return *m_PendingKey;
}

void qbSortedPoolIndex::Sync(qbObjectWithPropertiesPool& list, std::uint64_t listChanges)
{
    if (m_ListChanges == listChanges)
        return;
    Rebuild(list);
    m_ListChanges = listChanges;
}

void qbSortedPoolIndex::Rebuild(qbObjectWithPropertiesPool& list)
{
    Reset();
    Chunk chunk;
    for (Node* node = list.GetFirst(); node; node = node->GetNext())
    {
        Slot slot(node, node->GetData(), Classify(node->GetData(), nullptr, nullptr));
        NoteDigitLengths(*slot.key);
        chunk.slots.push_back(std::move(slot));
        if (chunk.slots.size() == kChunkSize)
        {
            m_Chunks.push_back(std::move(chunk));
            chunk = Chunk();
            chunk.first = m_Chunks.back().first + kChunkSize;
        }
    }
    if (!chunk.slots.empty())
        m_Chunks.push_back(std::move(chunk));
    Reclassify();
}

std::unique_ptr<qbSortedPoolIndex::SortKey>
qbSortedPoolIndex::Classify(qbObjectWithProperties* object, const std::vector<qbProperty*>* properties,
                            const std::vector<wxString>* texts) const
{
    auto key = std::make_unique<SortKey>();
    key->parts.resize(m_Keys.size());
    for (size_t k = 0; k < m_Keys.size(); ++k)
    {
        SortKey::Part& part = key->parts[k];
        qbProperty* property = properties ? (*properties)[k] : object->FindProperty(m_Keys[k]);
        if (property == nullptr)
            continue;
        if (property->IsNumeric())
        {
            part.kind = Kind::NumberProperty;
            part.number = property->GetValueAsDouble();
            key->shape |= std::uint64_t(1) << (2 * k);
        }
        else
        {
            wxString fetched;
            const wxString& text = texts ? (*texts)[k] : (fetched = property->GetValueAsString());
            if (qbNaturalOrder::ParseNumber(text, &part.number))
                part.kind = Kind::NumberText;
            else
            {
                part.kind = Kind::Text;
                part.regular = ToPlainAscii(text, &part.text);
                part.digitEnd = !part.text.empty() && part.text.back() >= '0' && part.text.back() <= '9';
            }
            key->shape |= std::uint64_t(2) << (2 * k);
        }
        if (part.kind != Kind::Text && std::isnan(part.number))
            part.regular = false;
    }
    if (m_Keys.size() > kMaxShapedKeys)
        for (SortKey::Part& part : key->parts)
            part.regular = false;
    return key;
}

bool qbSortedPoolIndex::NoteDigitLengths(const SortKey& key)
{
    bool single = true;
    for (size_t k = 0; k < key.parts.size(); ++k)
    {
        const SortKey::Part& part = key.parts[k];
        if (!part.regular || !part.digitEnd)
            continue;
        int& length = m_DigitLength[k];
        const int mine = static_cast<int>(part.text.size());
        if (length == kNoDigitText)
            length = mine;
        else if (length != mine && length != kMixedLengths)
        {
            length = kMixedLengths;
            single = false;
        }
    }
    return single;
}

// Texts that end in digits of one common length compare as plain bytes: the natural order's
// number rule then only meets digit runs of equal length, which it orders as bytes do.
size_t qbSortedPoolIndex::Depth(const SortKey& key) const
{
    size_t depth = 0;
    for (const SortKey::Part& part : key.parts)
    {
        if (!part.regular || (part.digitEnd && m_DigitLength[depth] == kMixedLengths))
            break;
        ++depth;
    }
    return depth;
}

qbSortedPoolIndex::Relation qbSortedPoolIndex::Relate(const SortKey& key, size_t depth, const Slot& slot) const
{
    const size_t common = std::min(depth, slot.depth);
    if (int order = key.ComparePrefix(*slot.key, common))
        return order < 0 ? Relation::Before : Relation::After;
    return common == m_Keys.size() ? Relation::After : Relation::Unknown;
}

// Next to each other in a stretch: of one shape, and increasing within the keys both have in
// order, or equal there with both in order to the same depth. Along such a stretch an object
// goes after the entries before some point and before the entries after a later one, wherever
// Relate can tell; the entries it cannot tell lie between.
bool qbSortedPoolIndex::InOrder(const Slot& slot, const Slot& next) const
{
    if (slot.key->shape != next.key->shape)
        return false;
    const size_t common = std::min(slot.depth, next.depth);
    const int order = slot.key->ComparePrefix(*next.key, common);
    return order < 0 || (order == 0 && slot.depth == next.depth);
}

void qbSortedPoolIndex::Reclassify()
{
    for (Chunk& chunk : m_Chunks)
        for (Slot& slot : chunk.slots)
            slot.depth = Depth(*slot.key);
    UpdateAllBreaks();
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

size_t qbSortedPoolIndex::FirstReaching(Relation relation, size_t from, size_t end, const SortKey& key,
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

void qbSortedPoolIndex::InsertSlot(size_t index, Slot slot)
{
    if (m_Chunks.empty())
        m_Chunks.emplace_back();
    const size_t c = index >= Size() ? m_Chunks.size() - 1 : ChunkOf(index);
    Chunk& chunk = m_Chunks[c];
    chunk.slots.insert(chunk.slots.begin() + static_cast<std::ptrdiff_t>(index - chunk.first), std::move(slot));
    for (size_t later = c + 1; later < m_Chunks.size(); ++later)
        ++m_Chunks[later].first;
    if (chunk.slots.size() < 2 * kChunkSize)
        return;

    Chunk tail;
    tail.first = chunk.first + kChunkSize;
    tail.slots.assign(std::make_move_iterator(chunk.slots.begin() + kChunkSize),
                      std::make_move_iterator(chunk.slots.end()));
    chunk.slots.erase(chunk.slots.begin() + kChunkSize, chunk.slots.end());
    for (const Slot& moved : tail.slots)
        tail.breaks += moved.breakAfter;
    chunk.breaks -= tail.breaks;
    m_Chunks.insert(m_Chunks.begin() + static_cast<std::ptrdiff_t>(c) + 1, std::move(tail));
}
