// Arbitrary objects and steps through the sorted pool and through the plain scan it must equal:
// after every step both hold the same list, marker tree and last index, and every new text
// compares with the one it replaces as the plain natural order says. A subclass edits the list
// itself now and then. Steps also change the
// values and names of the objects, pooled or not, edit their property lists through the list
// each hands out, and put null entries into the list.
#include "../tests/model/KeyedObjects.h"
#include "../tests/model/OwnListPool.h"
#include "../tests/model/PlainSortedPool.h"
#include "SortedPool.h"

#include <wx/init.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace
{

class Input
{
public:
    Input(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

    bool AtEnd() const { return m_At >= m_Size; }
    uint8_t Byte() { return AtEnd() ? 0 : m_Data[m_At++]; }

    // Up to seven characters: bytes below 0xF0 as Latin-1, 0xF0 and above as a character
    // beyond the 8-bit range.
    wxString Text()
    {
        wxString text;
        for (uint8_t length = Byte() % 8; length > 0 && !AtEnd(); --length)
        {
            const uint8_t byte = Byte();
            text += wxUniChar(byte < 0xF0 ? wxUint32(byte) : wxUint32(0x20AC + byte));
        }
        return text;
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_At = 0;
};

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// What a subclass may do to the list: put the object at the head, delete a node, give a node
// the object, sort the list; the plain list follows.
void EditList(qbtest::OwnListPool<qbSortedPool>& pool, std::vector<qbObjectWithProperties*>& plain,
              qbObjectWithProperties* object, uint8_t pick)
{
    qbObjectWithPropertiesPool& list = pool.Own();
    const size_t at = plain.empty() ? 0 : pick / 4 % plain.size();
    switch (pick % 4)
    {
    case 0:
        list.Insert(object);
        plain.insert(plain.begin(), object);
        break;
    case 1:
        if (plain.empty())
            break;
        list.DeleteNode(list.Item(at));
        plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(at));
        break;
    case 2:
        if (plain.empty())
            break;
        list.Item(at)->SetData(object);
        plain[at] = object;
        break;
    default:
        list.Sort(qbtest::ByAddress);
        std::sort(plain.begin(), plain.end(), std::less<qbObjectWithProperties*>());
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Property names taken from labels need the toolkit's modules.
    static wxInitializer toolkit;
    Input input(data, size);
    const char* names[] = {"A", "B", "C"};
    wxArrayString keys;
    for (uint8_t count = 1 + input.Byte() % 3; count > 0; --count)
        keys.Add(names[input.Byte() % 3]);

    const double numbers[] = {1, 2, -1, std::numeric_limits<double>::infinity(), std::nan("")};
    std::vector<std::unique_ptr<qbtest::KeyObject>> objects;
    for (int i = 0; i < 8; ++i)
    {
        objects.push_back(std::make_unique<qbtest::KeyObject>());
        for (const char* name : names)
        {
            const uint8_t kind = input.Byte() % 4;
            if (kind == 1)
                objects.back()->Number(name, numbers[input.Byte() % 5]);
            else if (kind > 1)
                objects.back()->Text(name, input.Text());
        }
    }

    qbtest::OwnListPool<qbSortedPool> pool(wxJoin(keys, ','), std::numeric_limits<int>::max());
    qbtest::PlainSortedPool plain(keys);
    while (!input.AtEnd())
    {
        const uint8_t step = input.Byte();
        const uint8_t pick = input.Byte();
        qbtest::KeyObject* keyObject = objects[pick % objects.size()].get();
        qbObjectWithProperties* object = pick >= 0xF0 ? nullptr : keyObject;
        const bool flag = step & 0x10;
        switch (step % 8)
        {
        case 0:
        case 1:
            Check(pool.Add(object, false, flag) == plain.Add(object, false, flag));
            break;
        case 2:
            pool.qbPool::Add(object, false, flag);
            plain.BaseAdd(object, false, flag, false);
            break;
        case 3:
            pool.InsertFront(object, false, flag);
            plain.BaseAdd(object, false, flag, true);
            break;
        case 4:
            pool.qbPool::Remove(object, false, flag, false);
            plain.BaseRemove(object, false, flag);
            break;
        case 5:
            pool.Remove(object);
            plain.Remove(object);
            break;
        case 6:
            if (qbProperty* property = keyObject->GetPropertyAt(input.Byte() % 3))
            {
                if (auto* text = dynamic_cast<qbStringProperty*>(property))
                {
                    const wxString before = text->GetValue();
                    text->SetValue(input.Text());
                    for (const auto& [a, b] :
                         {std::pair{before, text->GetValue()}, {text->GetValue(), before}})
                        Check(qbSortedPool::CompareNatural(a, b) == qbtest::PlainCompareNatural(a, b));
                }
                else if (auto* number = dynamic_cast<qbtest::NumberProperty*>(property))
                    number->Set(numbers[input.Byte() % 5]);
            }
            break;
        default:
            if (step & 0x80)
                qbtest::EditHandedOutList(*keyObject, input.Byte());
            else if (step & 0x40)
                EditList(pool, plain.objects, object, input.Byte());
            else if (qbProperty* property = keyObject->GetPropertyAt(input.Byte() % 3))
                property->SetName(names[input.Byte() % 3]);
            break;
        }
        Check(plain.Matches(pool));
        const auto* list = pool.GetList();
        Check(pool.GetEntryCount(nullptr) ==
              static_cast<size_t>(std::count(list->begin(), list->end(), nullptr)));
        for (const auto& each : objects)
            Check(pool.GetEntryCount(each.get()) ==
                  static_cast<size_t>(std::count(list->begin(), list->end(), each.get())));
    }
    pool.Clear(false, false, false);
    return 0;
}
