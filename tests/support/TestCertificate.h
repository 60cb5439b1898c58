#pragma once

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>

#include <optional>

namespace velarix::test {

// A self-signed certificate for 127.0.0.1 and its private key, for an HTTPS fake.
struct TestCertificate {
    QSslCertificate certificate;
    QSslKey key;
};

// Makes one with the openssl tool (a Debian package of scripts/deps.sh); none, with a
// warning, when the tool is missing or fails.
std::optional<TestCertificate> makeTestCertificate();

// While it lives, every new TLS connection of the process trusts the certificate.
class TrustedCertificate final {
public:
    explicit TrustedCertificate(const QSslCertificate &certificate);
    ~TrustedCertificate();
    TrustedCertificate(const TrustedCertificate &) = delete;
    TrustedCertificate &operator=(const TrustedCertificate &) = delete;

private:
    QSslConfiguration m_previous;
};

} // namespace velarix::test
