#include "KelvraZibApp.h"

#include "DarkAppearance.h"
#include "MainFrame.h"

#include <wx/sysopt.h>

bool kvKelvraZibApp::OnInit()
{
    // The list views are built on the generic list control; the native one on macOS differs.
    wxSystemOptions::SetOption("mac.listctrl.always_use_generic", 1);
    ForceDarkAppearance();
    // The program has no command-line options, so the toolkit's parsing is not run.
    auto* frame = new kvMainFrame;
    SetTopWindow(frame);
    frame->Show(true);
    return true;
}
