// The tests run as root, which may read and write any file. While an AsOrdinaryUser lives, the
// process gives up that power and meets file permissions as any user would, the sticky bit of a
// shared folder included (it stays the owner of its own files and may still give files away).
// Needs the power to give up.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class AsOrdinaryUser
{
public:
    AsOrdinaryUser()
    {
        m_Active = ::syscall(SYS_capget, &m_Header, m_Saved) == 0 &&
                   (m_Saved[0].effective & kFileOverride) == kFileOverride;
        if (!m_Active)
            return;
        __user_cap_data_struct lowered[2] = {m_Saved[0], m_Saved[1]};
        lowered[0].effective &= ~kFileOverride;
        m_Active = ::syscall(SYS_capset, &m_Header, lowered) == 0;
    }
    ~AsOrdinaryUser()
    {
        if (m_Active)
            ::syscall(SYS_capset, &m_Header, m_Saved);
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

private:
    static constexpr unsigned kFileOverride =
        (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
    __user_cap_header_struct m_Header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_Saved[2]{};
    bool m_Active = false;
};
