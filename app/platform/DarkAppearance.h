// Switches the whole application to the system's dark appearance. Call it at the very start
// of OnInit, before any window or system colour exists: colours read earlier stay light.
#pragma once

void ForceDarkAppearance();
