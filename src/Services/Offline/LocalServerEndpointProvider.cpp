/*
 * Forwards each provider call to the one SmartOfflineEngineManager held by reference, so the
 * manager must outlive this object.
 */
#include "Services/Offline/LocalServerEndpointProvider.h"

#include "Services/Offline/SmartOfflineEngineManager.h"

namespace velarix {

namespace {
// The ready record's revision that counts as an installed engine.
constexpr int usableEngineRevision = 1;
} // namespace

OfflineEngineVariant SmartOfflineEngineEndpoints::variant() const
{
    return m_engine.variant();
}

bool SmartOfflineEngineEndpoints::isEngineUsable() const
{
    // A non-ready status with any ready-record revision other than 1 reads as not installed.
    return m_engine.status().isReady() || m_engine.readyEngineRevision() == usableEngineRevision;
}

QCoro::Task<LocalServerEndpoint> SmartOfflineEngineEndpoints::ensureServerReady()
{
    return m_engine.ensureServerReady();
}

std::optional<LocalServerEndpoint> SmartOfflineEngineEndpoints::currentEndpoint() const
{
    return m_engine.currentEndpoint();
}

std::shared_ptr<void> SmartOfflineEngineEndpoints::beginRequest()
{
    // The guard moves into a shared_ptr<void>, so callers hold it without knowing its type; the
    // request counts as in flight until the last copy is released.
    return std::make_shared<SmartOfflineEngineManager::RequestGuard>(m_engine.beginRequest());
}

void SmartOfflineEngineEndpoints::noteSuccessfulReply()
{
    // Only restarts the idle unload countdown; nothing is recorded about the reply itself.
    m_engine.scheduleIdleUnload();
}

} // namespace velarix
