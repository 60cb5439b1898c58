#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace velarix {

// The names a running process goes by: its own (as the kernel keeps it, at most 15
// characters: the file it was started as, or a name it gave itself) and the file name of the
// executable it runs (a program started through a link of another name runs its target).
class ProcessNames final {
public:
    // `processes` is the folder of the processes' own folders (/proc; another in tests).
    explicit ProcessNames(QString processes = QStringLiteral("/proc"));

    // The process's own name, then its executable's file name where it differs; those that
    // cannot be read are left out (empty: no such process).
    QStringList of(qint64 process) const;

private:
    QString m_processes;
};

} // namespace velarix
