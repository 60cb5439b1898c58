/*
 * Keeps a timeline of labelled marks for each translation run and renders it as a plain-text
 * timing report with durations and a verdict. One mutex guards the run number, events and facts.
 * start begins a run by raising the run number and resetting the events to a single "start"; the
 * in-run writers compare their run number under that lock, so a writer from a replaced run adds
 * nothing. The clock is injected: the system one reads steady_clock for marks and the wall clock
 * only for the report header. report copies the state under the lock and does all formatting
 * outside it.
 */
#include "Services/Translation/TranslationTrace.h"

#include <QElapsedTimer>
#include <QMutexLocker>
#include <QStringList>
#include <cmath>

namespace velarix {

namespace {

class SystemTraceClock final : public TraceClock {
public:
    qint64 monotonicNanoseconds() const override
    {
        // steady_clock never goes back, so offsets between marks stay non-negative within a run.
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    QDateTime currentDateTimeUtc() const override { return QDateTime::currentDateTimeUtc(); }
};

// Nanoseconds to whole milliseconds, halves away from zero.
qint64 roundedMilliseconds(qint64 nanoseconds)
{
    // Example: 1,500,000 ns gives 2 ms and 1,499,999 ns gives 1 ms.
    return std::llround(double(nanoseconds) / 1e6);
}

QString durationLine(const char *name, qint64 ms)
{
    return QStringLiteral("  %1: %2 ms").arg(QLatin1String(name)).arg(ms);
}

} // namespace

std::shared_ptr<const TraceClock> TraceClock::system()
{
    // One shared instance, created on first call; initialization of a function-local static is
    // thread-safe in C++.
    static const auto clock = std::make_shared<const SystemTraceClock>();
    return clock;
}

TranslationTrace::TranslationTrace(std::shared_ptr<const TraceClock> clock)
    : m_clock(clock ? std::move(clock) : TraceClock::system())
{
}

TranslationTrace &TranslationTrace::shared()
{
    // The trace is never deleted, so references returned here stay valid through process shutdown.
    static TranslationTrace *trace = new TranslationTrace(); // lives for the whole process
    return *trace;
}

void TranslationTrace::start(const QMap<QString, QString> &meta)
{
    QMutexLocker locker(&m_lock);
    // One clock reading serves both the start time and the "start" event, so the timeline begins
    // at exactly 0.
    const qint64 now = m_clock->monotonicNanoseconds();
    m_startedAt = now;
    ++m_runNumber;
    // The whole timeline and all facts are replaced; from here on, any writer holding the previous
    // run number is cut off.
    m_events = {Event{QStringLiteral("start"), now, std::nullopt}};
    m_meta = meta;
}

void TranslationTrace::mark(const QString &label, const std::optional<QString> &detail)
{
    QMutexLocker locker(&m_lock);
    // Unlike markInRun, this appends to whatever run is current, with no run check.
    m_events.append(Event{label, m_clock->monotonicNanoseconds(), detail});
}

bool TranslationTrace::markInRun(quint64 run, const QString &label, const std::optional<QString> &detail)
{
    QMutexLocker locker(&m_lock);
    if (run != m_runNumber)
        return false;
    m_events.append(Event{label, m_clock->monotonicNanoseconds(), detail});
    return true;
}

bool TranslationTrace::setMetaInRun(quint64 run, const QString &key, const QString &value)
{
    QMutexLocker locker(&m_lock);
    if (run != m_runNumber)
        return false;
    m_meta.insert(key, value);
    return true;
}

quint64 TranslationTrace::runNumber() const
{
    QMutexLocker locker(&m_lock);
    return m_runNumber;
}

void TranslationTrace::setMeta(const QString &key, const QString &value)
{
    QMutexLocker locker(&m_lock);
    m_meta.insert(key, value);
}

QList<TraceEvent> TranslationTrace::events() const
{
    QMutexLocker locker(&m_lock);
    QList<TraceEvent> events;
    events.reserve(m_events.size());
    for (const Event &event : m_events)
        events.append({event.label, event.atNanoseconds, event.detail});
    return events;
}

QString TranslationTrace::report() const
{
    QList<Event> events;
    QMap<QString, QString> meta;
    {
        QMutexLocker locker(&m_lock);
        // The copies let the formatting below run without holding the lock.
        events = m_events;
        meta = m_meta;
    }
    // Only a trace that has never been started has no events, since start always leaves one.
    if (events.isEmpty())
        return QString::fromUtf8("Velarix · no timing data for the last translation");

    QStringList lines;
    lines << QString::fromUtf8("Velarix · translation timing");
    lines << QStringLiteral("generated: ")
            + m_clock->currentDateTimeUtc().toUTC().toString(Qt::ISODate);
    for (auto it = meta.cbegin(); it != meta.cend(); ++it)
        lines << it.key() + QStringLiteral(": ") + it.value();
    lines << QString();
    lines << QStringLiteral("timeline (ms from start):");

    // Offsets are measured from the first event, normally "start".
    const qint64 first = events.first().atNanoseconds;
    std::optional<qint64> begin;
    std::optional<qint64> end;
    for (const Event &event : events) {
        const qint64 offset = roundedMilliseconds(event.atNanoseconds - first);
        // The offset is right-aligned in 6 characters so the labels line up.
        QString line = QStringLiteral("  %1  %2").arg(offset, 6).arg(event.label);
        if (event.detail && !event.detail->isEmpty())
            line += QString::fromUtf8(" · ") + *event.detail;
        lines << line;

        // When several marks match, the latest one wins. An end can also come from a label such as
        // "API attempt 2 end".
        if (event.label.startsWith(QLatin1String("API begin")))
            begin = event.atNanoseconds;
        if (event.label.startsWith(QLatin1String("API end"))
            || (event.label.startsWith(QLatin1String("API attempt")) && event.label.contains(QLatin1String("end"))))
            end = event.atNanoseconds;
    }

    // Durations are worked out exactly (nanoseconds) and rounded only for showing.
    constexpr qint64 kOneMillisecond = 1'000'000;
    const qint64 total = events.last().atNanoseconds - first;
    qint64 before = total;
    qint64 api = 0;
    qint64 after = 0;
    // Without an "API begin" mark, all time counts as before the API. With a begin but no end, the
    // rest counts as API. Example: total 900 ms, begin at 200, end at 700 gives before 200, API
    // 500, after 200.
    if (begin) {
        before = *begin - first;
        if (end) {
            api = *end - *begin;
            // Clamped at zero so the after-API figure never shows negative.
            after = std::max<qint64>(0, total - before - api);
        } else {
            api = std::max<qint64>(0, total - before);
        }
    }

    lines << QString();
    lines << QStringLiteral("durations:");
    lines << durationLine("app before API", roundedMilliseconds(before));
    lines << durationLine("API / model", roundedMilliseconds(api));
    lines << durationLine("app after API", roundedMilliseconds(after));
    lines << durationLine("total", roundedMilliseconds(total));
    lines << QString();

    const qint64 app = before + after;
    // The app time is taken as at least 1 ms in the threshold. Example: with app 200 ms, an API
    // time of 600 ms means the provider, 500 ms means split, and 150 ms means the app.
    if (api >= 3 * std::max<qint64>(app, kOneMillisecond))
        lines << QStringLiteral("verdict: delay is in the AI provider / model request");
    else if (api < app)
        lines << QStringLiteral("verdict: delay is mostly in the app (capture / paste / waits)");
    else
        lines << QStringLiteral("verdict: time is split between the app and the AI request");
    return lines.join(QLatin1Char('\n'));
}

} // namespace velarix
