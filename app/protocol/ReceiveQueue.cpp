/*
 * Run, on its own thread, waits on the socket and the stop pipe and reads every waiting datagram
 * without blocking. It hands them in batches to Push, which appends them under the mutex within
 * the count and byte limits and calls the wake-up once until Take finds the queue empty. Stop
 * writes a byte into the pipe and joins the thread.
 */
#include "ReceiveQueue.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace
{
// Datagrams read before they are handed over under the lock, so the taker is not held up.
const size_t BatchSize = 64;
// The largest UDP payload: a datagram is read whole; the taker cuts it to what it reads.
const size_t LargestDatagram = 65536;
} // namespace

bool kvReceiveQueue::Start(int fd, std::function<void()> wakeUp)
{
    // A second Start while the thread runs fails, as does a pipe that cannot be made.
    if (IsRunning() || fd < 0 || ::pipe(m_stopPipe) != 0)
        return false;
    {
        // What an earlier socket left is not this one's.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.clear();
        m_queuedBytes = 0;
        m_told = false;
    }
    ::fcntl(m_stopPipe[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(m_stopPipe[1], F_SETFD, FD_CLOEXEC);
    m_wakeUp = std::move(wakeUp);
    try
    {
        m_thread = std::thread(&kvReceiveQueue::Run, this, fd);
    }
    catch (const std::system_error&)
    {
        ::close(m_stopPipe[0]);
        ::close(m_stopPipe[1]);
        m_stopPipe[0] = m_stopPipe[1] = -1;
        return false;
    }
    return true;
}

void kvReceiveQueue::Stop()
{
    if (!IsRunning())
        return;
    const char stop = 0;
    // The byte wakes Run's poll; a write interrupted by a signal is repeated, since join waits for
    // Run to see it.
    while (::write(m_stopPipe[1], &stop, 1) < 0 && errno == EINTR)
    {
    }
    m_thread.join();
    ::close(m_stopPipe[0]);
    ::close(m_stopPipe[1]);
    m_stopPipe[0] = m_stopPipe[1] = -1;
}

void kvReceiveQueue::Run(int fd)
{
    std::vector<uint8_t> buffer(LargestDatagram);
    std::vector<Datagram> batch;
    pollfd watched[2] = {{fd, POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
    for (;;)
    {
        if (::poll(watched, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }
        // Any event on the stop pipe, or a socket descriptor that is no longer valid, ends the
        // thread.
        if (watched[1].revents != 0 || (watched[0].revents & POLLNVAL) != 0)
            return;
        // Everything that waits, before the next poll.
        for (;;)
        {
            sockaddr_in from{};
            socklen_t fromSize = sizeof from;
            // MSG_DONTWAIT makes the read fail once nothing waits, which ends this loop; the
            // buffer holds the largest payload, so nothing is cut here.
            const ssize_t size = ::recvfrom(fd, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                            reinterpret_cast<sockaddr*>(&from), &fromSize);
            if (size < 0 && errno == EINTR)
                continue;
            if (size < 0)
                break;
            if (size == 0) // holds nothing that a taker could tell from no datagram
                continue;
            batch.push_back({std::vector<uint8_t>(buffer.begin(), buffer.begin() + size),
                             from.sin_family == AF_INET ? ntohl(from.sin_addr.s_addr) : 0});
            if (batch.size() == BatchSize)
                Push(batch);
        }
        Push(batch);
    }
}

void kvReceiveQueue::Push(std::vector<Datagram>& batch)
{
    if (batch.empty())
        return;
    bool tell = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (Datagram& datagram : batch)
        {
            // A datagram past either limit is dropped while smaller later ones may still fit: with
            // 1000 bytes left, a 1500-byte one is dropped and a 900-byte one kept.
            if (m_queue.size() < Capacity && m_queuedBytes + datagram.bytes.size() <= CapacityBytes)
            {
                m_queuedBytes += datagram.bytes.size();
                m_queue.push_back(std::move(datagram));
            }
        }
        // The wake-up runs once per round, outside the lock, so the taker can take at once.
        tell = !m_told && !m_queue.empty();
        m_told = m_told || tell;
    }
    batch.clear();
    if (tell && m_wakeUp)
        m_wakeUp();
}

bool kvReceiveQueue::Take(Datagram& datagram)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_queue.empty())
    {
        // The next Push wakes the taker again.
        m_told = false;
        return false;
    }
    datagram = std::move(m_queue.front());
    m_queue.pop_front();
    m_queuedBytes -= datagram.bytes.size();
    return true;
}

void kvReceiveQueue::WakeUpAgain()
{
    if (m_wakeUp)
        m_wakeUp();
}
