#include "DarkAppearance.h"

#import <AppKit/AppKit.h>

// Overrides the user's light/dark preference for the whole application; the named dark
// appearance exists from macOS 10.14 on, earlier systems keep their own.
void ForceDarkAppearance()
{
    if (@available(macOS 10.14, *))
        [NSApp setAppearance:[NSAppearance appearanceNamed:NSAppearanceNameDarkAqua]];
}
