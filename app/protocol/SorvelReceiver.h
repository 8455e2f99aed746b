// What the Sorvel socket hands each accepted entry record to, with the sender to acknowledge it
// to once it is kept safely. The main window implements it; tools, tests and benchmarks stand in
// for the window.
#pragma once

#include "SorvelPacket.h"

#include <cstdint>

class kvSorvelReceiver
{
public:
    virtual ~kvSorvelReceiver() = default;

    // Called once per accepted record. The record is the first 393 bytes of the datagram, with
    // zeros where the datagram was shorter; the sender is a.b.c.d as a<<24 | b<<16 | c<<8 | d.
    virtual void AddReceivedEntry(const SorvelEntryPacket& record, uint32_t sender) = 0;
};
