#pragma once

#include "Services/Offline/LocalServerEndpoint.h"
#include "Services/Offline/OfflineEngineVariant.h"

#include <QCoroTask>
#include <memory>
#include <optional>

namespace velarix {

class SmartOfflineEngineManager;

// What an offline translation needs of its engine: whether it is installed, its running local
// server, and the bookkeeping of requests against it.
class LocalServerEndpointProvider {
public:
    virtual ~LocalServerEndpointProvider() = default;

    virtual OfflineEngineVariant variant() const = 0;
    // Installed: the status is ready, or the ready record says revision 1.
    virtual bool isEngineUsable() const = 0;
    // Starts the server when needed; throws what the launch throws.
    virtual QCoro::Task<LocalServerEndpoint> ensureServerReady() = 0;
    // The running server's address and key, read right before each request; none once the
    // server has stopped.
    virtual std::optional<LocalServerEndpoint> currentEndpoint() const = 0;
    // Marks one request as in flight while the returned token lives (the idle unload waits).
    virtual std::shared_ptr<void> beginRequest() = 0;
    // A usable reply arrived: the server counts as used (re-arms the idle unload).
    virtual void noteSuccessfulReply() = 0;
};

// The provider backed by one of the application's offline engines.
class SmartOfflineEngineEndpoints final : public LocalServerEndpointProvider {
public:
    explicit SmartOfflineEngineEndpoints(SmartOfflineEngineManager &engine) : m_engine(engine) {}

    OfflineEngineVariant variant() const override;
    bool isEngineUsable() const override;
    QCoro::Task<LocalServerEndpoint> ensureServerReady() override;
    std::optional<LocalServerEndpoint> currentEndpoint() const override;
    std::shared_ptr<void> beginRequest() override;
    void noteSuccessfulReply() override;

private:
    SmartOfflineEngineManager &m_engine;
};

} // namespace velarix
