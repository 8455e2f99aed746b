#include "MultiNumberProperty.h"

#include "NumberReading.h"
#include "XmlName.h"

#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>
#include <wx/xml/xml.h>

#include <cmath>
#include <type_traits>

namespace
{
// What the grid rows show of a value; C notation too, so that a shown number reads back as it
// is typed and commas in the composite row only ever separate values.
wxString GridText(std::int32_t value)
{
    return wxString::Format("%d", value);
}

wxString GridText(float value)
{
    return qbFixedText(value, 2);
}

// What the value text and XML hold: C notation, so stored files do not depend on the locale.
wxString StoredText(std::int32_t value)
{
    return wxString::Format("%d", value);
}

wxString StoredText(float value)
{
    return qbFixedText(value, 6);
}

bool Differs(std::int32_t value, double shown)
{
    return static_cast<double>(value) != shown;
}

bool Differs(float value, double shown)
{
    return !(std::fabs(static_cast<double>(value) - shown) <= 0.00001);
}

bool IsDigitAt(const wxString& text, size_t at)
{
    return at < text.length() && text[at] >= '0' && text[at] <= '9';
}

// The text's leading decimal number in the C notation: blanks, a sign, digits with an optional
// point, an optional exponent. False, with out untouched, when the text does not start with one.
bool LeadingNumber(const wxString& text, double& out)
{
    size_t at = 0;
    while (at < text.length() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r')))
        ++at;
    const size_t start = at;
    if (at < text.length() && (text[at] == '+' || text[at] == '-'))
        ++at;
    size_t digits = 0;
    for (; IsDigitAt(text, at); ++at)
        ++digits;
    if (at < text.length() && text[at] == '.')
        for (++at; IsDigitAt(text, at); ++at)
            ++digits;
    if (digits == 0)
        return false;
    if (at < text.length() && (text[at] == 'e' || text[at] == 'E'))
    {
        size_t exponent = at + 1;
        if (exponent < text.length() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        if (IsDigitAt(text, exponent))
            for (at = exponent; IsDigitAt(text, at); ++at)
            {
            }
    }
    return text.Mid(start, at - start).ToCDouble(&out);
}
} // namespace

template <class T> qbMultiNumberProperty<T>::qbMultiNumberProperty(qbObjectWithProperties* owner) : qbMultiProperty(owner)
{
}

template <class T> qbMultiNumberProperty<T>::~qbMultiNumberProperty()
{
    DropUndoRecords();
}

template <class T>
void qbMultiNumberProperty<T>::Init(qbObjectWithProperties* owner, const wxString& name,
                                    const wxArrayString& childNames, int flags)
{
    // Copied first: the names may be this property's own.
    const wxArrayString names(childNames);
    m_Values.assign(names.GetCount(), T());
    m_ElementName = name;
    qbProperty::Init(owner, name, name, flags);
    m_ChildNames = names;
}

template <class T> T qbMultiNumberProperty<T>::FromNumber(double number)
{
    if constexpr (std::is_integral<T>::value)
        return static_cast<T>(qbSaturatedInt(number));
    else
        return qbNarrowedFloat(number);
}

template <class T> void qbMultiNumberProperty<T>::StoreChanged(T value, size_t index)
{
    if (!(value == m_Values[index]))
        m_Changed = true;
    m_Values[index] = value;
}

template <class T> void qbMultiNumberProperty<T>::SetValue(T value, unsigned index)
{
    wxCHECK_RET(index < m_Values.size(), "SetValue: GetChildrenCount()>index");
    StoreChanged(value, index);
}

template <class T> T qbMultiNumberProperty<T>::GetValue(unsigned index) const
{
    wxCHECK_MSG(index < m_Values.size(), T(), "GetValue: index beyond the sub-values");
    return m_Values[index];
}

template <class T> wxString qbMultiNumberProperty<T>::GetCompositeText() const
{
    wxString text;
    for (size_t i = 0; i < m_Values.size(); ++i)
        text << m_ChildNames[i] << ": " << GridText(m_Values[i]) << " ";
    return text;
}

template <class T> wxPGProperty* qbMultiNumberProperty<T>::AddPropertyToPropertyGrid(wxPropertyGrid* grid)
{
    wxPGProperty* composite = AppendCompositeRow(grid, GetCompositeText());
    for (size_t i = 0; i < m_Values.size(); ++i)
        composite->InsertChild(-1, new wxStringProperty(m_ChildNames[i], m_ChildNames[i], GridText(m_Values[i])));
    return composite;
}

template <class T> wxString qbMultiNumberProperty<T>::XmlElementName() const
{
    // A name an XML element cannot carry, the empty one included, would make the saved document
    // unreadable. (MakeXmlName of an empty text is the XML name of the label instead.)
    return qbXmlName::Fit(m_ElementName.empty() ? m_ElementName : MakeXmlName(m_ElementName));
}

template <class T> std::vector<wxString> qbMultiNumberProperty<T>::ChildAttributeNames() const
{
    // Sub-value names such as "R (x)" and "R x" give one attribute name; an element holding an
    // attribute twice would make the saved document unreadable.
    std::vector<wxString> names;
    for (const wxString& child : m_ChildNames)
        names.push_back(qbXmlName::Fit(MakeXmlName(child)));
    return qbXmlName::Distinct(names);
}

template <class T> void qbMultiNumberProperty<T>::SaveToXml(wxXmlNode* element)
{
    wxCHECK_RET(element, "no element to write into");
    auto* own = new wxXmlNode(element, wxXML_ELEMENT_NODE, XmlElementName());
    const std::vector<wxString> names = ChildAttributeNames();
    for (size_t i = 0; i < m_Values.size(); ++i)
        own->AddAttribute(names[i], StoredText(m_Values[i]));
}

template <class T> bool qbMultiNumberProperty<T>::LoadValueFromXml(wxXmlNode* element)
{
    if (m_Values.empty())
        return true;
    wxXmlNode* own = FindChildElement(element, XmlElementName());
    if (!own)
        return false;
    bool complete = true;
    const std::vector<wxString> names = ChildAttributeNames();
    for (size_t i = 0; i < m_Values.size(); ++i)
    {
        wxString text;
        if (!own->GetAttribute(names[i], &text))
            continue;
        SetValueFromVariant(wxVariant(text), static_cast<int>(i));
        if (text.empty())
            complete = false;
    }
    return complete;
}

template <class T> bool qbMultiNumberProperty<T>::OnGridPropertyChanged(wxPGProperty* row, qbProperty*)
{
    wxCHECK_MSG(row, false, "no grid row");
    if (row->GetChildCount() > 0)
        TakeFromCompositeRow(row);
    else if (IsChildRow(row))
        TakeFromChildRow(row);
    return false;
}

template <class T> void qbMultiNumberProperty<T>::TakeFromCompositeRow(wxPGProperty* row)
{
    const wxArrayString tokens = Split(row->GetValueAsString(0), ',');
    for (size_t i = 0; i < tokens.GetCount() && i < m_Values.size(); ++i)
    {
        double number = 0.0;
        if (tokens[i] == "*" || !ParseValue(tokens[i], m_SelectionIndex, number))
            continue;
        m_Values[i] = FromNumber(number);
        // The child shows what is stored, not the typed number: 2.7 kept as 2 shows 2.
        if (wxPGProperty* child = row->GetPropertyByName(m_ChildNames[i]))
            child->SetValueFromString(GridText(m_Values[i]), wxPG_PROGRAMMATIC_VALUE);
    }
}

template <class T> void qbMultiNumberProperty<T>::TakeFromChildRow(wxPGProperty* row)
{
    const unsigned index = row->GetIndexInParent();
    double number = 0.0;
    if (index < m_Values.size() && ParseValue(row->GetValueAsString(0), m_SelectionIndex, number))
        m_Values[index] = FromNumber(number);
    row->GetParent()->SetValue(wxVariant(GetCompositeText()));
}

template <class T> void* qbMultiNumberProperty<T>::CreateUndoValue()
{
    return new std::vector<T>(m_Values);
}

template <class T> void qbMultiNumberProperty<T>::RestoreUndoValue(void* copy)
{
    if (!copy)
        return;
    const auto& values = *static_cast<const std::vector<T>*>(copy);
    for (size_t i = 0; i < values.size() && i < m_Values.size(); ++i)
        m_Values[i] = values[i];
}

template <class T> void qbMultiNumberProperty<T>::DeleteUndoValue(void* copy)
{
    delete static_cast<std::vector<T>*>(copy);
}

template <class T> void qbMultiNumberProperty<T>::SetValueFromVariant(const wxVariant& value, int childIndex)
{
    if (childIndex < 0 || static_cast<size_t>(childIndex) >= m_Values.size())
        return;
    double number = 0.0;
    if (value.IsNull())
        number = 0.0;
    else if (value.GetType() == "string")
        LeadingNumber(value.GetString(), number);
    else if (!value.Convert(&number))
        number = 0.0;
    // Compared before the cut, so 2.5 against a stored 2 is a change.
    if (!(number == static_cast<double>(m_Values[childIndex])))
        m_Changed = true;
    m_Values[childIndex] = FromNumber(number);
}

template <class T> void qbMultiNumberProperty<T>::CheckGridValue(wxPGProperty* row)
{
    if (!row)
        return;
    if (row->GetChildCount() > 0)
    {
        // The grid merges several objects through the composite row only: its children are
        // checked here, or differing sub-values would show the first object's numbers.
        for (unsigned i = 0; i < row->GetChildCount(); ++i)
            CheckChildRow(row->Item(i), row);
    }
    else if (IsChildRow(row))
    {
        CheckChildRow(row, row->GetParent());
    }
}

template <class T> void qbMultiNumberProperty<T>::CheckChildRow(wxPGProperty* row, wxPGProperty* composite) const
{
    const unsigned index = row->GetIndexInParent();
    if (index >= m_Values.size() || row->IsValueUnspecified())
        return;
    // A row without a leading number shows something other than any value.
    double shown = 0.0;
    if (LeadingNumber(row->GetValueAsString(0), shown) && !Differs(m_Values[index], shown))
        return;
    row->SetValueToUnspecified();
    composite->SetValueToUnspecified();
}

template <class T> wxString qbMultiNumberProperty<T>::GetValueAsString() const
{
    wxString text;
    for (size_t i = 0; i < m_Values.size(); ++i)
        text << m_ChildNames[i] << "=" << StoredText(m_Values[i]) << ",";
    return text;
}

template <class T> int qbMultiNumberProperty<T>::Compare(const qbProperty* other) const
{
    const auto* same = dynamic_cast<const qbMultiNumberProperty*>(other);
    if (!same)
        return 0;
    for (size_t i = 0; i < m_Values.size() && i < same->m_Values.size(); ++i)
    {
        if (m_Values[i] < same->m_Values[i])
            return -1;
        if (same->m_Values[i] < m_Values[i])
            return 1;
    }
    return 0;
}

template <class T> wxVariant qbMultiNumberProperty<T>::GetVariant() const
{
    return wxVariant(GetValueAsString(), wxString());
}

template <class T> void qbMultiNumberProperty<T>::CopyFrom(const qbProperty* other)
{
    const auto* same = dynamic_cast<const qbMultiNumberProperty*>(other);
    if (!same || same == this)
        return;
    for (size_t i = 0; i < m_Values.size(); ++i)
    {
        const int theirs = same->m_ChildNames.Index(m_ChildNames[i], true);
        if (theirs != wxNOT_FOUND)
            StoreChanged(same->m_Values[theirs], i);
    }
}

template class qbMultiNumberProperty<std::int32_t>;
template class qbMultiNumberProperty<float>;
