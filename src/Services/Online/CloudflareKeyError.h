#pragma once

#include <QByteArray>
#include <QString>
#include <exception>
#include <optional>

namespace velarix {

// The typed failures of the online-service client. Every case has a user text in the
// interface language read from the user-defaults store, so it can be built on any thread.
class CloudflareKeyError final : public std::exception {
public:
    enum class Kind {
        installBanned,
        rateLimited,
        http,
        notConfigured,
        invalidURL,
        unauthorized,
        badResponse,
        missingCachedConfig,
        emptyTranslation,
        // The install token could not be kept in the keychain (none available, locked or
        // refusing the write). Raised instead of registering anew on every request.
        keychainUnavailable,
    };

    static CloudflareKeyError installBanned(std::optional<QString> reason);
    static CloudflareKeyError rateLimited(qint64 retryAfterSeconds);
    static CloudflareKeyError http(qint64 status, QString body);
    static CloudflareKeyError notConfigured() { return CloudflareKeyError(Kind::notConfigured); }
    static CloudflareKeyError invalidURL() { return CloudflareKeyError(Kind::invalidURL); }
    static CloudflareKeyError unauthorized() { return CloudflareKeyError(Kind::unauthorized); }
    static CloudflareKeyError badResponse() { return CloudflareKeyError(Kind::badResponse); }
    static CloudflareKeyError missingCachedConfig() { return CloudflareKeyError(Kind::missingCachedConfig); }
    static CloudflareKeyError emptyTranslation() { return CloudflareKeyError(Kind::emptyTranslation); }
    static CloudflareKeyError keychainUnavailable() { return CloudflareKeyError(Kind::keychainUnavailable); }

    Kind kind() const { return m_kind; }
    // installBanned: the worker's reason, when it sent a string (possibly empty).
    const std::optional<QString> &reason() const { return m_reason; }
    // rateLimited: the wait as the worker gave it (not clamped; may be 0 or negative).
    qint64 retryAfterSeconds() const { return m_number; }
    // http: the status and the body already cut for showing.
    qint64 status() const { return m_number; }
    const QString &body() const { return m_body; }

    // The user text in the interface language.
    QString errorDescription() const;
    // English text for logs.
    const char *what() const noexcept override { return m_what.constData(); }

    bool operator==(const CloudflareKeyError &other) const;

private:
    explicit CloudflareKeyError(Kind kind);
    void describeForLogs();

    Kind m_kind;
    std::optional<QString> m_reason;
    qint64 m_number = 0;
    QString m_body;
    QByteArray m_what;
};

// "Too many requests. Try again in …" in seconds, minutes or hours (whole units, rounded
// down); `seconds` is taken as at least 1.
QString rateLimitMessage(qint64 seconds);

} // namespace velarix
