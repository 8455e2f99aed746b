// Two arbitrary texts through the string property's storage and comparison: every character
// must survive the compact storage, the order must not depend on which text is asked first, and
// it must be the specified order wherever that is given.
#include "../tests/model/PlainStringCompare.h"
#include "CompactText.h"
#include "Property.h"
#include "StringProperty.h"

#include <cstdint>
#include <cstdlib>
#include <optional>

namespace
{
// Bytes below 0x80 are characters; 0x80-0xFD start a two-byte character up to 0x7DFF; 0xFE
// takes the next four bytes as any 32-bit value; 0xFF ends the first text.
size_t ReadText(const uint8_t* data, size_t size, size_t at, wxString& text)
{
    while (at < size && data[at] != 0xFF)
    {
        const uint8_t byte = data[at++];
        if (byte < 0x80)
            text += wxUniChar(byte);
        else if (byte == 0xFE && at + 4 <= size)
        {
            text += wxUniChar(static_cast<wxUint32>(data[at] << 24 | data[at + 1] << 16 | data[at + 2] << 8 | data[at + 3]));
            at += 4;
        }
        else if (at < size)
            text += wxUniChar(static_cast<wxUint32>((byte & 0x7F) << 8 | data[at++]));
    }
    return at + 1;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    wxString first, second;
    ReadText(data, size, ReadText(data, size, 0, first), second);

    for (const wxString* text : {&first, &second})
    {
        Check(qbCompactText(*text).Get() == *text);
        double value = 0;
        qbProperty::ParseValue(*text, 3, value);
        qbProperty::Split(*text, ',');
    }

    const qbStringProperty a(nullptr, "A", wxPG_LABEL_STRING, 0, first);
    const qbStringProperty b(nullptr, "B", wxPG_LABEL_STRING, 0, second);
    Check(a.Compare(&a) == 0);
    Check(a.Compare(&b) == -b.Compare(&a));
    Check(first != second || a.Compare(&b) == 0);
    const std::optional<int> expected = qbtest::PlainStringCompare(first, second);
    Check(!expected || a.Compare(&b) == *expected);
    return 0;
}
