// The receiving thread's queue over loopback, in a network namespace of the test's own.
#include "ReceiveQueue.h"

#include "PrivateNetwork.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace
{
// A UDP socket bound to a free port of loopback; its address in bound.
int BoundSocket(sockaddr_in& bound)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    bound = sockaddr_in{};
    bound.sin_family = AF_INET;
    bound.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof bound;
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&bound), sizeof bound) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &size) != 0)
        return -1;
    return fd;
}
} // namespace

// Anyone on the network may send datagrams of 64 KB while the window is busy and takes none:
// what waits is bounded in bytes, not only in count.
TEST(ReceiveQueue, BoundsTheBytesThatWait)
{
    if (!EnterPrivateNetwork())
        GTEST_SKIP() << "needs root to make a network namespace of its own";
    sockaddr_in to;
    const int fd = BoundSocket(to);
    ASSERT_GE(fd, 0);
    // Room for all that is sent, so that only the queue's bound keeps any of it out, however
    // slowly the thread is scheduled.
    const int room = 256 << 20;
    ASSERT_EQ(::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &room, sizeof room), 0);
    kvReceiveQueue queue;
    ASSERT_TRUE(queue.Start(fd, [] {}));

    const std::vector<char> large(60000, 'x');
    const size_t sent = kvReceiveQueue::CapacityBytes / large.size() + 300;
    const int sender = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    for (size_t i = 0; i < sent; ++i)
        ASSERT_EQ(::sendto(sender, large.data(), large.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                           sizeof to),
                  static_cast<ssize_t>(large.size()));
    // The thread has taken everything once the socket holds nothing more.
    int waiting = 1;
    for (int i = 0; i < 1000 && waiting > 0; ++i)
    {
        ::usleep(10000);
        ::ioctl(fd, FIONREAD, &waiting);
    }
    EXPECT_EQ(waiting, 0);
    queue.Stop();
    ::close(sender);
    ::close(fd);

    size_t count = 0, bytes = 0;
    kvReceiveQueue::Datagram datagram;
    while (queue.Take(datagram))
    {
        ++count;
        bytes += datagram.bytes.size();
    }
    EXPECT_LE(bytes, kvReceiveQueue::CapacityBytes);
    // Full: the bound, not the kernel, is what kept the rest out.
    EXPECT_GE(count, kvReceiveQueue::CapacityBytes / large.size() - 10);
}
