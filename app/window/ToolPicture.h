// The toolbar's pictures are XPM images of 512 by 512 pixels in two colours, a blank for
// transparent and "." for black, one character per pixel. The toolkit's XPM reader looks each
// pixel's characters up in a table of colours: about 30 ms for one such picture, a third of an
// empty-log start for the three. This reads that one shape directly into the image the toolkit
// would make of it (the same pixels, the same mask colour); anything else goes to the toolkit.
#pragma once

#include <wx/image.h>

wxImage ReadToolPicture(const char* const* xpm);
