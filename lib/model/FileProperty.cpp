#include "FileProperty.h"

#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>
#include <wx/xml/xml.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbFileProperty, qbStringProperty);

qbFileProperty::qbFileProperty() = default;

qbFileProperty::qbFileProperty(qbObjectWithProperties* owner, const wxString& label, const wxString& name,
                               int flags, const wxString& path)
    : qbStringProperty(owner, label, name, flags, path)
{
}

wxFileName qbFileProperty::GetFileName() const
{
    return m_FileName ? *m_FileName : wxFileName();
}

wxString qbFileProperty::BaseDirectory() const
{
    return wxFileName(*m_BasePath).GetPath(wxPATH_GET_VOLUME);
}

wxPGProperty* qbFileProperty::AddPropertyToPropertyGrid(wxPropertyGrid* grid)
{
    auto* row = new wxFileProperty(GetLabel(), GetName(), GetPath());
    return AppendToGrid(grid, row);
}

void qbFileProperty::SaveToXml(wxXmlNode* element)
{
    wxCHECK_RET(element, "no element to write into");
    wxString path = GetPath();
    wxFileName file(path);
    // A relative path names a file in the working folder; written as it is, it would be read
    // back against the base directory and name another file. Made relative from where it
    // points, it reads back to the same file.
    if (m_BasePath && !path.empty() && file.MakeRelativeTo(BaseDirectory()))
        path = file.GetFullPath();
    element->AddAttribute(GetXmlAttributeName(), path);
}

bool qbFileProperty::OnGridPropertyChanged(wxPGProperty* row, qbProperty*)
{
    auto* fileRow = dynamic_cast<wxFileProperty*>(row);
    wxCHECK_MSG(fileRow, false, "no file row");
    m_FileName = std::make_unique<wxFileName>(fileRow->GetFileName());
    StoreValue(m_FileName->GetFullPath());
    return false;
}

void qbFileProperty::CheckGridValue(wxPGProperty* row)
{
    // Compared as a text the row would give only the file's name, and differ from every path.
    auto* fileRow = dynamic_cast<wxFileProperty*>(row);
    if (fileRow && fileRow->GetFileName().GetFullPath() != GetPath())
        row->SetValueToUnspecified();
}

void qbFileProperty::SetValueFromVariant(const wxVariant& value, int)
{
    const wxString text = value.IsNull() ? wxString() : value.MakeString();
    if (text.empty())
    {
        StoreValue(text);
        return;
    }
    wxFileName file(text);
    if (file.IsRelative() && m_BasePath)
        file.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE, BaseDirectory());
    const wxString path = file.GetFullPath();
    if (path != GetPath())
        m_Changed = true;
    StoreValue(path);
}
