// The library's one dark look: grey text on black, a dark blue, one bold font and the logo.
// Stateless free functions; the views, the main window and the wizards take their look from here.
#pragma once

#include <wx/colour.h>
#include <wx/font.h>

class wxWindow;

wxFont GetBoldFont();
// The same font as GetBoldFont.
wxFont GetDefaultFont();

wxColour GetBlackColour();
wxColour GetGreyColour();
// The same colour as GetGreyColour.
wxColour GetDefaultGreyColour();
wxColour GetDarkBlueColour();

// Both go through the window's own (overridable) setters and do not refresh the window.
void SetDarkBackground(wxWindow* window);
void SetGreyForeground(wxWindow* window);

// The 218 by 218 logo as static XPM lines (transparent ground); every caller builds its own
// icon or bitmap from the same array.
const char* const* GetLogoXpm();
// The same array as GetLogoXpm, for wizard pictures.
const char* const* GetWizardLogoXpm();
