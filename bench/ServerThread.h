#pragma once

#include "support/FakeHttpServer.h"

#include <QThread>

#include <functional>

namespace velarix::bench {

// A fake HTTP server on a thread of its own, so that the event loop a benchmark measures does
// not also serve the answers. `setUp` runs on that thread, with the server, before the
// constructor returns.
class ServerThread final {
public:
    explicit ServerThread(const std::function<void(test::FakeHttpServer &)> &setUp)
    {
        m_thread.start();
        m_server = new test::FakeHttpServer;
        m_server->moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            m_server, [this, &setUp] { setUp(*m_server); }, Qt::BlockingQueuedConnection);
    }
    ~ServerThread()
    {
        QMetaObject::invokeMethod(
            m_server, [server = m_server] { delete server; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    ServerThread(const ServerThread &) = delete;
    ServerThread &operator=(const ServerThread &) = delete;

private:
    QThread m_thread;
    test::FakeHttpServer *m_server = nullptr;
};

} // namespace velarix::bench
