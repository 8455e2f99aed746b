// What the Sorvel socket hands each accepted entry record to. The main window implements it and
// keeps an entry per record; tests, tools and benchmarks stand in for the window.
#pragma once

#include "SorvelPacket.h"

class kvSorvelReceiver
{
public:
    virtual ~kvSorvelReceiver() = default;

    // Called once per accepted record, before it is acknowledged. The record is the first 393
    // bytes of the datagram, with zeros where the datagram was shorter.
    virtual void AddReceivedEntry(const SorvelEntryPacket& record) = 0;
};
