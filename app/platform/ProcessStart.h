// When a process of the process id space this process sees started, as a text that tells apart
// two processes that had the same id on one host; "" when that cannot be told (no such process,
// or the system does not say). Where the text holds a "+", what stands before the last one names
// that space (one start of the system, one sandbox), so that processes of another machine or
// space with the same ids are not taken for ones seen here.
#pragma once

#include <wx/string.h>

wxString ProcessStartTime(long pid);
