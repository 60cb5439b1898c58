/*
 * Runs the paste-offer timings on two single-shot timers. The deadline first bounds the wait for a
 * first counted read; once asked() marks the offer taken, it bounds the whole reading instead. The
 * quiet timer restarts on each read. Whichever timer fires first goes through end(), which stops
 * everything before emitting ended.
 */
#include "platform/PasteOfferClock.h"

#include <QTimer>

namespace velarix {

PasteOfferClock::PasteOfferClock(QObject *parent)
    : QObject(parent)
    , m_deadline(new QTimer(this))
    , m_quiet(new QTimer(this))
{
    m_deadline->setSingleShot(true);
    // The meaning of the deadline depends on m_taken: before any read it ends the offer as
    // NotTaken, after one as AtBound.
    connect(m_deadline, &QTimer::timeout, this, [this] { end(m_taken ? End::AtBound : End::NotTaken); });
    m_quiet->setSingleShot(true);
    connect(m_quiet, &QTimer::timeout, this, [this] { end(End::Taken); });
}

void PasteOfferClock::start(PasteOfferTimes times)
{
    stop();
    m_times = times;
    m_running = true;
    m_deadline->start(times.takeTimeoutMs);
}

void PasteOfferClock::keystrokeGoesOut()
{
    takeWithin(m_times.takeTimeoutMs);
}

void PasteOfferClock::takeWithin(int takeTimeoutMs)
{
    if (m_running && !m_taken)
        m_deadline->start(takeTimeoutMs);
}

void PasteOfferClock::asked()
{
    if (!m_running)
        return;
    if (m_times.quietMs <= 0) {
        end(End::Taken);
        return;
    }
    if (!std::exchange(m_taken, true)) {
        if (m_times.askBoundMs > 0)
            m_deadline->start(m_times.askBoundMs);
        else
            m_deadline->stop();
    }
    m_quiet->start(m_times.quietMs);
}

void PasteOfferClock::stop()
{
    m_deadline->stop();
    m_quiet->stop();
    m_running = false;
    m_taken = false;
}

void PasteOfferClock::end(End end)
{
    stop();
    Q_EMIT ended(end);
}

} // namespace velarix
