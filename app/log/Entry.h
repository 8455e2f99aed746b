// One note of the notes log: a fixture's RDM UID, a message, show, fixture id, user and the
// moment, as eight string properties under the category "Generic". Made with new by whoever
// fills it; once kept in the entry pool, the pool owns it.
#pragma once

#include "CategoryProperty.h"
#include "ObjectWithProperties.h"
#include "StringProperty.h"

#include <cstdint>
#include <string>
#include <string_view>

class kvCsvReader;
class qbPropertyGridLink;

// The grid in which selected entries show themselves; set by the main window when it makes
// its grid, null until then.
extern qbPropertyGridLink* g_PropertyGrid;

// Two manufacturer bytes and four device bytes, most significant first.
#define UID_TEXT_FORMAT "%02X%02X-%02X%02X%02X%02X"
// The UID text has 13 characters; a QR-code scanner types the prefix before it.
constexpr int UID_TEXT_LENGTH = 13;
#define UID_SCAN_PREFIX "UID: "

class kvEntry : public qbObjectWithProperties
{
public:
    kvEntry();
    ~kvEntry() override;

    // The UID text of six UID bytes; the all-zero UID is "N/A".
    static wxString UIDText(const uint8_t uid[6]);

    // Timestamp (whole seconds, in milliseconds), Date and Time of the current moment.
    void SetTimestampNow();
    // Reads the text as strtol does (leading blanks and sign, then digits; 0 when there are none
    // or the value is out of range) and keeps whole seconds, cut toward zero.
    void SetTimestamp(const wxString& milliseconds);
    // The user's full name from the user database, cut before its first ",".
    void SetUserName();

    // The notes-log row with its "\n": Timestamp, Date, Time, UID, Message, Show, Fixture ID,
    // User. A value that holds ",", CR or LF, or begins with a double quote, is written as a
    // quoted field, and so is the Timestamp of a row with a line end in any value.
    wxString ToCSVLine() const;
    // The same row as UTF-8 bytes, appended to out.
    void AppendCSVRow(std::string& out) const;
    // Sets the eight fields from one row without its line end: a row with fewer fields leaves
    // the rest empty, fields beyond the eighth are dropped, and an unquoted "," separates.
    void FromCSVLine(wxString line);
    // The same, from the reader's current row.
    void FromCSVRow(const kvCsvReader& row);
    // The fields of a row that an entry reads.
    static constexpr int RowFieldCount = 8;

    // The row of the current notes log that this entry stands for, as the hash of its bytes
    // (as read, or as this copy wrote them); NoRow when it has none there. A rewrite drops one
    // row of that hash per removed entry and keeps every other row as it is.
    static constexpr uint64_t NoRow = 0;
    static uint64_t RowHashOf(std::string_view row);
    uint64_t GetRowHash() const { return m_RowHash; }
    void SetRowHash(uint64_t hash) { m_RowHash = hash; }

    // Members in declaration order; the property list holds them in list order.
    qbCategoryProperty m_Category;
    qbStringProperty m_UID;
    qbStringProperty m_Date;
    qbStringProperty m_Time;
    qbStringProperty m_Message;
    qbStringProperty m_User;
    qbStringProperty m_Show;
    qbStringProperty m_Timestamp;
    qbStringProperty m_FixtureID;

private:
    static qbStringProperty kvEntry::*const RowOrder[RowFieldCount];

    void SetMoment(long long seconds);

    uint64_t m_RowHash = NoRow;
};
