#pragma once

#include <QByteArray>
#include <atomic>
#include <chrono>
#include <thread>

#include <xcb/xcb.h>

namespace velarix::test {

// Another X client of the test's server, holding a selection and handling its events on a
// thread of its own (the fakes of other applications build on it).
class SelectionClient {
public:
    SelectionClient();
    virtual ~SelectionClient();

    SelectionClient(const SelectionClient &) = delete;
    SelectionClient &operator=(const SelectionClient &) = delete;

protected:
    // Takes the selection; true once the server has given it. From then on the thread hands
    // every event to `handle`.
    bool hold(const QByteArray &selection);
    // Starts handing every event to `handle` without holding a selection.
    void listen();
    // Ends the thread; a subclass calls it first in its destructor.
    void stop();
    virtual void handle(const xcb_generic_event_t *event) = 0;

    xcb_atom_t intern(const QByteArray &name) const;
    // The next event, waiting at most until `deadline`; null when none came.
    xcb_generic_event_t *nextEvent(std::chrono::steady_clock::time_point deadline) const;
    // Answers a conversion request: the data is in `property`, or none came (XCB_NONE).
    void notify(const xcb_selection_request_event_t &request, xcb_atom_t property) const;

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_window = XCB_NONE;

private:
    void run();

    std::atomic<bool> m_stop { false };
    std::thread m_thread;
};

} // namespace velarix::test
