// Base of every property kind: one typed, named value that is a member of an object with
// properties. The owner's list only points at it; the declaring class owns it.
//
// Label, name, group and XML name are kept once for all properties that agree on them, so a
// million properties of a few kinds hold a few copies; confirmation text and colours cost nothing
// until set.
#pragma once

#include "Object.h"
#include "SharedValue.h"
#include "Watchers.h"

#include <wx/colour.h>
#include <wx/propgrid/property.h>
#include <wx/arrstr.h>
#include <wx/variant.h>

#include <cstdint>
#include <memory>

class wxPropertyGrid;
class wxPGProperty;
class wxXmlNode;
class qbObjectWithProperties;
class qbPropertyGrid;

enum
{
    qbPROP_DISABLED = 0x01,
    qbPROP_HIDDEN = 0x02,
    qbPROP_PASSWORD = 0x04,
    qbPROP_UNIQUE = 0x08,
    qbPROP_NO_XML = 0x10,
    qbPROP_LIST_COLUMN = 0x40,
    qbPROP_CONFIRM_CHANGE = 0x100,
    qbPROP_NOTIFY_OWNER = 0x200,
    qbPROP_NO_UNDO = 0x400,
    qbPROP_AUTO_OFFSET = 0x800
};

// A text of the model (label, name, group, XML name, type name, shown choice): equal texts are
// one kept copy, so that objects of one kind share theirs.
using qbPropertyText = qbSharedValue<wxString>;

class qbProperty : public qbObject
{
public:
    explicit qbProperty(qbObjectWithProperties* owner = nullptr);
    ~qbProperty() override;

    qbProperty(const qbProperty&) = delete;
    qbProperty& operator=(const qbProperty&) = delete;

    // The name becomes the label when it is wxPG_LABEL; any other name is kept as given.
    void Init(qbObjectWithProperties* owner, const wxString& label, const wxString& name, int flags);

    // Copies: what a caller keeps stays as it was, whatever the property does next.
    wxString GetLabel() const;
    wxString GetName() const;
    wxString GetGroup() const;
    wxString GetXmlName() const;
    // The label and name as kept texts, for records made of them: nothing is copied, and what
    // the caller keeps stays as it was.
    qbPropertyText GetLabelText() const { return m_Texts.Get().label; }
    qbPropertyText GetNameText() const { return m_Texts.Get().name; }
    // Whether the name is the text, or its first length characters; compared in place.
    bool HasName(const wxString& text, size_t length = wxString::npos) const;
    bool HasLabel(const wxString& label) const;
    // The attribute name in a document: the XML name with what XML forbids escaped (qbXmlName).
    wxString GetXmlAttributeName() const;
    // Does not touch the XML name: UpdateXmlName does.
    void SetLabel(const wxString& label);
    void SetName(const wxString& name);
    void SetGroup(const wxString& group);
    void SetNameAndGroup(const wxString& name, const wxString& group);
    // The same with the name made of the group followed by the label.
    void SetGroupBeforeLabel(const wxString& group);
    bool HasSameName(const qbProperty& other) const { return m_Texts.Get().name == other.m_Texts.Get().name; }
    // Equal names are one kept copy, so this reads no characters.
    bool HasName(const qbPropertyText& name) const { return m_Texts.Get().name == name; }

    // A sorted pool's index keeps what it read of the properties of its entries between inserts.
    // Once it watches a property, every change of the property's name (TakeTexts) tells that
    // index (qbWatchers); once it has read the property's value, so does every store of a kind
    // that reports its stores (NoteChange). The values of properties that are no key of any
    // index change freely.
    void Watch(qbWatchers::Id watcher)
    {
        m_Watcher = qbWatchers::Join(m_Watcher & Mark, watcher) | (m_Watcher & ValueRead);
    }
    void WatchValue(qbWatchers::Id watcher)
    {
        Watch(watcher);
        m_Watcher |= ValueRead;
    }

    qbObjectWithProperties* GetOwner() const { return m_Owner; }
    void SetOwner(qbObjectWithProperties* owner) { m_Owner = owner; }
    int GetFlags() const { return m_Flags; }
    void SetFlags(int flags) { m_Flags = flags; }
    bool HasFlag(int flag) const { return (m_Flags & flag) != 0; }

    // Empty means the standard question built by GetConfirmationText.
    void SetConfirmationText(const wxString& text);

    // An empty text gives the current XML name; otherwise the text made fit for an XML name.
    wxString MakeXmlName(const wxString& text) const;
    static wxArrayString Split(const wxString& text, wxChar separator);
    // "a" or "a/b" to a + multiplier * b; out is written only on success.
    static bool ParseValue(const wxString& text, int multiplier, double& out);

    void SetColour1(const wxColour& colour);
    void SetColour2(const wxColour& colour);
    // An invalid colour while unset.
    wxColour GetColour1() const;
    wxColour GetColour2() const;
    bool IsColour1Set() const;
    bool IsColour2Set() const;

    // Virtual operations, in slot order.
    virtual wxPGProperty* AddPropertyToPropertyGrid(wxPropertyGrid* grid);
    virtual void SaveToXml(wxXmlNode* element) = 0;
    virtual bool LoadFromXml(wxXmlNode* objectElement);
    virtual bool LoadValueFromXml(wxXmlNode* element);
    virtual bool OnGridPropertyChanged(wxPGProperty* row, qbProperty* previous) = 0;
    virtual void* CreateUndoValue();
    virtual void RestoreUndoValue(void* value);
    virtual void DeleteUndoValue(void* value);
    virtual void SetValueFromVariant(const wxVariant& value, int childIndex) = 0;
    virtual void CheckGridValue(wxPGProperty* row) = 0;
    virtual wxString GetValueAsString() const = 0;
    virtual wxString GetDisplayString() const;
    virtual bool IsCategory() const;
    virtual int Compare(const qbProperty* other) const = 0;
    virtual wxString GetConfirmationText(wxPGProperty* newValue) const;
    virtual void UpdateXmlName(const wxString& label);
    virtual bool IsAvailable() const;
    virtual int GetIndex() const;
    virtual int GetIndexOfId(int id) const;
    virtual int GetValueAsInt() const;
    virtual int GetValueAsIntOfId(int id) const;
    virtual wxVariant GetVariant() const = 0;
    virtual void SetExpanded(bool expanded, const wxString& childName);
    virtual bool IsNumeric() const;
    virtual double GetValueAsDouble() const;
    virtual bool HasSeveralIds() const;
    virtual bool HasId(int id) const;
    virtual int GetAuxValue() const;
    virtual void OnGridRightClick(qbPropertyGrid* grid, const wxString& rowName);

    qbObjectWithProperties* m_Owner = nullptr;
    int m_Flags = 0;
    int m_SelectionIndex = 0;
    int m_Id = -1;
    int m_SubIndex = 0;
    int m_Offset = 1;
    bool m_IsMulti = false;
    bool m_Changed = true;
    bool m_Expanded = false;

private:
    // The mark of the indexes that watch the property, and whether one of them read its value.
    static constexpr qbWatchers::Id Mark = 0x7f;
    static constexpr qbWatchers::Id ValueRead = 0x80;
    static_assert(qbWatchers::Several <= Mark);

    void NoteNameChange() { qbWatchers::Changed(m_Watcher & Mark); }

    // Here, beside the flags above, where it takes no room of its own.
    qbWatchers::Id m_Watcher = qbWatchers::None;

protected:
    // Tells the indexes that watch the property of a change of its value. A kind whose values
    // sorted pools keep calls it on every store (see qbSortedPoolIndex).
    void NoteChange()
    {
        if (m_Watcher & ValueRead)
            qbWatchers::Changed(m_Watcher & Mark);
    }
    // Removes this property's undo records, freeing their values. A kind whose CreateUndoValue
    // makes values calls it in its own destructor: by the time the base destructor runs, the
    // kind's DeleteUndoValue can no longer be reached and the values would leak.
    void DropUndoRecords();
    // What every kind's copy assignment takes over besides its value; the rest (group, XML name,
    // id, owner) stays with the property being assigned to.
    void CopyLabelNameAndFlags(const qbProperty& other);
    // Appends a kind's new grid row when there is a grid, and gives the row back either way.
    static wxPGProperty* AppendToGrid(wxPropertyGrid* grid, wxPGProperty* row);

private:
    struct Texts
    {
        qbPropertyText label;
        qbPropertyText name;
        qbPropertyText group;
        qbPropertyText xmlName;

        bool operator==(const Texts& other) const
        {
            return label == other.label && name == other.name && group == other.group &&
                   xmlName == other.xmlName;
        }
    };
    struct TextsHash
    {
        size_t operator()(const Texts& texts) const;
    };
    using SharedTexts = qbSharedValue<Texts, TextsHash>;
    struct Extras;

    static const SharedTexts& NoTexts();
    class RecentChanges;

    // Every change of the texts ends here.
    void TakeTexts(const SharedTexts& texts);
    // Gives the property the record its texts make after the change.
    template <class Change> void ChangeTexts(Change change);
    // The same, taken from the recent changes when one made from this record fits.
    template <class Fits, class Change>
    void ChangeTexts(RecentChanges& recent, const wxString* text, Fits fits, Change change);
    Extras& MakeExtras();

    // Label, name, group and XML name: one record for all properties that agree on them.
    SharedTexts m_Texts;
    // Confirmation text and colours, made only when one of them is set.
    std::unique_ptr<Extras> m_Extras;
};
