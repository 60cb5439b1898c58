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

    // The same, written only while `run` is the current run (a writer whose run another has
    // replaced since writes nothing); true when written.
    bool markInRun(quint64 run, const QString &label, const std::optional<QString> &detail = std::nullopt);
    bool setMetaInRun(quint64 run, const QString &key, const QString &value);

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

// One run of a trace as a writer holds it: its marks and facts go in only while that run is
// still the trace's current one. An empty hold writes nothing.
class TraceRun final {
public:
    TraceRun() = default;
    // The run `trace` is in now.
    TraceRun(TranslationTrace &trace) : m_trace(&trace), m_run(trace.runNumber()) {} // NOLINT: implicit on purpose
    TraceRun(TranslationTrace &trace, quint64 run) : m_trace(&trace), m_run(run) {}

    bool isEmpty() const { return !m_trace; }
    void mark(const QString &label, const std::optional<QString> &detail = std::nullopt) const
    {
        if (m_trace)
            m_trace->markInRun(m_run, label, detail);
    }
    void setMeta(const QString &key, const QString &value) const
    {
        if (m_trace)
            m_trace->setMetaInRun(m_run, key, value);
    }

private:
    TranslationTrace *m_trace = nullptr;
    quint64 m_run = 0;
};

} // namespace velarix
