/*
 * Makes a throwaway self-signed EC certificate and key by running the openssl tool into a
 * temporary folder and reading the PEM files back, giving nothing, with a warning, at any failing
 * step. The trust guard swaps the process-wide default TLS configuration for a copy that adds the
 * certificate as a CA, then puts the saved one back when it goes.
 */
#include "support/TestCertificate.h"
#include "support/StateWait.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtDebug>

namespace velarix::test {

namespace {

// An unreadable file gives an empty array, which makes the certificate or key null and so fails
// the check after it.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

std::optional<TestCertificate> makeTestCertificate()
{
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty()) {
        qWarning() << "the openssl tool is not installed";
        return std::nullopt;
    }
    // The folder and both PEM files are removed when it leaves scope, so both files are read
    // before the return.
    QTemporaryDir dir;
    const QString keyFile = dir.filePath(QStringLiteral("key.pem"));
    const QString certificateFile = dir.filePath(QStringLiteral("certificate.pem"));
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                            QStringLiteral("ec"), QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                            QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                            QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                            QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"), keyFile,
                            QStringLiteral("-out"), certificateFile});
    // kStateWaitMs becomes stateWaitMs() here; merged channels put openssl's error text into the
    // warning.
    if (!process.waitForFinished(velarix::test::kStateWaitMs) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning() << "openssl could not make a certificate:" << process.readAll();
        return std::nullopt;
    }
    TestCertificate made{QSslCertificate(readAll(certificateFile), QSsl::Pem),
                         QSslKey(readAll(keyFile), QSsl::Ec, QSsl::Pem)};
    if (made.certificate.isNull() || made.key.isNull()) {
        qWarning() << "the certificate made by openssl does not read";
        return std::nullopt;
    }
    return made;
}

TrustedCertificate::TrustedCertificate(const QSslCertificate &certificate)
    : m_previous(QSslConfiguration::defaultConfiguration())
{
    // Adds to a copy of the saved configuration, so the CA certificates already trusted stay
    // trusted.
    QSslConfiguration trusting = m_previous;
    trusting.addCaCertificate(certificate);
    QSslConfiguration::setDefaultConfiguration(trusting);
}

TrustedCertificate::~TrustedCertificate()
{
    // Sets back exactly the configuration saved at construction.
    QSslConfiguration::setDefaultConfiguration(m_previous);
}

} // namespace velarix::test
