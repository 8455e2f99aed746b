/*
 * Keeps a network type, a universe number and an encoded integer (the type's base plus the
 * universe) in step. SetValue decodes an encoded integer. Grid edits and XML loading set type and
 * universe and derive the encoded value with EncodeValue, while undo restores all three together.
 * The grid shows a composite row, whose text can also be typed, above a type choice and a number
 * row. XML holds the type's label and the bare universe number.
 */
#include "UniverseProperty.h"

#include "XmlName.h"

#include "NumberReading.h"

#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <climits>

wxIMPLEMENT_DYNAMIC_CLASS(qbUniverseProperty, qbObject);

namespace
{
struct TypeInfo
{
    const char* label;
    // Added to the universe number in the encoded value.
    int base;
    // The type-mask bit that offers the type in the grid; 0 for always.
    int allowBit;
};

// Indexed by the type number. The bases do not follow the numbers: Shownet has the lowest.
const TypeInfo Types[] = {
    {"Disabled", 0, 0},
    {"Art-Net", 0x200, qbUNIVERSE_ALLOW_ARTNET},
    {"sACN", 0x300, qbUNIVERSE_ALLOW_SACN},
    {"Shownet", 0x100, qbUNIVERSE_ALLOW_SHOWNET},
};

const TypeInfo* FindType(int type)
{
    // Null for any number outside 0 to 3; EncodeValue then gives 0 and SaveToXml writes an empty
    // Type.
    return type >= 0 && type < static_cast<int>(WXSIZEOF(Types)) ? &Types[type] : nullptr;
}

// The highest base: a universe above INT_MAX minus it could not be encoded.
constexpr int HighestBase = 0x300;
} // namespace

qbUniverseProperty::qbUniverseProperty() : qbMultiProperty(nullptr)
{
    Init(nullptr, wxString(), 0);
}

qbUniverseProperty::qbUniverseProperty(qbObjectWithProperties* owner, const wxString& label, int flags)
    : qbMultiProperty(owner)
{
    Init(owner, label, flags);
}

qbUniverseProperty::~qbUniverseProperty()
{
    // Called here, while virtual calls still reach this class's DeleteUndoValue, so saved
    // Snapshots are freed as Snapshots.
    DropUndoRecords();
}

void qbUniverseProperty::Init(qbObjectWithProperties* owner, const wxString& label, int flags)
{
    m_Value = 0;
    m_Type = TYPE_DISABLED;
    m_Universe = 0;
    m_TypeMask = 255;
    qbProperty::Init(owner, label, wxPG_LABEL_STRING, flags);
    InitChildNames();
}

void qbUniverseProperty::InitChildNames()
{
    m_ChildNames.Clear();
    m_ChildNames.Add(TypeChildName);
    m_ChildNames.Add(IdChildName);
}

void qbUniverseProperty::SetEncoded(int encoded)
{
    if (encoded != m_Value)
        m_Changed = true;
    m_Value = encoded;
}

void qbUniverseProperty::SetValue(int encoded)
{
    SetEncoded(encoded);
    // Each range is read against its base: 300 gives Shownet universe 44, 512 gives Art-Net
    // universe 0, 800 gives sACN universe 32, and 0 gives Disabled with universe 1.
    if (encoded >= 257 && encoded <= 511)
    {
        m_Type = TYPE_SHOWNET;
        m_Universe = encoded - 256;
    }
    else if (encoded >= 512 && encoded <= 767)
    {
        m_Type = TYPE_ARTNET;
        m_Universe = encoded - 512;
    }
    else if (encoded >= 769)
    {
        m_Type = TYPE_SACN;
        m_Universe = encoded - 768;
    }
    else if (encoded == 0)
    {
        m_Type = TYPE_DISABLED;
        m_Universe = 1;
    }
}

int qbUniverseProperty::EncodeValue() const
{
    const TypeInfo* type = FindType(m_Type);
    // Shownet universe 5 gives 0x100 + 5 = 261; a Disabled or unknown type gives 0 whatever the
    // universe.
    return type && m_Type != TYPE_DISABLED ? type->base + m_Universe : 0;
}

wxString qbUniverseProperty::GetUniverseText() const
{
    if (m_Type == TYPE_ARTNET)
        return wxString::Format("%d (0x%X)", m_Universe + 1, m_Universe);
    return wxString::Format("%d", m_Universe);
}

bool qbUniverseProperty::IsStorableUniverse(long long number)
{
    return number >= INT_MIN && number <= INT_MAX - HighestBase;
}

void qbUniverseProperty::SetUniverseFromText(wxString& text)
{
    text.MakeLower();
    long number = 0;
    // Hexadecimal is the universe itself, while decimal counts from 1: for Art-Net, "x0b" and "12"
    // both give universe 11, matching the "12 (0xB)" that GetUniverseText shows. Only Art-Net
    // reads a leading x.
    if (m_Type == TYPE_ARTNET && text.StartsWith("x"))
    {
        if (text.Mid(1).ToLong(&number, 16) && IsStorableUniverse(number))
            m_Universe = static_cast<int>(number);
        return;
    }
    if (!text.ToLong(&number))
        return;
    if (m_Type == TYPE_ARTNET)
        m_Universe = number >= 1 && number <= 256 ? static_cast<int>(number - 1) : 0;
    else if (IsStorableUniverse(number))
        m_Universe = static_cast<int>(number);
}

wxPGProperty* qbUniverseProperty::AddPropertyToPropertyGrid(wxPropertyGrid* grid)
{
    wxPGProperty* composite = AppendCompositeRow(grid, GetValueAsString());
    wxPGChoices choices;
    // Disabled has no bit and is always offered. Each choice carries its type number, so the row's
    // value is m_Type, which OnGridPropertyChanged and CheckGridValue read back as the type.
    for (int type = 0; type < static_cast<int>(WXSIZEOF(Types)); ++type)
        if (Types[type].allowBit == 0 || (m_TypeMask & Types[type].allowBit))
            choices.Add(Types[type].label, type);
    composite->InsertChild(-1, new wxEnumProperty(TypeChildName, wxPG_LABEL, choices, m_Type));
    composite->InsertChild(-1, new wxStringProperty(IdChildName, wxPG_LABEL, GetUniverseText()));
    return composite;
}

void qbUniverseProperty::SaveToXml(wxXmlNode* element)
{
    wxCHECK_RET(element, "no element to write into");
    auto* own = new wxXmlNode(element, wxXML_ELEMENT_NODE, qbXmlName::Fit(MakeXmlName(GetLabel())));
    const TypeInfo* type = FindType(m_Type);
    // ID holds m_Universe as stored, so an Art-Net universe shown as 12 is written as 11. The
    // encoded value is not written.
    own->AddAttribute(MakeXmlName("Type"), type ? type->label : "");
    own->AddAttribute(MakeXmlName("ID"), wxString::Format("%d", m_Universe));
}

bool qbUniverseProperty::LoadValueFromXml(wxXmlNode* element)
{
    wxXmlNode* own = FindChildElement(element, qbXmlName::Fit(MakeXmlName(GetLabel())));
    if (!own)
        return false;
    const wxString typeText = own->GetAttribute("Type", "Disabled");
    // A Type text that matches no label leaves the type as it was; a missing attribute reads as
    // Disabled.
    for (int type = 0; type < static_cast<int>(WXSIZEOF(Types)); ++type)
        if (typeText == Types[type].label)
            m_Type = type;
    // Read as atoi reads; only a number that could not be encoded within int is held to the
    // nearest one that can.
    const long long universe = qbLeadingInteger(own->GetAttribute("ID", "0"));
    m_Universe =
        static_cast<int>(std::min<long long>(std::max<long long>(universe, INT_MIN), INT_MAX - HighestBase));
    SetEncoded(EncodeValue());
    return true;
}

bool qbUniverseProperty::OnGridPropertyChanged(wxPGProperty* row, qbProperty* previous)
{
    wxCHECK_MSG(row, false, "no grid row");
    const wxString rowName = row->GetName();
    if (rowName == GetName())
    {
        // Text typed into the composite row replaces type and universe together; its child rows
        // are left as they are.
        TakeFromCompositeText(row->GetValueAsString(0));
        m_Value = EncodeValue();
        return false;
    }
    const wxString prefix = GetName() + ".";
    if (rowName == prefix + TypeChildName)
    {
        long type = 0;
        if (!row->IsValueUnspecified() && row->GetValue().Convert(&type))
            m_Type = static_cast<int>(type);
    }
    else if (rowName == prefix + IdChildName)
    {
        // The object before this one in the same edit has already put its own number into
        // the row: what the user typed is read from that object.
        const auto* before = dynamic_cast<const qbUniverseProperty*>(previous);
        m_TypedUniverse = before ? before->m_TypedUniverse : row->GetValueAsString(0);
        SetUniverseFromText(m_TypedUniverse);
        // Shows the number in its normal form, also when the typed text was refused.
        row->SetValue(wxVariant(GetUniverseText()));
    }
    else
    {
        return false;
    }
    m_Value = EncodeValue();
    row->GetParent()->SetValue(wxVariant(GetValueAsString()));
    return false;
}

void qbUniverseProperty::TakeFromCompositeText(const wxString& text)
{
    // The type is set first, so that the Art-Net rules read a bare number.
    wxString lower = text.Lower();
    const struct
    {
        char letter;
        int type;
    } letters[] = {{'s', TYPE_SACN}, {'a', TYPE_ARTNET}, {'n', TYPE_SHOWNET}};
    // The first letter picks the type and the rest is the number: "s5" gives sACN universe 5,
    // "a12" gives Art-Net universe 11, "n3" gives Shownet universe 3. Text without such a letter
    // is read as Art-Net, so "x1f" gives universe 31 and "7" gives universe 6.
    for (const auto& letter : letters)
        if (lower.StartsWith(wxString(letter.letter)))
        {
            m_Type = letter.type;
            wxString number = lower.Mid(1);
            SetUniverseFromText(number);
            return;
        }
    // A "-", which GetValueAsString shows for an unknown type, disables the universe and keeps its
    // number.
    if (lower == "-")
    {
        m_Type = TYPE_DISABLED;
        return;
    }
    m_Type = TYPE_ARTNET;
    SetUniverseFromText(lower);
}

void* qbUniverseProperty::CreateUndoValue()
{
    // All three fields are saved, so a restore brings back a matching type, universe and encoded
    // value without decoding.
    return new Snapshot{m_Value, m_Type, m_Universe};
}

void qbUniverseProperty::RestoreUndoValue(void* copy)
{
    if (!copy)
        return;
    const auto& snapshot = *static_cast<const Snapshot*>(copy);
    m_Value = snapshot.value;
    m_Type = snapshot.type;
    m_Universe = snapshot.universe;
}

void qbUniverseProperty::DeleteUndoValue(void* copy)
{
    delete static_cast<Snapshot*>(copy);
}

void qbUniverseProperty::SetValueFromVariant(const wxVariant& value, int)
{
    // What is no whole number within int changes nothing: reading it as 0 would disable the
    // universe.
    long number = 0;
    // A long can be wider than int, so the range is tested before the cast.
    if (qbReadLong(value, number) && number >= INT_MIN && number <= INT_MAX)
        SetValue(static_cast<int>(number));
}

void qbUniverseProperty::MarkUnspecified(wxPGProperty* row) const
{
    row->SetValueToUnspecified();
    // A mismatched child row also makes the composite row above it unspecified, because that row's
    // text no longer stands for one value.
    if (row->GetName() != GetName() && IsChildRow(row))
        row->GetParent()->SetValueToUnspecified();
}

void qbUniverseProperty::CheckGridValue(wxPGProperty* row)
{
    // An unspecified row stays unspecified: once objects disagree, checking further objects cannot
    // make it agree again.
    if (!row || row->IsValueUnspecified())
        return;
    const wxString rowName = row->GetName();
    const wxString prefix = GetName() + ".";
    if (rowName == GetName())
    {
        if (row->GetValueAsString(0) != GetValueAsString())
            MarkUnspecified(row);
        for (unsigned i = 0; i < row->GetChildCount(); ++i)
            CheckGridValue(row->Item(i));
    }
    else if (rowName == prefix + TypeChildName)
    {
        long type = 0;
        if (!row->GetValue().Convert(&type) || type != m_Type)
            MarkUnspecified(row);
    }
    else if (rowName == prefix + IdChildName)
    {
        if (row->GetValueAsString(0) != GetUniverseText())
            MarkUnspecified(row);
    }
}

wxString qbUniverseProperty::GetValueAsString() const
{
    switch (m_Type)
    {
    case TYPE_DISABLED:
        return "Disabled";
    case TYPE_ARTNET:
        // Art-Net shows the stored universe in hexadecimal with at least two digits: universe 11
        // gives "Art-Net Universe 0x0B".
        return wxString::Format("Art-Net Universe 0x%02X", m_Universe);
    case TYPE_SACN:
        return wxString::Format("sACN Universe %d", m_Universe);
    case TYPE_SHOWNET:
        return wxString::Format("Shownet Universe %d", m_Universe);
    default:
        return "-";
    }
}

int qbUniverseProperty::Compare(const qbProperty* other) const
{
    const auto* universe = dynamic_cast<const qbUniverseProperty*>(other);
    if (!universe)
        return 0;
    if (m_Type != universe->m_Type)
        return m_Type < universe->m_Type ? 1 : -1;
    if (m_Universe != universe->m_Universe)
        return m_Universe < universe->m_Universe ? 1 : -1;
    return 0;
}

int qbUniverseProperty::GetIndexOfId(int) const
{
    return 4;
}

int qbUniverseProperty::GetValueAsInt() const
{
    return m_Value;
}

wxVariant qbUniverseProperty::GetVariant() const
{
    return wxVariant(GetValueAsString(), wxString());
}

void qbUniverseProperty::CopyFrom(const qbProperty* other)
{
    const auto* universe = dynamic_cast<const qbUniverseProperty*>(other);
    if (!universe || universe == this)
        return;
    m_Type = universe->m_Type;
    m_Universe = universe->m_Universe;
    SetEncoded(universe->m_Value);
    m_TypeMask = universe->m_TypeMask;
}
