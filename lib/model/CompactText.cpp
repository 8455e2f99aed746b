#include "CompactText.h"

#include <cstring>
#include <string>

namespace
{
// Bytes after the lead byte for a code, in the original (31-bit) UTF-8 scheme, extended by one
// lead byte 0xFE for codes beyond 31 bits so that no wchar_t value is lost.
int TrailCount(std::uint32_t code)
{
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
    const size_t size = sizeof(Header) + other.ByteCount();
    m_Data.reset(new unsigned char[size]);
    std::memcpy(m_Data.get(), other.m_Data.get(), size);
    return *this;
}

void qbCompactText::Assign(const wxString& text)
{
    if (text.empty())
    {
        m_Data.reset();
        return;
    }
    std::string bytes;
    bytes.reserve(text.length());
    bool ascii = true;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        const std::uint32_t code = static_cast<std::uint32_t>((*it).GetValue());
        ascii = ascii && code < 0x80;
        Encode(code, bytes);
    }
    const Header header = static_cast<Header>(bytes.size() << 1 | (ascii ? 1 : 0));
    m_Data.reset(new unsigned char[sizeof(Header) + bytes.size()]);
    std::memcpy(m_Data.get(), &header, sizeof(Header));
    std::memcpy(m_Data.get() + sizeof(Header), bytes.data(), bytes.size());
}

size_t qbCompactText::ByteCount() const
{
    Header header;
    std::memcpy(&header, m_Data.get(), sizeof(Header));
    return header >> 1;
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
    Header header;
    std::memcpy(&header, m_Data.get(), sizeof(Header));
    if (!(header & 1))
        return false;
    bytes = std::string_view(reinterpret_cast<const char*>(Bytes()), ByteCount());
    return true;
}

wxString qbCompactText::Get() const
{
    if (!m_Data)
        return wxString();
    const unsigned char* bytes = Bytes();
    const size_t count = ByteCount();
    Header header;
    std::memcpy(&header, m_Data.get(), sizeof(Header));
    if (header & 1) // all ASCII: one byte per character
        return wxString(std::wstring(bytes, bytes + count));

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
        while (trail < 6 && lead >= LeadMarks[trail + 1])
            ++trail;
        std::uint32_t code = trail < 6 ? lead & (0x3F >> trail) : 0;
        for (int i = 0; i < trail && at < count; ++i)
            code = code << 6 | (bytes[at++] & 0x3F);
        text += static_cast<wchar_t>(code);
    }
    return wxString(text);
}
