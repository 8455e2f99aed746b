/*
 * Supplies the fixed fonts, colours and logo image shared by the library's windows, and sets
 * colours on a given window. Several getters return another getter's result, so changing the base
 * getter changes both.
 */
#include "CommonLook.h"

#include <wx/window.h>

// The logo lives with the program's other images; it is drawn by tools/make_logo.py.
#include "../../app/images/Logo.xpm"

wxFont GetBoldFont()
{
    // A 10-point bold sans-serif font in the system's default face.
    return wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, wxEmptyString,
                  wxFONTENCODING_DEFAULT);
}

wxFont GetDefaultFont()
{
    return GetBoldFont();
}

wxColour GetBlackColour()
{
    return wxColour(0, 0, 0);
}

wxColour GetGreyColour()
{
    return wxColour(150, 150, 150);
}

wxColour GetDefaultGreyColour()
{
    return GetGreyColour();
}

wxColour GetDarkBlueColour()
{
    return wxColour(0, 0, 74);
}

void SetDarkBackground(wxWindow* window)
{
    // A null window fails the check, which reports it and returns without changing anything.
    wxCHECK_RET(window, "SetDarkBackground: no window");
    window->SetBackgroundColour(GetBlackColour());
}

void SetGreyForeground(wxWindow* window)
{
    wxCHECK_RET(window, "SetGreyForeground: no window");
    window->SetForegroundColour(GetGreyColour());
}

const char* const* GetLogoXpm()
{
    return Logo_xpm;
}

const char* const* GetWizardLogoXpm()
{
    return GetLogoXpm();
}
