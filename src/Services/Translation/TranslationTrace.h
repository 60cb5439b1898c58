#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <memory>
#include <optional>

namespace velarix {

// The clocks the trace reads: a monotonic one for the timeline and durations (a wall clock
// set back or forward during a run does not bend the figures) and the wall clock for the
// report's "generated:" line.
class TraceClock {
public:
    virtual ~TraceClock() = default;
    virtual qint64 monotonicNanoseconds() const = 0;
    virtual QDateTime currentDateTimeUtc() const = 0;

    static std::shared_ptr<const TraceClock> system();
};

// One mark of the timeline: its label, when it was made (monotonic clock) and its detail.
struct TraceEvent final {
    QString label;
    qint64 atNanoseconds = 0;
    std::optional<QString> detail;
};

// The process-wide timing log of the most recent translation and its diagnostics report.
// Every operation may be called from any thread.
class TranslationTrace final {
public:
    explicit TranslationTrace(std::shared_ptr<const TraceClock> clock = TraceClock::system());

    static TranslationTrace &shared();

    // Begins a new run: the events become the single event "start", the facts `meta`.
    void start(const QMap<QString, QString> &meta);
    void mark(const QString &label, const std::optional<QString> &detail = std::nullopt);
    void setMeta(const QString &key, const QString &value);
    // How many runs have started; a writer that started one can tell whether the trace is
    // still its own.
    quint64 runNumber() const;

    // The marks of the current run, in order, at full precision.
    QList<TraceEvent> events() const;

    // The plain-text report of the current run (lines joined by "\n", none at the end).
    QString report() const;

private:
    struct Event {
        QString label;
        qint64 atNanoseconds;
        std::optional<QString> detail;
    };

    std::shared_ptr<const TraceClock> m_clock;
    mutable QMutex m_lock;
    qint64 m_startedAt = 0;
    quint64 m_runNumber = 0;
    QList<Event> m_events;
    QMap<QString, QString> m_meta;
};

} // namespace velarix
