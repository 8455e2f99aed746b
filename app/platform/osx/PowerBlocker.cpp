#include "PowerBlocker.h"

// On macOS the toolkit's blocker holds a real power assertion.
kvPowerBlocker::kvPowerBlocker(const wxString& reason)
    : m_toolkitBlocker(std::make_unique<wxPowerResourceBlocker>(wxPOWER_RESOURCE_SYSTEM, reason))
{
}

kvPowerBlocker::~kvPowerBlocker() = default;

bool kvPowerBlocker::IsInEffect() const
{
    return m_toolkitBlocker->IsInEffect();
}
