// Kelvra Zib: hands control to the toolkit, which makes the application object.
#include "KelvraZibApp.h"

#include <wx/init.h>

wxIMPLEMENT_APP_NO_MAIN(kvKelvraZibApp);

int main(int argc, char** argv)
{
    return wxEntry(argc, argv);
}
