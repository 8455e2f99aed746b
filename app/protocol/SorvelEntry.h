// Turns a received Sorvel entry record into a new entry; the main window keeps what it returns.
#pragma once

#include "SorvelPacket.h"

#include <memory>

class kvEntry;

// Timestamp (whole seconds, with Date and Time in local time), UID text or "N/A", Fixture ID,
// Message, Show and User of the record. The caller owns the entry.
std::unique_ptr<kvEntry> NewSorvelEntry(const SorvelEntryPacket& record);
