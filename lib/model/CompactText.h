// A text kept in as few bytes as it needs: one pointer, null when empty, else one heap block with
// the characters in a UTF-8-like form (one byte each for ASCII). Every wide character survives,
// including those that are not valid Unicode. The notes log holds a million of these: kept as
// wxString instead, the eight texts of a loaded notes entry take 448 bytes more (1.84 KB an entry
// becomes 2.29 KB; bench_NotesLogBench heap_B_per_entry). CompactTextTest and the string fuzz
// target check that every text comes back as it was stored.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <string_view>

class qbCompactText
{
public:
    qbCompactText() = default;
    explicit qbCompactText(const wxString& text) { Assign(text); }
    qbCompactText(const qbCompactText& other) { *this = other; }
    qbCompactText& operator=(const qbCompactText& other);
    qbCompactText(qbCompactText&&) noexcept = default;
    qbCompactText& operator=(qbCompactText&&) noexcept = default;

    void Assign(const wxString& text);
    wxString Get() const;
    bool IsEmpty() const { return !m_Data; }
    // The characters, one byte each, when every one of them is ASCII (also for the empty text);
    // false otherwise. Lets readers look at the text without making a wxString of it.
    bool GetAscii(std::string_view& bytes) const;
    bool operator==(const wxString& text) const;
    bool operator!=(const wxString& text) const { return !(*this == text); }

private:
    using Header = std::uint64_t;

    // Makes the block with its header; the bytes go where the result points.
    unsigned char* Allocate(size_t byteCount, bool ascii);
    // Only for a text that is not empty.
    Header ReadHeader() const;
    size_t ByteCount() const { return ReadHeader() >> 1; }
    bool IsAscii() const { return ReadHeader() & 1; }
    const unsigned char* Bytes() const;

    // Header (byte count << 1 | all-ASCII bit), then the bytes.
    std::unique_ptr<unsigned char[]> m_Data;
};
