// Objects for sorted-pool tests and benchmarks: one shaped like the notes entry (a "Generic"
// category and eight string fields), and one made of any mix of text and number properties.
#pragma once

#include "CategoryProperty.h"
#include "ObjectWithProperties.h"
#include "StringProperty.h"

#include <wx/variant.h>

#include <memory>
#include <vector>

namespace qbtest
{

// A numeric property kind reduced to what a sorted pool reads of it. Like a kind of a library
// user, it keeps its value its own way and tells nobody when it changes.
class NumberProperty : public qbProperty
{
public:
    NumberProperty(qbObjectWithProperties* owner, const wxString& label, double value) : m_Value(value)
    {
        Init(owner, label, wxPG_LABEL, 0);
    }

    void Set(double value) { m_Value = value; }

    bool IsNumeric() const override { return true; }
    double GetValueAsDouble() const override { return m_Value; }
    wxString GetValueAsString() const override { return wxString::FromCDouble(m_Value); }
    void SaveToXml(wxXmlNode*) override {}
    bool OnGridPropertyChanged(wxPGProperty*, qbProperty*) override { return false; }
    void SetValueFromVariant(const wxVariant&, int) override {}
    void CheckGridValue(wxPGProperty*) override {}
    int Compare(const qbProperty*) const override { return 0; }
    wxVariant GetVariant() const override { return wxVariant(m_Value); }

private:
    double m_Value;
};

// The shape of a notes entry: "GenericTimestamp", "GenericUID" and six more text fields.
class EntryObject : public qbObjectWithProperties
{
public:
    EntryObject(const wxString& timestamp, const wxString& uid)
    {
        AddProperty(&m_Generic);
        for (size_t i = 0; i < kFields; ++i)
        {
            m_Fields[i].Init(this, kLabels[i], wxPG_LABEL, 0x41, wxString());
            AddProperty(&m_Fields[i]);
        }
        m_Fields[0].SetValue(timestamp);
        m_Fields[1].SetValue(uid);
    }

private:
    static constexpr size_t kFields = 8;
    static constexpr const char* kLabels[kFields] = {"Timestamp", "UID",  "Date", "Time",
                                                     "Message",   "User", "Show", "Fixture ID"};
    qbCategoryProperty m_Generic{this, "Generic"};
    qbStringProperty m_Fields[kFields];
};

// Edits the object's property list through the list that GetProperties(nullptr) hands out, as a
// caller of the library may: takes out the property at the pick, or moves it to the end.
inline void EditHandedOutList(qbObjectWithProperties& object, unsigned pick)
{
    qbPropertyList* list = object.GetProperties(nullptr);
    if (list->IsEmpty())
        return;
    auto* node = list->Item(pick / 2 % list->GetCount());
    qbProperty* property = node->GetData();
    list->DeleteNode(node);
    if (pick % 2 != 0)
        list->Append(property);
}

// An object holding the given properties, named by their labels (no category).
class KeyObject : public qbObjectWithProperties
{
public:
    KeyObject& Text(const wxString& name, const wxString& value)
    {
        return Own(std::make_unique<qbStringProperty>(this, name, wxPG_LABEL, 0, value));
    }
    KeyObject& Number(const wxString& name, double value)
    {
        return Own(std::make_unique<NumberProperty>(this, name, value));
    }

private:
    KeyObject& Own(std::unique_ptr<qbProperty> property)
    {
        AddProperty(property.get());
        m_Owned.push_back(std::move(property));
        return *this;
    }

    std::vector<std::unique_ptr<qbProperty>> m_Owned;
};

} // namespace qbtest
