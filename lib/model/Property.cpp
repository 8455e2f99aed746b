#include "Property.h"

#include "ObjectWithProperties.h"
#include "UndoController.h"
#include "XmlName.h"

#include <wx/intl.h>
#include <wx/propgrid/property.h>
#include <wx/propgrid/propgrid.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

struct qbProperty::Extras
{
    wxString confirmationText;
    wxColour colour1;
    wxColour colour2;
    bool colour1Set = false;
    bool colour2Set = false;
};

namespace
{
wxString XmlNameOf(const wxString& label)
{
    wxString name = label;
    name.Replace(wxS(" "), wxS("_"));
    name.Replace(wxS("("), wxString());
    name.Replace(wxS(")"), wxString());
    return name;
}
} // namespace

size_t qbProperty::TextsHash::operator()(const Texts& texts) const
{
    std::hash<const void*> hash;
    size_t seed = hash(texts.label.Identity());
    for (const qbPropertyText* text : {&texts.name, &texts.group, &texts.xmlName})
        seed = seed * 31 + hash(text->Identity());
    return seed;
}

const qbProperty::SharedTexts& qbProperty::NoTexts()
{
    // Never destroyed, like the kept records: properties in statics may go after it would.
    static const SharedTexts* none = [] {
        const qbPropertyText empty{wxString()};
        return new SharedTexts(Texts{empty, empty, empty, empty});
    }();
    return *none;
}

void qbProperty::TakeTexts(const SharedTexts& texts)
{
    // Sorted pools find their entries' keys by name.
    if (texts.Get().name != m_Texts.Get().name)
        NoteNameChange();
    m_Texts = texts;
}

template <class Change> void qbProperty::ChangeTexts(Change change)
{
    Texts texts = m_Texts.Get();
    change(texts);
    TakeTexts(SharedTexts(texts));
}

// Objects of one kind are built with the same label strings, so each of their properties asks for
// the same changes of the same records. Working each change out anew (texts looked up, the XML
// name derived, records made and dropped) made opening a log of 100,000 entries take 0.79 s
// instead of 0.35 s; leaving out any one of the three changes remembered below, 18 to 54 percent
// longer. A change is remembered in a slot found by the record and the caller's text (its
// address, length and last character), and taken again only when it was made from the
// property's record and made the texts now given, so it gives what working it out gives: the
// caller's text only picks the slot. This rests on
// records never changing once kept (qbSharedValue), and on the slot holding the record it was
// made from, so that no other record can come to stand at that address.
// The slots hold their records softly: a record that only slots hold holds its texts softly in
// turn, and once only such records hold a text, the slots that hold them forget their changes,
// so the text goes with its last holder. Records of the properties being built (before their
// XML name or group is set) are only held by slots between two objects; kept so, they are not
// made and dropped again for every property. Checked by the tests
// Property.RememberedTextsAreThoseWorkedOutAfresh,
// Property.TextsGoByWhatTheGivenStringsHoldNotWhereTheyStand and
// Property.ALargeLabelGoesWithItsLastHolder.
class qbProperty::RecentChanges
{
public:
    enum Kind
    {
        Named,
        Grouped,
        Derived,
        KindCount
    };

    class Change
    {
    public:
        // True when the change was made from the property's record and the made texts fit.
        template <class Fits> bool Gives(const SharedTexts& from, Fits fits) const
        {
            return m_From == from && m_To && fits(m_To.Get());
        }
        SharedTexts Made() const { return m_To.Harden(); }
        // Either may let records go and forget changes, this one among them.
        void RememberFrom(const SharedTexts& from)
        {
            m_To.Reset();
            m_From.Hold(from);
            m_Marks = MarksOf(from.Get());
            Use();
        }
        void RememberMade(const SharedTexts& made)
        {
            m_To.Hold(made);
            m_Marks |= MarksOf(made.Get());
            Use();
        }

    private:
        friend class RecentChanges;
        static constexpr size_t NotUsed = static_cast<size_t>(-1);

        void Use()
        {
            if (m_Used != NotUsed)
                return;
            m_Used = Used().size();
            Used().push_back(this);
        }

        bool Holds(const std::vector<const void*>& texts, std::uint64_t marks) const
        {
            if (!(m_Marks & marks))
                return false;
            for (const SharedTexts::Soft* record : {&m_From, &m_To})
                if (*record)
                    for (auto field : Fields)
                        if (std::find(texts.begin(), texts.end(), (record->Get().*field).Identity()) != texts.end())
                            return true;
            return false;
        }

        SharedTexts::Soft m_From;
        SharedTexts::Soft m_To;
        // A mark per text of both records (Mark), so that forgetting passes most slots at once.
        std::uint64_t m_Marks = 0;
        // Position in Used().
        size_t m_Used = NotUsed;
    };

    // The changes remembered of one kind.
    static RecentChanges& Of(Kind kind)
    {
        // Never destroyed, like the kept records they hold.
        static RecentChanges* const all = [] {
            SharedTexts::SetHandlers(RecordAbandoned, RecordRestored);
            qbPropertyText::SetHandlers(TextAbandoned, nullptr);
            return new RecentChanges[KindCount];
        }();
        return all[kind];
    }

    Change& For(const SharedTexts& from, const wxString* text)
    {
        const auto mix = [](std::uintptr_t value, std::uint64_t factor) {
            return static_cast<size_t>((value * factor) >> 40);
        };
        // A constructor's labels are often temporaries at one address: their lengths and last
        // characters keep them apart.
        std::uintptr_t caller = reinterpret_cast<std::uintptr_t>(text);
        if (text && !text->empty())
            caller += text->length() * 0x100000001B3ull + text->Last().GetValue();
        const size_t slot =
            mix(reinterpret_cast<std::uintptr_t>(from.Identity()), 0x9E3779B97F4A7C15ull) ^ mix(caller, 0xC2B2AE3D27D4EB4Full);
        return m_Slots[slot % m_Slots.size()];
    }

private:
    static constexpr const qbPropertyText Texts::*Fields[] = {&Texts::label, &Texts::name, &Texts::group,
                                                              &Texts::xmlName};

    static void RecordAbandoned(const Texts& texts, const void*)
    {
        // The texts this abandons are forgotten once all four holds are soft.
        ++s_Deferring;
        for (auto field : Fields)
            (texts.*field).MakeSoft();
        --s_Deferring;
        ForgetAbandonedTexts();
    }

    static void RecordRestored(const Texts& texts, const void*)
    {
        for (auto field : Fields)
            (texts.*field).MakeHard();
    }

    static void TextAbandoned(const wxString&, const void* text)
    {
        Abandoned().push_back(text);
        ForgetAbandonedTexts();
    }

    static std::uint64_t Mark(const void* text)
    {
        return std::uint64_t(1) << ((reinterpret_cast<std::uintptr_t>(text) >> 4) % 64);
    }

    static std::uint64_t MarksOf(const Texts& texts)
    {
        std::uint64_t marks = 0;
        for (auto field : Fields)
            marks |= Mark((texts.*field).Identity());
        return marks;
    }

    // Forgets every change whose records hold an abandoned text. That lets records go, which may
    // abandon more texts: those are taken in the next round.
    static void ForgetAbandonedTexts()
    {
        if (s_Deferring > 0)
            return;
        ++s_Deferring;
        std::vector<Change*>& used = Used();
        std::vector<const void*> texts;
        while (!Abandoned().empty())
        {
            texts.clear();
            std::swap(texts, Abandoned());
            std::uint64_t marks = 0;
            for (const void* text : texts)
                marks |= Mark(text);
            for (size_t at = 0; at < used.size();)
            {
                Change& change = *used[at];
                if (!change.Holds(texts, marks))
                {
                    ++at;
                    continue;
                }
                used[at] = used.back();
                used[at]->m_Used = at;
                used.pop_back();
                change.m_Used = Change::NotUsed;
                change.m_Marks = 0;
                change.m_From.Reset();
                change.m_To.Reset();
            }
        }
        --s_Deferring;
    }

    // Never destroyed, like the slots: properties in statics may go after they would.
    // The texts abandoned since the last forgetting.
    static std::vector<const void*>& Abandoned()
    {
        static auto* const texts = new std::vector<const void*>;
        return *texts;
    }
    // The slots that hold a change, of every kind: few, where objects are of a few kinds.
    static std::vector<Change*>& Used()
    {
        static auto* const slots = new std::vector<Change*>;
        return *slots;
    }

    static inline int s_Deferring = 0;

    std::array<Change, 256> m_Slots;
};

template <class Fits, class Change>
void qbProperty::ChangeTexts(RecentChanges& recent, const wxString* text, Fits fits, Change change)
{
    RecentChanges::Change& known = recent.For(m_Texts, text);
    if (known.Gives(m_Texts, fits))
    {
        TakeTexts(known.Made());
        return;
    }
    known.RememberFrom(m_Texts);
    ChangeTexts(change);
    known.RememberMade(m_Texts);
}

qbProperty::qbProperty(qbObjectWithProperties* owner) : m_Owner(owner), m_Texts(NoTexts())
{
}

qbProperty::~qbProperty()
{
    DropUndoRecords();
}

void qbProperty::CopyLabelNameAndFlags(const qbProperty& other)
{
    SetLabel(other.GetLabel());
    SetName(other.GetName());
    m_Flags = other.m_Flags;
}

void qbProperty::DropUndoRecords()
{
    qbUndoController::ForgetProperty(this);
}

void qbProperty::Init(qbObjectWithProperties* owner, const wxString& label, const wxString& name, int flags)
{
    static const wxString labelMarker = wxPG_LABEL_STRING;
    const bool byLabel = name == labelMarker;
    RecentChanges& named = RecentChanges::Of(RecentChanges::Named);
    ChangeTexts(
        named, &label,
        [&](const Texts& made) {
            return made.label.Get() == label && (byLabel ? made.name == made.label : made.name.Get() == name);
        },
        [&](Texts& texts) {
            texts.label = qbPropertyText(label);
            texts.name = byLabel ? texts.label : qbPropertyText(name);
        });
    m_Owner = owner;
    m_Flags = flags;
    UpdateXmlName(label);
}

void qbProperty::SetNameAndGroup(const wxString& name, const wxString& group)
{
    ChangeTexts([&](Texts& texts) {
        texts.name = qbPropertyText(name);
        texts.group = qbPropertyText(group);
    });
}

void qbProperty::SetGroupBeforeLabel(const wxString& group)
{
    RecentChanges& grouped = RecentChanges::Of(RecentChanges::Grouped);
    ChangeTexts(
        grouped, &group, [&](const Texts& made) { return made.group.Get() == group; },
        [&](Texts& texts) {
            texts.name = qbPropertyText(group + texts.label.Get());
            texts.group = qbPropertyText(group);
        });
}

wxString qbProperty::GetLabel() const
{
    return m_Texts.Get().label.Get();
}

wxString qbProperty::GetName() const
{
    return m_Texts.Get().name.Get();
}

wxString qbProperty::GetGroup() const
{
    return m_Texts.Get().group.Get();
}

wxString qbProperty::GetXmlName() const
{
    return m_Texts.Get().xmlName.Get();
}

bool qbProperty::HasName(const wxString& text, size_t length) const
{
    // Lookups walk every property of an object: most names differ in length or in their last
    // character, which is cheaper to see first.
    const std::wstring& name = m_Texts.Get().name.Get().ToStdWstring();
    const std::wstring& other = text.ToStdWstring();
    if (length == wxString::npos)
        length = other.size();
    return name.size() == length && length <= other.size() && (length == 0 || name.back() == other[length - 1])
        && other.compare(0, length, name) == 0;
}

bool qbProperty::HasLabel(const wxString& label) const
{
    return m_Texts.Get().label.Get() == label;
}

wxString qbProperty::GetXmlAttributeName() const
{
    return qbXmlName::Fit(GetXmlName());
}

void qbProperty::SetLabel(const wxString& label)
{
    ChangeTexts([&](Texts& texts) { texts.label = qbPropertyText(label); });
}

void qbProperty::SetName(const wxString& name)
{
    ChangeTexts([&](Texts& texts) { texts.name = qbPropertyText(name); });
}

void qbProperty::SetGroup(const wxString& group)
{
    ChangeTexts([&](Texts& texts) { texts.group = qbPropertyText(group); });
}

void qbProperty::SetConfirmationText(const wxString& text)
{
    MakeExtras().confirmationText = text;
}

wxString qbProperty::MakeXmlName(const wxString& text) const
{
    if (text.empty())
        return GetXmlName();
    wxString name = text;
    name.Replace(wxS(" "), wxS("_"));
    for (const wxChar* unfit : {wxS("&"), wxS("'"), wxS("\""), wxS("<"), wxS(">"), wxS("("), wxS(")")})
        name.Replace(unfit, wxString());
    return name;
}

wxArrayString qbProperty::Split(const wxString& text, wxChar separator)
{
    wxArrayString parts;
    wxString rest = text;
    while (!rest.empty())
    {
        const int at = rest.Find(separator);
        wxString part = at == wxNOT_FOUND ? rest : rest.Left(at);
        parts.Add(part.Trim(true).Trim(false));
        rest = at == wxNOT_FOUND ? wxString() : rest.Mid(at + 1);
        rest.Trim(true).Trim(false);
    }
    return parts;
}

bool qbProperty::ParseValue(const wxString& text, int multiplier, double& out)
{
    const wxArrayString parts = Split(text, '/');
    if (parts.GetCount() != 1 && parts.GetCount() != 2)
        return false;
    double first = 0.0;
    double second = 0.0;
    // The C notation, as the multi-value rows show their numbers whatever the locale.
    if (!parts[0].ToCDouble(&first))
        return false;
    if (parts.GetCount() == 2 && !parts[1].ToCDouble(&second))
        return false;
    out = first + multiplier * second;
    return true;
}

qbProperty::Extras& qbProperty::MakeExtras()
{
    if (!m_Extras)
        m_Extras = std::make_unique<Extras>();
    return *m_Extras;
}

void qbProperty::SetColour1(const wxColour& colour)
{
    MakeExtras().colour1 = colour;
    m_Extras->colour1Set = true;
}

void qbProperty::SetColour2(const wxColour& colour)
{
    MakeExtras().colour2 = colour;
    m_Extras->colour2Set = true;
}

wxColour qbProperty::GetColour1() const
{
    return m_Extras ? m_Extras->colour1 : wxColour();
}

wxColour qbProperty::GetColour2() const
{
    return m_Extras ? m_Extras->colour2 : wxColour();
}

bool qbProperty::IsColour1Set() const
{
    return m_Extras && m_Extras->colour1Set;
}

bool qbProperty::IsColour2Set() const
{
    return m_Extras && m_Extras->colour2Set;
}

wxPGProperty* qbProperty::AddPropertyToPropertyGrid(wxPropertyGrid*)
{
    return nullptr;
}

bool qbProperty::LoadFromXml(wxXmlNode* objectElement)
{
    if (!objectElement)
        return false;
    if (GetGroup().empty())
        return LoadValueFromXml(objectElement);
    const wxString elementName = qbXmlName::Fit(GetGroup());
    for (wxXmlNode* child = objectElement->GetChildren(); child; child = child->GetNext())
    {
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == elementName)
            return LoadValueFromXml(child);
    }
    return false;
}

bool qbProperty::LoadValueFromXml(wxXmlNode* element)
{
    if (!element)
        return false;
    // A missing attribute still sets the value the kind makes of an empty text.
    const wxString text = element->GetAttribute(GetXmlAttributeName(), wxString());
    SetValueFromVariant(wxVariant(text), 0);
    return !text.empty();
}

void* qbProperty::CreateUndoValue()
{
    return nullptr;
}

void qbProperty::RestoreUndoValue(void*)
{
}

void qbProperty::DeleteUndoValue(void*)
{
}

wxString qbProperty::GetDisplayString() const
{
    return GetValueAsString();
}

bool qbProperty::IsCategory() const
{
    return false;
}

wxString qbProperty::GetConfirmationText(wxPGProperty* newValue) const
{
    if (m_Extras && !m_Extras->confirmationText.empty())
        return m_Extras->confirmationText;
    return _("Are you sure you want to change the ") + GetLabel() + _(" from '") + GetValueAsString()
        + _("' to '") + (newValue ? newValue->GetValueAsString(0) : wxString()) + _("'?");
}

void qbProperty::UpdateXmlName(const wxString&)
{
    // Every caller passes the current label; the stored one is what counts. The XML name follows
    // from the record alone, so every remembered change from it fits.
    RecentChanges& derived = RecentChanges::Of(RecentChanges::Derived);
    ChangeTexts(
        derived, nullptr, [](const Texts&) { return true; },
        [](Texts& texts) { texts.xmlName = qbPropertyText(XmlNameOf(texts.label.Get())); });
}

bool qbProperty::IsAvailable() const
{
    return true;
}

int qbProperty::GetIndex() const
{
    return m_SubIndex;
}

int qbProperty::GetIndexOfId(int) const
{
    return m_SubIndex;
}

int qbProperty::GetValueAsInt() const
{
    return 0;
}

int qbProperty::GetValueAsIntOfId(int) const
{
    return GetValueAsInt();
}

void qbProperty::SetExpanded(bool expanded, const wxString&)
{
    m_Expanded = expanded;
}

bool qbProperty::IsNumeric() const
{
    return false;
}

double qbProperty::GetValueAsDouble() const
{
    return 0.0;
}

bool qbProperty::HasSeveralIds() const
{
    return false;
}

bool qbProperty::HasId(int id) const
{
    return id == m_Id;
}

int qbProperty::GetAuxValue() const
{
    return 0;
}

void qbProperty::OnGridRightClick(qbPropertyGrid*, const wxString&)
{
}

wxPGProperty* qbProperty::AppendToGrid(wxPropertyGrid* grid, wxPGProperty* row)
{
    if (grid)
        grid->Append(row);
    return row;
}
