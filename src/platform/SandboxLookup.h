#pragma once

#include <QString>
#include <QtGlobal>

namespace velarix {

// Which sandbox instance a process runs in. A Flatpak sandbox leaves a note at /.flatpak-info
// in the root folder of its processes; the instance id in it ([Instance] instance-id) names
// one run of the sandbox, shared by the program and the bus proxies started for it.
class SandboxLookup final {
public:
    // `processes` is the folder of the processes' own folders (/proc; another in tests).
    explicit SandboxLookup(QString processes = QStringLiteral("/proc"));

    // The instance id of the sandbox `process` runs in; empty when it runs in none, or the
    // note cannot be read, is not a plain file or is larger than any real one.
    QString instanceOf(qint64 process) const;

private:
    QString m_processes;
};

} // namespace velarix
