#include "PowerBlocker.h"

#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <unistd.h>

namespace
{
// Asks the login manager for an idle and sleep inhibitor lock. The lock lasts while the
// returned descriptor stays open. Returns -1, quietly, when there is no system bus or the
// manager refuses: the program must run on without it.
int InhibitIdleAndSleep(const wxString& reason)
{
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, &error);
    if (!bus)
    {
        g_clear_error(&error);
        return -1;
    }

    GUnixFDList* fds = nullptr;
    const wxScopedCharBuffer why = reason.utf8_str();
    GVariant* reply = g_dbus_connection_call_with_unix_fd_list_sync(
        bus, "org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
        "Inhibit", g_variant_new("(ssss)", "idle:sleep", "Kelvra Zib", why.data(), "block"),
        G_VARIANT_TYPE("(h)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, &fds, nullptr, &error);

    int fd = -1;
    if (reply)
    {
        gint32 index = -1;
        g_variant_get(reply, "(h)", &index);
        if (fds)
            fd = g_unix_fd_list_get(fds, index, nullptr);
        g_variant_unref(reply);
    }
    g_clear_error(&error);
    if (fds)
        g_object_unref(fds);
    g_object_unref(bus);
    return fd;
}
} // namespace

kvPowerBlocker::kvPowerBlocker(const wxString& reason)
    : m_toolkitBlocker(std::make_unique<wxPowerResourceBlocker>(wxPOWER_RESOURCE_SYSTEM, reason))
{
    // wxGTK's own blocker does nothing; the login manager is the real mechanism on Linux.
    if (!m_toolkitBlocker->IsInEffect())
        m_inhibitFd = InhibitIdleAndSleep(reason);
}

kvPowerBlocker::~kvPowerBlocker()
{
    if (m_inhibitFd >= 0)
        close(m_inhibitFd);
}

bool kvPowerBlocker::IsInEffect() const
{
    return m_toolkitBlocker->IsInEffect() || m_inhibitFd >= 0;
}
