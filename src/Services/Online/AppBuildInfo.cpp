#include "Services/Online/AppBuildInfo.h"

#include <QCryptographicHash>
#include <QSysInfo>

#ifndef VELARIX_VERSION
#define VELARIX_VERSION ""
#endif
#ifndef VELARIX_BUILD_NUMBER
#define VELARIX_BUILD_NUMBER ""
#endif

namespace velarix {

namespace {

// Salts the machine id so that the fingerprint cannot be matched with what other programs
// derive from the same id.
constexpr const char *kFingerprintSalt = "app.quorbel.velarix/device-fingerprint/v1:";

} // namespace

QString appVersionString()
{
    const QString version = QString::fromUtf8(VELARIX_VERSION).trimmed();
    return version.isEmpty() ? QStringLiteral("unknown") : version;
}

QString appBuildString()
{
    return QString::fromUtf8(VELARIX_BUILD_NUMBER).trimmed();
}

QString deviceFingerprint()
{
    QByteArray machine = QSysInfo::machineUniqueId();
    if (machine.isEmpty())
        machine = QSysInfo::machineHostName().toUtf8(); // no machine id: the host name is what stays
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayView(kFingerprintSalt));
    hash.addData(machine);
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace velarix
