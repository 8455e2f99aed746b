/*
 * Stores a wxString in one heap block: an eight-byte header holding the byte count shifted left by
 * one, with the low bit set when every character is ASCII, and then the bytes. Assign writes
 * all-ASCII text one byte per character and any other text in the UTF-8-style form that Encode
 * builds. Get reverses either form, while GetAscii and operator== read the ASCII form where it
 * lies. The empty text has no block, and a copy duplicates the whole block.
 */
#include "CompactText.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
// Bytes after the lead byte for a code, in the original (31-bit) UTF-8 scheme, extended by one
// lead byte 0xFE for codes beyond 31 bits so that no wchar_t value is lost.
int TrailCount(std::uint32_t code)
{
    // Each trail byte carries six bits and the lead byte carries the rest, so 0xE9 needs one trail
    // byte and 0x20AC needs two.
    if (code < 0x800)
        return 1;
    if (code < 0x10000)
        return 2;
    if (code < 0x200000)
        return 3;
    if (code < 0x4000000)
        return 4;
    if (code < 0x80000000)
        return 5;
    return 6;
}

const unsigned char LeadMarks[] = {0, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE};

void Encode(std::uint32_t code, std::string& out)
{
    if (code < 0x80)
    {
        out += static_cast<char>(code);
        return;
    }
    const int trail = TrailCount(code);
    // The lead byte takes the bits above the trail bytes. For 0xE9 that is 0xC0 | 3 = 0xC3,
    // followed by 0x80 | 0x29 = 0xA9. With six trail bytes all 32 bits fit below the lead, which
    // is then 0xFE alone.
    out += static_cast<char>(LeadMarks[trail] | (trail < 6 ? code >> (6 * trail) : 0));
    for (int shift = 6 * (trail - 1); shift >= 0; shift -= 6)
        out += static_cast<char>(0x80 | ((code >> shift) & 0x3F));
}
} // namespace

qbCompactText& qbCompactText::operator=(const qbCompactText& other)
{
    if (this == &other)
        return *this;
    if (!other.m_Data)
    {
        m_Data.reset();
        return *this;
    }
    // The size comes from the source's header, so one copy takes both the header and the bytes and
    // keeps the ASCII bit.
    const size_t size = sizeof(Header) + other.ByteCount();
    m_Data.reset(new unsigned char[size]);
    std::memcpy(m_Data.get(), other.m_Data.get(), size);
    return *this;
}

unsigned char* qbCompactText::Allocate(size_t byteCount, bool ascii)
{
    // "abc" gives the header 3 << 1 | 1 = 7 and a block of 8 + 3 bytes. The header is written with
    // memcpy, so the block needs no alignment for it.
    const Header header = static_cast<Header>(byteCount << 1 | (ascii ? 1 : 0));
    m_Data.reset(new unsigned char[sizeof(Header) + byteCount]);
    std::memcpy(m_Data.get(), &header, sizeof(Header));
    return m_Data.get() + sizeof(Header);
}

void qbCompactText::Assign(const wxString& text)
{
    // No block for the empty text: IsEmpty, GetAscii and Get all treat a null pointer as the empty
    // text.
    if (text.empty())
    {
        m_Data.reset();
        return;
    }
    const wchar_t* chars = text.wc_str();
    const size_t length = text.length();
    const auto isAscii = [](wchar_t c) { return static_cast<std::uint32_t>(c) < 0x80; };
    if (std::all_of(chars, chars + length, isAscii))
    {
        std::copy(chars, chars + length, Allocate(length, true));
        return;
    }
    std::string bytes;
    // Every character takes at least one byte, so reserving the length spares the first
    // reallocations.
    bytes.reserve(length);
    for (size_t at = 0; at < length; ++at)
        Encode(static_cast<std::uint32_t>(chars[at]), bytes);
    std::memcpy(Allocate(bytes.size(), false), bytes.data(), bytes.size());
}

qbCompactText::Header qbCompactText::ReadHeader() const
{
    Header header;
    std::memcpy(&header, m_Data.get(), sizeof(Header));
    return header;
}

const unsigned char* qbCompactText::Bytes() const
{
    return m_Data.get() + sizeof(Header);
}

bool qbCompactText::GetAscii(std::string_view& bytes) const
{
    if (!m_Data)
    {
        bytes = std::string_view();
        return true;
    }
    if (!IsAscii())
        return false;
    bytes = std::string_view(reinterpret_cast<const char*>(Bytes()), ByteCount());
    return true;
}

bool qbCompactText::operator==(const wxString& text) const
{
    std::string_view ascii;
    if (!GetAscii(ascii))
        return Get() == text;
    // Compared where they stand, without making a wxString of the stored text.
    const wchar_t* chars = text.wc_str();
    return ascii.size() == text.length()
        && std::equal(ascii.begin(), ascii.end(), chars,
                      [](char stored, wchar_t given) { return static_cast<wchar_t>(stored) == given; });
}

wxString qbCompactText::Get() const
{
    if (!m_Data)
        return wxString();
    const unsigned char* bytes = Bytes();
    const size_t count = ByteCount();
    if (IsAscii()) // one byte per character
    {
        // Widened in pieces straight into the text: a wide copy made first would be copied
        // once more, which a text of millions of characters feels.
        wxString text;
        text.reserve(count);
        wchar_t piece[4096];
        for (size_t at = 0; at < count;)
        {
            const size_t n = std::min(count - at, sizeof piece / sizeof piece[0]);
            std::copy(bytes + at, bytes + at + n, piece);
            text.append(piece, n);
            at += n;
        }
        return text;
    }

    std::wstring text;
    text.reserve(count);
    for (size_t at = 0; at < count;)
    {
        const unsigned char lead = bytes[at++];
        if (lead < 0x80)
        {
            text += static_cast<wchar_t>(lead);
            continue;
        }
        int trail = 1;
        // Counts the trail bytes by the highest lead mark the byte reaches: 0xC3 stays below 0xE0,
        // so one trail byte follows.
        while (trail < 6 && lead >= LeadMarks[trail + 1])
            ++trail;
        // The lead keeps 6 - trail bits, masked by 0x3F >> trail. So 0xC3 & 0x1F = 3, and 3 << 6 |
        // 0x29 gives back 0xE9.
        std::uint32_t code = trail < 6 ? lead & (0x3F >> trail) : 0;
        // The at < count check stops the decode at the end of the block when a sequence is cut
        // short.
        for (int i = 0; i < trail && at < count; ++i)
            code = code << 6 | (bytes[at++] & 0x3F);
        text += static_cast<wchar_t>(code);
    }
    return wxString(text);
}
