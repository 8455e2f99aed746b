// A string property whose text is a file path, shown in the grid as a file row with a browse
// button. XML holds the path relative to a base directory, and reading makes it absolute again
// against the same base. Like every property it is a member of its owner.
#pragma once

#include "StringProperty.h"

#include <memory>
#include <wx/filename.h>

class qbFileProperty : public qbStringProperty
{
public:
    qbFileProperty();
    qbFileProperty(qbObjectWithProperties* owner, const wxString& label, const wxString& name, int flags,
                   const wxString& path = wxString());

    wxString GetPath() const { return GetValue(); }
    // The file name last taken from the grid row; empty before the first edit.
    wxFileName GetFileName() const;

    wxPGProperty* AddPropertyToPropertyGrid(wxPropertyGrid* grid) override;
    // With a base path set, the path relative to the base directory (a relative path is taken
    // from the working folder first); a path that cannot be made relative, such as one on
    // another volume, as it is.
    void SaveToXml(wxXmlNode* element) override;
    bool OnGridPropertyChanged(wxPGProperty* row, qbProperty* previous) override;
    // A relative path is taken against the base directory when a base path is set; an empty
    // text empties the path without raising m_Changed.
    void SetValueFromVariant(const wxVariant& value, int childIndex) override;
    // By the row's whole path.
    void CheckGridValue(wxPGProperty* row) override;

    // A path whose directory part is the base of relative paths in XML: /shows/a/show.xml gives
    // /shows/a. Owned by the user of the class, who sets it and keeps it alive; null for none.
    const wxString* m_BasePath = nullptr;

private:
    wxString BaseDirectory() const;

    // Made at the first grid edit: most file properties never see one.
    std::unique_ptr<wxFileName> m_FileName;

    wxDECLARE_DYNAMIC_CLASS(qbFileProperty);
};
