// The application object: sets up the toolkit for the views, switches to the dark look and makes
// the main window. The toolkit creates and destroys it; the program ends with the main window.
#pragma once

#include <wx/app.h>

class kvKelvraZibApp : public wxApp
{
public:
    bool OnInit() override;
};

wxDECLARE_APP(kvKelvraZibApp);
