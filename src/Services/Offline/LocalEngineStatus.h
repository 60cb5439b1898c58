/*
 * Holds an offline engine's install status as a kind, a message and a progress fraction, built
 * only through the named factories because the constructor is private. Only installing and failed
 * carry a message, and only installing carries a fraction; the other kinds hold empty text and 0.
 */
#pragma once

#include <QString>

namespace velarix {

// The install status of an offline engine.
class LocalEngineStatus final {
public:
    enum class Kind { installing, failed, notInstalled, ready };

    static LocalEngineStatus installing(QString message, double fraction)
    {
        return LocalEngineStatus(Kind::installing, std::move(message), fraction);
    }
    static LocalEngineStatus failed(QString text) { return LocalEngineStatus(Kind::failed, std::move(text), 0); }
    static LocalEngineStatus notInstalled() { return LocalEngineStatus(Kind::notInstalled, {}, 0); }
    static LocalEngineStatus ready() { return LocalEngineStatus(Kind::ready, {}, 0); }

    Kind kind() const { return m_kind; }
    bool isInstalling() const { return m_kind == Kind::installing; }
    bool isReady() const { return m_kind == Kind::ready; }
    // installing: the line shown; failed: the failure text; empty otherwise.
    const QString &message() const { return m_message; }
    // installing: the progress in 0...1; 0 otherwise.
    double fraction() const { return m_fraction; }

    bool operator==(const LocalEngineStatus &other) const
    {
        // The fraction is compared exactly, so two installing states that differ only in progress
        // are unequal, and each progress step reads as a change.
        return m_kind == other.m_kind && m_message == other.m_message && m_fraction == other.m_fraction;
    }

private:
    LocalEngineStatus(Kind kind, QString message, double fraction)
        : m_kind(kind), m_message(std::move(message)), m_fraction(fraction) {}

    Kind m_kind;
    QString m_message;
    double m_fraction;
};

} // namespace velarix
