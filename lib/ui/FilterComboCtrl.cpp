#include "FilterComboCtrl.h"

#include "ListViewComboPopup.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/combo.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

wxDEFINE_EVENT(qbEVT_FILTER_APPLIED, wxCommandEvent);
wxDEFINE_EVENT(qbEVT_FILTER_ENTER, wxCommandEvent);

// clang-format off
wxBEGIN_EVENT_TABLE(qbFilterComboCtrl, wxPanel)
    EVT_TEXT(qbFilterComboCtrl::ID_TEXT, qbFilterComboCtrl::OnText)
    EVT_BUTTON(qbFilterComboCtrl::ID_HISTORY, qbFilterComboCtrl::OnHistoryButton)
    EVT_BUTTON(qbFilterComboCtrl::ID_REFRESH, qbFilterComboCtrl::OnRefreshButton)
    EVT_COMBOBOX(wxID_ANY, qbFilterComboCtrl::OnHistorySelected)
    EVT_TIMER(qbFilterComboCtrl::ID_TIMER, qbFilterComboCtrl::OnTimer)
wxEND_EVENT_TABLE()
// clang-format on

namespace
{
const int RowHeight = 22;

wxString Trimmed(wxString text)
{
    return text.Trim(true).Trim(false);
}

#ifdef __WXGTK3__
// Keeps the one line of the text view centred in whatever height and font the view is given.
void CentreTheLine(GtkWidget* view, GdkRectangle* allocation, gpointer)
{
    PangoFontMetrics* font = pango_context_get_metrics(gtk_widget_get_pango_context(view), nullptr, nullptr);
    const int line = PANGO_PIXELS(pango_font_metrics_get_ascent(font) + pango_font_metrics_get_descent(font));
    pango_font_metrics_unref(font);
    const int top = std::max(0, (allocation->height - line) / 2);
    if (gtk_text_view_get_top_margin(GTK_TEXT_VIEW(view)) != top)
        gtk_text_view_set_top_margin(GTK_TEXT_VIEW(view), top);
}
#endif

// The field is a multi-line text view, which draws its text from the top-left corner and
// shows scroll bars that do not fit its one line of height. It is given a one-line field's
// room instead: no scroll bars, the theme's entry padding at the sides and the line centred.
void ShowAsOneLine(wxTextCtrl* field)
{
#ifdef __WXGTK3__
    GtkWidget* view = gtk_bin_get_child(GTK_BIN(field->GetHandle()));
    if (!GTK_IS_TEXT_VIEW(view))
        return;
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(field->GetHandle()), GTK_POLICY_EXTERNAL,
                                   GTK_POLICY_EXTERNAL);

    GtkWidget* entry = gtk_entry_new();
    g_object_ref_sink(entry);
    GtkStyleContext* style = gtk_widget_get_style_context(entry);
    GtkBorder padding;
    gtk_style_context_get_padding(style, gtk_style_context_get_state(style), &padding);
    g_object_unref(entry);
    gtk_text_view_set_left_margin(GTK_TEXT_VIEW(view), padding.left);
    gtk_text_view_set_right_margin(GTK_TEXT_VIEW(view), padding.right);
    g_signal_connect_after(view, "size-allocate", G_CALLBACK(CentreTheLine), nullptr);
#else
    wxUnusedVar(field);
#endif
}
} // namespace

qbFilterComboCtrl::qbFilterComboCtrl(wxWindow* parent, wxWindowID id,
                                     const qbObjectWithPropertiesPool* source, const wxString& baseFilter,
                                     bool useCompletion, bool withRefresh)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE,
              "FilterComboControl"),
      m_BaseFilter(baseFilter), m_Filter(new qbObjectFilter(source)), m_Timer(this, ID_TIMER),
      m_Parent(parent), m_UseCompletion(useCompletion)
{
    m_Combo = new wxComboCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                              wxTE_PROCESS_ENTER, wxDefaultValidator, "comboBox");
    m_Combo->Hide();
    m_Popup = new wxListViewComboPopup; // owned by the drop-down control
    m_Combo->SetPopupControl(m_Popup);

    // Multi-line for the coloured completion, but one line to the eye: long filters scroll
    // sideways and no vertical scroll bar is squeezed into the row.
    m_TextCtrl = new wxTextCtrl(this, ID_TEXT, wxEmptyString, wxDefaultPosition, wxSize(-1, RowHeight),
                                wxTE_MULTILINE | wxTE_RICH | wxTE_DONTWRAP | wxTE_NO_VSCROLL, wxDefaultValidator,
                                "TextControl");
    ShowAsOneLine(m_TextCtrl);
    // Some themes pad buttons so much that 28 pixels hide the "v": never narrower than the
    // label with the theme's padding.
    m_HistoryButton = new wxButton(this, ID_HISTORY, "v", wxDefaultPosition, wxSize(28, RowHeight),
                                   wxBU_EXACTFIT, wxDefaultValidator, "button");
    const int fitted = m_HistoryButton->GetBestSize().GetWidth();
    if (fitted > 28)
        m_HistoryButton->SetMinSize(wxSize(fitted, RowHeight));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_TextCtrl, 1, wxEXPAND, 0);
    row->Add(m_HistoryButton, 0, wxLEFT, 3);
    if (withRefresh)
    {
        m_RefreshButton = new wxButton(this, ID_REFRESH, "Refresh", wxDefaultPosition, wxSize(-1, RowHeight),
                                       0, wxDefaultValidator, "button");
        m_RefreshButton->SetToolTip("Reapply the filter");
        row->Add(m_RefreshButton, 0, wxLEFT, 3);
    }
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 0, wxEXPAND, 0);
    SetSizer(column);

    m_Popup->m_Notify = GetEventHandler();
    m_Popup->InsertColumn(0, wxEmptyString, wxLIST_FORMAT_LEFT, wxLIST_AUTOSIZE);
    m_TextCtrl->Bind(wxEVT_KEY_DOWN, &qbFilterComboCtrl::OnTextKeyDown, this);
}

qbFilterComboCtrl::~qbFilterComboCtrl()
{
    delete m_Filter;
}

void qbFilterComboCtrl::SetScanPrefix(const wxString& prefix, int length)
{
    m_ScanPrefix = prefix;
    m_ScanLength = length;
}

void qbFilterComboCtrl::AddKeyword(const wxString& keyword, const wxString& fieldName)
{
    m_Filter->AddField(keyword, fieldName);
    m_Keywords.Add(keyword);
}

void qbFilterComboCtrl::RemoveKeyword(const wxString& keyword, const wxString& fieldName)
{
    m_Filter->RemoveField(keyword, fieldName);
}

wxString qbFilterComboCtrl::GetFilterExpression() const
{
    const wxString typed = Trimmed(GetTypedText());
    if (!m_BaseFilter.empty() && !typed.empty())
        return typed + "," + m_BaseFilter;
    return m_BaseFilter + typed;
}

void qbFilterComboCtrl::GetFilteredObjects(qbObjectWithPropertiesPool* list)
{
    m_Filter->FilterInto(list, GetFilterExpression());
    SelectIfAsked(list);
}

void qbFilterComboCtrl::ForEachFiltered(const std::function<void(qbObjectWithProperties*)>& take)
{
    // A pending select-all selects the whole result before anyone sees a part of it.
    if (!m_SelectAll)
    {
        m_Filter->FilterEach(GetFilterExpression(), take);
        return;
    }
    qbObjectWithPropertiesPool passing;
    GetFilteredObjects(&passing);
    for (auto* object : passing)
        take(object);
}

void qbFilterComboCtrl::SelectIfAsked(qbObjectWithPropertiesPool* result)
{
    if (!m_SelectAll)
        return;
    for (auto* object : *result)
        object->SetSelected(true, true);
    m_SelectAll = false;
}

bool qbFilterComboCtrl::Passes(qbObjectWithProperties* object)
{
    // A pending select-all must reach the objects through the whole result, as it would have.
    if (m_SelectAll)
    {
        qbObjectWithPropertiesPool passing;
        GetFilteredObjects(&passing);
        return passing.Find(object) != nullptr;
    }
    return object && IsInSource(object) && m_Filter->Passes(object, GetFilterExpression());
}

bool qbFilterComboCtrl::IsInSource(const qbObjectWithProperties* object) const
{
    // Objects are as a rule added at either end of a pool, so search from both ends at once.
    const qbObjectWithPropertiesPool* source = m_Filter->m_Source;
    if (!source)
        return false;
    auto* front = source->GetFirst();
    auto* back = source->GetLast();
    for (size_t left = source->GetCount(); left > 0; left -= 2)
    {
        if (front->GetData() == object || back->GetData() == object)
            return true;
        if (left < 2)
            break;
        front = front->GetNext();
        back = back->GetPrevious();
    }
    return false;
}

qbObjectWithPropertiesPool* qbFilterComboCtrl::ApplyFilter()
{
    m_LastResult = m_Filter->Filter(GetFilterExpression());
    SelectIfAsked(m_LastResult);
    return m_LastResult;
}

wxString qbFilterComboCtrl::GetTypedText() const
{
    return m_TextCtrl->GetValue().Left(m_TypedLength);
}

wxString qbFilterComboCtrl::ExtractFilterText(const wxString& text)
{
    const size_t at = m_ScanPrefix.empty() ? wxString::npos : text.find(m_ScanPrefix);
    if (at == wxString::npos)
        return text;
    const wxString rest = text.Mid(at + m_ScanPrefix.length());
    if (m_ScanLength < 0)
        return rest.BeforeFirst(' ');
    return rest.Left(m_ScanLength);
}

bool qbFilterComboCtrl::SetBackgroundColour(const wxColour& colour)
{
    const bool result = wxPanel::SetBackgroundColour(colour);
    m_HistoryButton->SetForegroundColour(colour);
    return result;
}

void qbFilterComboCtrl::SetTextColour(const wxColour& colour)
{
    m_TextColour = colour;
    m_TextCtrl->SetForegroundColour(colour);
    m_TextCtrl->SetDefaultStyle(wxTextAttr(colour));
}

void qbFilterComboCtrl::OnText(wxCommandEvent&)
{
    // GTK is still inserting when it reports the change: the field may only be changed after.
    if (m_TextCtrl->GetValue().find_first_of("\r\n") != wxString::npos)
        CallAfter(&qbFilterComboCtrl::ConfirmLine);
    RestartTimer();
}

void qbFilterComboCtrl::ConfirmLine()
{
    // The field is one line: a line end, typed anywhere or ending a scanned line, confirms the
    // filter instead of staying in the text. The rest of the text keeps its place and colours,
    // so a suggestion after the caret stays one.
    bool found = false;
    for (size_t at; (at = m_TextCtrl->GetValue().find_first_of("\r\n")) != wxString::npos; found = true)
        m_TextCtrl->Remove(static_cast<long>(at), static_cast<long>(at) + 1);
    if (!found)
        return;
    // Confirmed before the pause, the text is applied now: what is recorded is what filters.
    if (TakeEdit())
        SendApplied(GetId(), this);
    AddToHistory(GetTypedText());
}

void qbFilterComboCtrl::RestartTimer()
{
    m_Timer.Start(m_Interval, wxTIMER_CONTINUOUS);
}

void qbFilterComboCtrl::OnTimer(wxTimerEvent&)
{
    if (!TakeEdit())
        return;
    SendApplied(GetId(), this);
    m_TextCtrl->SetFocus();
}

bool qbFilterComboCtrl::TakeEdit()
{
    m_Timer.Stop();
    if (m_TextCtrl->GetValue() == m_LastFilter)
        return false;
    TakeTypedText(true);
    return true;
}

void qbFilterComboCtrl::Reapply()
{
    TakeTypedText(false);
    SendApplied(GetId(), this);
}

void qbFilterComboCtrl::TakeTypedText(bool extract)
{
    // Everything the person typed counts, wherever the caret went; only a suggestion still at
    // the end as it was shown is not theirs.
    wxString typed = m_TextCtrl->GetValue();
    if (!m_Completion.empty() && typed.EndsWith(m_Completion))
        typed.RemoveLast(m_Completion.length());
    size_t caret = static_cast<size_t>(m_TextCtrl->GetInsertionPoint());
    if (extract)
    {
        const wxString value = ExtractFilterText(typed);
        if (value != typed)
            caret = value.length();
        typed = value;
    }
    // A suggestion would hide the text right of the caret: it is offered only at the end.
    if (m_UseCompletion && caret >= typed.length())
        ShowCompletion(typed);
    else
    {
        m_TypedLength = typed.length();
        m_Completion.clear();
        SetTextWithCompletion(typed, wxEmptyString, static_cast<long>(std::min(caret, typed.length())));
    }
    m_LastFilter = m_TextCtrl->GetValue();
}

void qbFilterComboCtrl::OnRefreshButton(wxCommandEvent&)
{
    Reapply();
}

bool qbFilterComboCtrl::ShowCompletion(const wxString& typed)
{
    m_TextCtrl->SetDefaultStyle(wxTextAttr(TypedColour()));
    if (typed.empty())
    {
        m_TextCtrl->ChangeValue(wxEmptyString);
        m_Completion.clear();
        return false;
    }
    const wxArrayString matches = GetMatches(typed);
    m_MatchCount = static_cast<int>(matches.size());
    if (m_MatchIndex >= m_MatchCount)
        m_MatchIndex = 0;
    m_TypedLength = typed.length();
    m_Completion = matches.empty() ? wxString() : matches[m_MatchIndex].Mid(typed.length());
    SetTextWithCompletion(typed, m_Completion, static_cast<long>(typed.length()));
    return !matches.empty();
}

wxArrayString qbFilterComboCtrl::GetMatches(const wxString& typed) const
{
    const wxString prefix = typed.Lower();
    wxArrayString matches;
    for (const wxString& word : m_Keywords)
        if (word.Lower().StartsWith(prefix))
            matches.Add(word);
    return matches;
}

void qbFilterComboCtrl::SetTextWithCompletion(const wxString& typed, const wxString& completion, long caret)
{
    m_TextCtrl->ChangeValue(typed + completion);
    m_TextCtrl->SetInsertionPoint(caret);
    const long typedEnd = static_cast<long>(typed.length());
    if (!typed.empty())
        m_TextCtrl->SetStyle(0, typedEnd, wxTextAttr(TypedColour()));
    m_TextCtrl->SetStyle(typedEnd, typedEnd + static_cast<long>(completion.length()),
                         wxTextAttr(*wxLIGHT_GREY));
    m_TextCtrl->SetDefaultStyle(wxTextAttr(TypedColour()));
}

wxColour qbFilterComboCtrl::TypedColour() const
{
    // Without a colour of its own the typed text takes the field's, so that an accepted
    // completion does not stay grey.
    return m_TextColour.IsOk() ? m_TextColour : m_TextCtrl->GetForegroundColour();
}

void qbFilterComboCtrl::ColourWholeText()
{
    m_TextCtrl->SetStyle(0, m_TextCtrl->GetLastPosition(), wxTextAttr(TypedColour()));
}

void qbFilterComboCtrl::SendApplied(wxWindowID id, wxObject* sender)
{
    wxCommandEvent event(qbEVT_FILTER_APPLIED, id);
    event.SetEventObject(sender);
    m_Parent->GetEventHandler()->ProcessEvent(event);
}

void qbFilterComboCtrl::OnTextKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const bool shown = !m_Completion.empty();
    if (key == WXK_RETURN && event.AltDown())
    {
        TakeEdit(); // the selection follows the text as typed, not as last applied
        m_SelectAll = true;
        SendApplied(wxID_ANY, m_TextCtrl);
    }
    else if (key == WXK_RETURN && event.ShiftDown())
    {
        wxCommandEvent enter(qbEVT_FILTER_ENTER, wxID_ANY);
        enter.SetEventObject(m_Parent);
        enter.SetString(m_TextCtrl->GetValue().Left(m_TextCtrl->GetInsertionPoint()));
        m_Parent->GetEventHandler()->ProcessEvent(enter);
    }
    else if (key == WXK_RIGHT && shown)
    {
        m_TextCtrl->SetInsertionPointEnd();
        m_TypedLength = m_TextCtrl->GetValue().length();
        ColourWholeText();
        m_Completion.clear();
        m_LastFilter = m_TextCtrl->GetValue();
        SendApplied(wxID_ANY, m_TextCtrl);
        m_TextCtrl->SetFocus();
        event.Skip();
    }
    else if (key == WXK_LEFT && shown)
    {
        const wxString left = m_TextCtrl->GetValue().Left(m_TextCtrl->GetInsertionPoint());
        m_TextCtrl->ChangeValue(left);
        m_TypedLength = left.length();
        m_Completion.clear();
        m_TextCtrl->SetInsertionPoint(left.empty() ? 0 : static_cast<long>(left.length()) - 1);
        m_LastFilter = left;
        SendApplied(wxID_ANY, m_TextCtrl);
    }
    else if ((key == WXK_UP || key == WXK_DOWN) && shown)
    {
        if (m_MatchCount == 0)
            return;
        if (key == WXK_UP)
            m_MatchIndex = m_MatchIndex + 1 < m_MatchCount ? m_MatchIndex + 1 : 0;
        else
            m_MatchIndex = m_MatchIndex > 0 ? m_MatchIndex - 1 : m_MatchCount - 1;
        // The text stays as it was applied, yet the pause must show the newly chosen match.
        m_LastFilter.clear();
        RestartTimer();
    }
    else
        event.Skip();
}

void qbFilterComboCtrl::AddToHistory(const wxString& text)
{
    const wxString entry = Trimmed(text);
    if (entry.empty())
        return;
    if (m_History.Index(entry, true) != wxNOT_FOUND)
    {
        MoveHistoryToFront(entry);
        return;
    }
    m_Keywords.Add(entry);
    m_History.Insert(entry, 0);
    if (m_History.size() > MaxHistory)
        m_History.RemoveAt(MaxHistory);
    RefreshHistoryPopup();
}

void qbFilterComboCtrl::MoveHistoryToFront(const wxString& text)
{
    const int at = m_History.Index(text, true);
    if (at == wxNOT_FOUND)
        return;
    m_History.RemoveAt(at);
    m_History.Insert(text, 0);
    RefreshHistoryPopup();
}

void qbFilterComboCtrl::RefreshHistoryPopup()
{
    m_Popup->DeleteAllItems();
    for (const wxString& entry : m_History)
        m_Popup->InsertItem(m_Popup->GetItemCount(), entry);
}

void qbFilterComboCtrl::OnHistoryButton(wxCommandEvent&)
{
    const int width = GetSize().GetWidth();
    m_Combo->SetSize(wxSize(width, 40));
    m_Popup->SetColumnWidth(0, width - 25);
    m_Combo->Popup();
}

void qbFilterComboCtrl::OnHistorySelected(wxCommandEvent& event)
{
    const wxString text = event.GetString();
    if (text.empty())
        return;
    m_TypedLength = text.length();
    m_Completion.clear();
    SetTextWithCompletion(text, wxEmptyString, static_cast<long>(text.length()));
    MoveHistoryToFront(text);
    m_LastFilter = text;
    SendApplied(wxID_ANY, this);
}
