// When a process started, as a text that tells apart two processes that had the same process
// id on one host; "" when that cannot be told (no such process, or the system does not say).
#pragma once

#include <wx/string.h>

wxString ProcessStartTime(long pid);
