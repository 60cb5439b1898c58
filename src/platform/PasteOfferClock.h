#pragma once

#include "platform/Clipboard.h"

#include <QObject>

class QTimer;

namespace velarix {

// The timings of one paste offer, shared by the clipboard backends; each backend decides which
// reads count and tells them here. The offer waits `takeTimeoutMs` to be taken by a counted
// read, counted from the paste keystroke (until the keystroke goes out, from the start); once
// taken it ends `quietMs` after the last counted read (at the first one when `quietMs` <= 0),
// and `askBoundMs` after the first one at the latest (no bound when it is <= 0). `ended` is
// emitted once an offer ends by these times, with the clock already stopped: a receiver may
// stop or restart it.
class PasteOfferClock final : public QObject {
    Q_OBJECT
public:
    enum class End {
        Taken,     // taken, then not asked for during the quiet time (or taken with no quiet time)
        AtBound,   // taken, and still being asked for at the bound
        NotTaken,  // nobody took it in time
    };
    Q_ENUM(End)

    explicit PasteOfferClock(QObject *parent = nullptr);

    // Starts the clock of a new offer (a running one is dropped without `ended`).
    void start(PasteOfferTimes times);
    // The paste keystroke goes out now: the time to take the offer starts again from here.
    // Nothing once the offer was taken, or while the clock is stopped.
    void keystrokeGoesOut();
    // The time to take the offer runs `takeTimeoutMs` from now. Nothing once the offer was
    // taken, or while the clock is stopped.
    void takeWithin(int takeTimeoutMs);
    // A counted read of the offer. Nothing while the clock is stopped.
    void asked();
    // Stops the clock without `ended`.
    void stop();
    // True once a counted read took the running offer.
    bool taken() const { return m_taken; }

Q_SIGNALS:
    void ended(velarix::PasteOfferClock::End end);

private:
    void end(End end);

    PasteOfferTimes m_times{0};
    bool m_running = false;
    bool m_taken = false;
    QTimer *m_deadline = nullptr;  // the time to take the offer, then its bound once taken
    QTimer *m_quiet = nullptr;     // no counted read for the quiet time: the paste is over
};

} // namespace velarix
