// Drains a datagram socket on a thread of its own into a queue that the owner's thread takes
// from, so that a burst leaves the kernel's small receive buffer as fast as it arrives, whatever
// the owner's thread is busy with. The thread only moves bytes: it never touches an entry or a
// window. Owned by the socket whose descriptor it reads; that socket stays open while it runs.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class kvReceiveQueue
{
public:
    struct Datagram
    {
        std::vector<uint8_t> bytes;
        uint32_t sender = 0; // a.b.c.d as a<<24 | b<<16 | c<<8 | d
    };

    // Datagrams beyond the capacity are dropped, as a full receive buffer would drop them; a
    // peer sends again what was never acknowledged. The bytes are bounded too: anyone on the
    // network may send datagrams of 64 KB while the taker is busy.
    static constexpr size_t Capacity = 100000;
    static constexpr size_t CapacityBytes = 64 << 20;

    kvReceiveQueue() = default;
    ~kvReceiveQueue() { Stop(); }
    kvReceiveQueue(const kvReceiveQueue&) = delete;
    kvReceiveQueue& operator=(const kvReceiveQueue&) = delete;

    // Starts reading the IPv4 datagram socket fd. wakeUp runs on the reading thread whenever
    // datagrams wait and nobody has been told yet: after it, Take is called until it finds the
    // queue empty (or the taker asks for another wake-up with WakeUpAgain).
    bool Start(int fd, std::function<void()> wakeUp);
    // Ends the thread; what is still queued stays there.
    void Stop();
    bool IsRunning() const { return m_thread.joinable(); }

    // The oldest datagram; false, and the next arrival wakes the taker again, when none waits.
    bool Take(Datagram& datagram);
    // For a taker that stops before the queue is empty: the wake-up comes again at once.
    void WakeUpAgain();

private:
    void Run(int fd);
    void Push(std::vector<Datagram>& batch);

    std::function<void()> m_wakeUp;
    std::mutex m_mutex;
    std::deque<Datagram> m_queue;
    size_t m_queuedBytes = 0;
    bool m_told = false; // the taker was woken and has not yet found the queue empty
    int m_stopPipe[2] = {-1, -1};
    std::thread m_thread;
};
