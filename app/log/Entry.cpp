#include "Entry.h"

#include "Csv.h"
#include "CsvReader.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <cwchar>
#include <functional>
#include <iterator>
#include <wx/intl.h>
#include <wx/utils.h>

qbPropertyGridLink* g_PropertyGrid = nullptr;

static_assert(kvEntry::RowFieldCount == kvCsv::RowFields, "an entry is one row of the log");

qbStringProperty kvEntry::*const kvEntry::RowOrder[kvEntry::RowFieldCount] = {
    &kvEntry::m_Timestamp, &kvEntry::m_Date, &kvEntry::m_Time,      &kvEntry::m_UID,
    &kvEntry::m_Message,   &kvEntry::m_Show, &kvEntry::m_FixtureID, &kvEntry::m_User,
};

namespace
{
struct Field
{
    qbStringProperty kvEntry::*member;
    wxString label;
};
} // namespace

kvEntry::kvEntry() : qbObjectWithProperties(g_PropertyGrid)
{
    // Translated once: a log of a million rows makes a million entries, and no catalog is ever
    // loaded after start-up.
    static const wxString category = _("Generic");
    static const Field fields[] = {
        {&kvEntry::m_Timestamp, _("Timestamp")}, {&kvEntry::m_UID, _("UID")},
        {&kvEntry::m_Date, _("Date")},           {&kvEntry::m_Time, _("Time")},
        {&kvEntry::m_Message, _("Message")},     {&kvEntry::m_User, _("User")},
        {&kvEntry::m_Show, _("Show")},           {&kvEntry::m_FixtureID, _("Fixture ID")},
    };
    static const wxString typeName = "Device";
    static const wxString noValue;
    // The category and the fields, in one allocation of the size the list would grow to anyway.
    ReserveProperties(1 + std::size(fields));
    SetTypeName(typeName);
    m_Category.Init(this, category);
    AddProperty(&m_Category);
    // List order, which is the order of the list columns and grid rows.
    for (const Field& field : fields)
    {
        qbStringProperty& property = this->*field.member;
        property.Init(this, field.label, wxPG_LABEL, qbPROP_DISABLED | qbPROP_LIST_COLUMN, noValue);
        AddProperty(&property);
    }
}

kvEntry::~kvEntry() = default;

wxString kvEntry::UIDText(const uint8_t uid[6])
{
    bool zero = true;
    for (int i = 0; i < 6; ++i)
        zero = zero && uid[i] == 0;
    if (zero)
        return "N/A";
    return wxString::Format(UID_TEXT_FORMAT, uid[0], uid[1], uid[2], uid[3], uid[4], uid[5]);
}

void kvEntry::SetMoment(long long seconds)
{
    m_Timestamp.SetValue(wxString::Format("%lld", seconds * 1000));
    // localtime_r, unlike the toolkit's date type, takes the second -1 as the moment it is,
    // so values from -1999 to -1000 ms get the date and time of 1969-12-31 23:59:59 UTC.
    const time_t moment = static_cast<time_t>(seconds);
    struct tm local;
    char date[32] = "";
    char time[32] = "";
    if (localtime_r(&moment, &local))
    {
        std::strftime(date, sizeof date, "%Y-%m-%d", &local);
        std::strftime(time, sizeof time, "%H:%M:%S", &local);
    }
    m_Date.SetValue(date);
    m_Time.SetValue(time);
}

void kvEntry::SetTimestampNow()
{
    SetMoment(static_cast<long long>(std::time(nullptr)));
}

void kvEntry::SetTimestamp(const wxString& milliseconds)
{
    errno = 0;
    long long value = std::wcstoll(milliseconds.wc_str(), nullptr, 10);
    if (errno == ERANGE)
        value = 0;
    SetMoment(value / 1000);
}

void kvEntry::SetUserName()
{
    m_User.SetValue(wxGetUserName().BeforeFirst(','));
}

void kvEntry::AppendCSVRow(std::string& out) const
{
    std::array<wxString, kvCsv::RowFields> values;
    for (int i = 0; i < RowFieldCount; ++i)
        values[i] = (this->*RowOrder[i]).GetValue();
    kvCsv::AppendRow(out, values);
}

wxString kvEntry::ToCSVLine() const
{
    std::string row;
    AppendCSVRow(row);
    return kvCsv::DecodeUtf8(row.data(), row.size());
}

void kvEntry::FromCSVLine(wxString line)
{
    std::string bytes;
    kvCsv::AppendUtf8(bytes, line);
    kvCsvReader reader(std::move(bytes), RowFieldCount);
    reader.Next();
    FromCSVRow(reader);
}

void kvEntry::FromCSVRow(const kvCsvReader& row)
{
    for (int i = 0; i < RowFieldCount; ++i)
        (this->*RowOrder[i]).SetValue(row.Field(i));
}

uint64_t kvEntry::RowHashOf(std::string_view row)
{
    const uint64_t hash = std::hash<std::string_view>()(row);
    return hash == NoRow ? 1 : hash;
}
