#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace velarix {

// The typed failures of a translation. Every case has a user text in the interface language
// read straight from the user-defaults store, so a description can be built on any thread.
class TranslationError final : public std::exception {
public:
    enum class Kind {
        http,
        offlineUnsupportedLanguage,
        missingAPIKey,
        keychainLocked,
        keychainMissing,
        invalidAPIKey,
        emptyText,
        noKeyForCopy,
        invalidURL,
        badResponse,
        accessibilityDenied,
        pasteFailed,
        offlineEngineMissing,
        offlineEngineBusy,
    };

    // `body` is shown as it is: validateHTTP has already cut it for showing.
    static TranslationError http(qint64 status, QString body);
    static TranslationError offlineUnsupportedLanguage(QString message);
    static TranslationError missingAPIKey() { return TranslationError(Kind::missingAPIKey); }
    // The keychain was locked or did not answer, so the key is not known.
    static TranslationError keychainLocked() { return TranslationError(Kind::keychainLocked); }
    // No keychain service runs, so the key cannot be read (nor stored) at all.
    static TranslationError keychainMissing() { return TranslationError(Kind::keychainMissing); }
    // The key holds a control character, so it can never go into a request.
    static TranslationError invalidAPIKey() { return TranslationError(Kind::invalidAPIKey); }
    static TranslationError emptyText() { return TranslationError(Kind::emptyText); }
    // The keyboard's layout has no key for the copy keystroke (no layout with Latin letters),
    // so the selection cannot be copied.
    static TranslationError noKeyForCopy() { return TranslationError(Kind::noKeyForCopy); }
    static TranslationError invalidURL() { return TranslationError(Kind::invalidURL); }
    static TranslationError badResponse() { return TranslationError(Kind::badResponse); }
    static TranslationError accessibilityDenied() { return TranslationError(Kind::accessibilityDenied); }
    static TranslationError pasteFailed() { return TranslationError(Kind::pasteFailed); }
    static TranslationError offlineEngineMissing() { return TranslationError(Kind::offlineEngineMissing); }
    static TranslationError offlineEngineBusy() { return TranslationError(Kind::offlineEngineBusy); }

    Kind kind() const { return m_kind; }
    // http: the status and the (cut) body.
    qint64 status() const { return m_status; }
    const QString &body() const { return m_text; }
    // offlineUnsupportedLanguage: the message.
    const QString &message() const { return m_text; }

    // The user text in the interface language stored under "vx.appLanguage"; never empty.
    QString errorDescription() const;
    // English text for logs.
    const char *what() const noexcept override { return m_what.constData(); }

    bool operator==(const TranslationError &other) const
    {
        return m_kind == other.m_kind && m_status == other.m_status && m_text == other.m_text;
    }

    // The English texts (the string-table keys) of the cases without payload.
    static QString englishText(Kind kind);

private:
    explicit TranslationError(Kind kind);

    bool hasMessage() const;

    Kind m_kind;
    qint64 m_status = 0;
    QString m_text;
    QByteArray m_what;
};

} // namespace velarix
