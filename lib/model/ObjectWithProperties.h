// The library's model object: an ordered list of typed properties grouped under categories,
// a selection state that it mirrors into its property grid, and hooks for derived classes.
// The properties are members of the derived class; the list only points at them.
#pragma once

#include "ObjectWithPropertiesPool.h"
#include "ObjectWithReference.h"
#include "Property.h"

#include <string_view>
#include <wx/arrstr.h>

#include <memory>
#include <vector>

class wxListItem;
class wxMenu;
class wxPGChoices;
class wxPropertyGrid;
class wxWindow;
class wxXmlNode;
class qbPropertyGridLink;
class qbUndoController;

// Plain pointers: this list never deletes its elements.
WX_DECLARE_LIST(qbProperty, qbPropertyList);

// Sent by SetSelected, synchronously: client data null, integer -1, text "".
wxDECLARE_EVENT(qbEVT_OBJECT_SELECTED, wxCommandEvent);
wxDECLARE_EVENT(qbEVT_OBJECT_DESELECTED, wxCommandEvent);
// Client data: the window that made the change, or null; integer: the property's m_Id.
wxDECLARE_EVENT(qbEVT_PROPERTY_CHANGED, wxCommandEvent);
// Allocated, never sent.
wxDECLARE_EVENT(qbEVT_OBJECT_RESERVED, wxCommandEvent);

class qbObjectWithProperties : public qbObjectWithReference
{
public:
    explicit qbObjectWithProperties(qbPropertyGridLink* grid = nullptr);
    ~qbObjectWithProperties() override;

    // Virtual operations, in slot order (after those of qbObjectWithReference).
    void Notify(wxEventType type, void* clientData, int value, const wxString& text) override;
    virtual void CopyValuesFrom(const qbObjectWithProperties* other);
    virtual qbObjectWithProperties* CreateNew() const;
    virtual void SaveToXml(wxXmlNode* parent);
    virtual void OnSaveToXml(wxXmlNode* element);
    virtual void LoadFromXml(wxXmlNode* element);
    virtual void OnLoadFromXml(wxXmlNode* element);
    virtual wxString GetPropertyText(const wxString& path) const;
    // Whether the object's class leaves GetPropertyText as it is here, so that its texts may be
    // read from its properties directly. False wherever that cannot be told.
    bool HasPlainPropertyText() const;
    // The text GetPropertyText gives, as stored bytes, when a plain string property holds it in
    // ASCII (no property: the empty text) and the class leaves GetPropertyText alone; false when
    // it must be asked for. Views that judge every row use it to skip the copy.
    bool GetPropertyAscii(const wxString& path, std::string_view& bytes) const;
    virtual void FillListItem(const wxString& column, wxListItem& item) const;
    virtual void SetSelected(bool select, bool sendEvent);
    virtual void AppendContextMenu(wxMenu* menu);
    virtual void OnContextMenuCommand(wxCommandEvent& event, wxWindow* forwarder);
    virtual void UpdateChoices(qbProperty* property, wxPGChoices* choices);
    virtual void OnPropertyChanged(const wxString& propertyName);
    virtual void OnPropertyButton(wxPropertyGrid* grid, wxWindow* button, wxEvent& event);
    virtual void OnCustomAction();
    virtual void OnActivate();
    virtual wxString GetColumnText(int column) const;
    virtual int GetCustomInt() const;
    virtual wxArrayString GetCustomStrings() const;
    virtual wxString GetCustomText1() const;
    virtual wxString GetCustomText2() const;
    virtual wxString GetCustomText3() const;
    virtual void OnSelectionChanged(bool selected);

    // Names the property after the current category prefix and moves it to the end.
    void AddProperty(qbProperty* property);
    // Takes the first property of the same name out of the list; deletes nothing.
    void RemoveProperty(qbProperty* property);
    // Inserts at the end of the named category's run. With no such category the property is
    // appended at the end of the list, renamed all the same.
    void InsertProperty(qbProperty* property, const wxString& categoryName);
    // Inserts the category before the category that follows the named one (or appends it).
    void InsertCategory(qbProperty* category, const wxString& after);

    // A multi-value property is also found under "name.child".
    qbProperty* FindProperty(const wxString& name) const;
    qbProperty* FindChangedProperty(const wxString& name) const;
    qbProperty* FindPropertyByLabel(const wxString& label) const;
    qbProperty* FindPropertyById(int id) const;
    qbProperty* GetPropertyAt(int index) const;
    // With null: the object's own list, which stays the object's. What a caller changes through
    // it (deletes, appends, reorders), the object has from then on. Otherwise fills the given list.
    qbPropertyList* GetProperties(qbPropertyList* list);
    // Whether GetProperties(nullptr) has handed the own list out.
    bool HasHandedOutPropertyList() const { return m_PropertyList != nullptr; }
    // The properties in order, read in place; valid until the object or its list is changed.
    const std::vector<qbProperty*>& GetPropertyArray() const;
    // Room for this many properties, so that adding them allocates once.
    void ReserveProperties(size_t count);
    // Fills the given list; not the object's own one (null, after the toolkit's assertion).
    qbPropertyList* GetColumnProperties(qbPropertyList* list) const;
    size_t GetPropertyCount() const;

    // Only the part of the path before its first "." selects the property.
    wxString GetPropertyValue(const wxString& path) const;
    wxString GetPropertyValueByLabel(const wxString& label) const;
    wxArrayString GetGroupPropertyNames(const wxString& group) const;

    static wxString ReplaceSpaces(const wxString& text);
    void SetTypeName(const wxString& typeName);
    // Copies, like the texts of properties.
    wxString GetTypeName() const { return m_TypeName.Get(); }
    wxString GetPrefix() const { return m_Prefix.Get(); }

    void SetModified(void* changer, bool modified);
    bool IsModified() const { return m_Modified; }
    void* GetLastChanger() const { return m_LastChanger; }
    bool IsSelected() const { return m_Selected; }

    // A sorted pool's index keeps what it read of this object: from now on a change of its
    // property list (and handing the list out), and of its properties' names and values, tells
    // that index (qbWatchers).
    void Watch(qbWatchers::Id watcher);

    qbPropertyGridLink* GetPropertyGrid() const { return m_PropertyGrid; }
    void SetPropertyGrid(qbPropertyGridLink* grid) { m_PropertyGrid = grid; }
    qbUndoController* GetUndoController() const { return m_UndoController; }
    void SetUndoController(qbUndoController* controller) { m_UndoController = controller; }

    // Labels and names of the list-column properties, as they were at the first use.
    wxArrayString GetColumnLabels() const;
    wxArrayString GetColumnNames() const;

    // Writes each object's element under the parent, in list order.
    static void SaveListToXml(wxXmlNode* parent, const qbObjectWithPropertiesPool* list);
    // Writes them in the order of the keys (property names separated by ","), as a sorted
    // pool's own Add places them; the list itself is left as it is.
    static void SaveSortedListToXml(wxXmlNode* parent, const qbObjectWithPropertiesPool* list,
                                    const wxString& keys, bool continueFromLast);

    bool m_Selected = false;
    bool m_Modified = false;

private:
    // Here, beside the flags above, where it takes no room of its own.
    qbWatchers::Id m_Watcher = qbWatchers::None;

public:
    void* m_LastChanger = nullptr;
    qbPropertyGridLink* m_PropertyGrid = nullptr;
    qbUndoController* m_UndoController = nullptr;

private:
    // The labels and names of the list-column properties, as they were at the first use.
    struct ColumnSet
    {
        std::vector<qbPropertyText> labels;
        std::vector<qbPropertyText> names;

        bool operator==(const ColumnSet& other) const
        {
            return labels == other.labels && names == other.names;
        }
    };
    struct ColumnSetHash
    {
        size_t operator()(const ColumnSet& columns) const;
    };

    // The property named by the path up to its first ".".
    qbProperty* FindByPath(const wxString& path) const;
    const ColumnSet& Columns() const;
    void InsertAt(size_t index, qbProperty* property);
    void EraseAt(size_t index);
    // Brings the array in line with the handed-out list after a caller changed that.
    void TakeListEdits() const;
    // Removes the nodes of the handed-out list whose data a caller set to null, so that positions
    // in the list and the array agree again; only on an edit of the object, never while the
    // object is only read (a caller may be walking the list).
    void DropNullNodes();

    // The properties in order. A plain array: a wx list node per property cost an entry of a
    // large log more than all its texts.
    mutable std::vector<qbProperty*> m_Array;
    // The list GetProperties(nullptr) hands out, made at the first such call. From then on it is
    // what counts: the object changes it along with the array, and the array follows the changes
    // that callers make to it.
    std::unique_ptr<qbPropertyList> m_PropertyList;

    qbPropertyText m_Prefix;
    qbPropertyText m_TypeName;
    // Shared by every object whose list columns were the same at their first use; none until then.
    mutable qbSharedValue<ColumnSet, ColumnSetHash> m_Columns;

    wxDECLARE_DYNAMIC_CLASS(qbObjectWithProperties);
};
