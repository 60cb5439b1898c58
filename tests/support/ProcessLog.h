#pragma once

#include <QByteArray>
#include <QObject>

class QProcess;

namespace velarix::test {

// What a child process writes to its standard error, kept for the test to wait on and
// passed on to the test's own standard error so that a failure's output stays readable.
// Its standard output stays forwarded. Attach before the process starts; declare it after
// the process, so that it goes first.
class ProcessLog final : public QObject {
public:
    explicit ProcessLog(QProcess &process);

    bool contains(const QByteArray &text) const { return m_text.contains(text); }

private:
    QByteArray m_text;
};

} // namespace velarix::test
