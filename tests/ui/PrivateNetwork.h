// Gives a test a network of its own: the process moves into a fresh, empty network namespace
// (loopback down), where the test creates exactly the interfaces it needs with `ip`. Interfaces
// are bridges, which count as up without any peer. Nothing here can reach a real network.
#pragma once

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <initializer_list>
#include <sched.h>
#include <string>

namespace qbtest
{

// Call it as ASSERT_NO_FATAL_FAILURE(EnterPrivateNetwork()) so that no test goes on to create
// interfaces in the namespace it was started in.
inline void EnterPrivateNetwork()
{
    ASSERT_EQ(unshare(CLONE_NEWNET), 0) << "a new network namespace needs root: " << std::strerror(errno);
}

inline void Ip(const std::string& arguments)
{
    ASSERT_EQ(std::system(("ip " + arguments + " >/dev/null").c_str()), 0) << "ip " << arguments;
}

// An interface with the given IPv4 addresses ("a.b.c.d/prefix"; none for an interface without IPv4).
inline void AddInterface(const std::string& name, std::initializer_list<std::string> addresses,
                         bool up = true)
{
    Ip("link add '" + name + "' type bridge");
    for (const std::string& address : addresses)
        Ip("addr add " + address + " dev '" + name + "'");
    if (up)
        Ip("link set '" + name + "' up");
}

// Replaces every IPv4 address of an interface.
inline void ReplaceAddress(const std::string& name, const std::string& address)
{
    Ip("-4 addr flush dev '" + name + "'");
    Ip("addr add " + address + " dev '" + name + "'");
}

} // namespace qbtest
