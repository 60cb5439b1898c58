/*
 * Builds the translation failures and their texts. Each error fixes an English log text in m_what
 * when made, mostly taken from englishText. errorDescription localizes on request, looking up the
 * English string in the interface language read from the defaults store. The http and
 * offlineUnsupportedLanguage cases carry their payload in m_text and build their texts from it.
 * Every other kind is a fixed sentence.
 */
#include "Services/Translation/TranslationError.h"

#include "Models/Localization.h"

namespace velarix {

TranslationError::TranslationError(Kind kind)
    : m_kind(kind)
{
    m_what = englishText(kind).toUtf8();
}

TranslationError TranslationError::http(qint64 status, QString body)
{
    TranslationError error(Kind::http);
    error.m_status = status;
    error.m_text = std::move(body);
    // An http error whose body is blank or whitespace logs only the status, e.g. "API error 429".
    // Otherwise it logs "API error 429: " followed by the body.
    error.m_what = error.hasMessage() ? QStringLiteral("API error %1: %2").arg(status).arg(error.m_text).toUtf8()
                                      : QStringLiteral("API error %1").arg(status).toUtf8();
    return error;
}

TranslationError TranslationError::offlineUnsupportedLanguage(QString message)
{
    TranslationError error(Kind::offlineUnsupportedLanguage);
    error.m_text = std::move(message);
    // The message given is the entire log text and user text; englishText holds none for this
    // kind.
    error.m_what = error.m_text.toUtf8();
    return error;
}

bool TranslationError::hasMessage() const
{
    // A body of only whitespace counts as no message, for both the log text and the description.
    return !m_text.trimmed().isEmpty();
}

QString TranslationError::englishText(Kind kind)
{
    switch (kind) {
    case Kind::http:
        // These placeholders are filled by localizedFormatFromDefaults with the status and then
        // the body.
        return QStringLiteral("API error %lld: %@");
    case Kind::offlineUnsupportedLanguage:
        // Empty, since this kind's text is the message supplied when it is made, so there is no
        // table key.
        return {};
    case Kind::missingAPIKey:
        return QStringLiteral("API key is not set. Open Settings and add your key.");
    case Kind::keychainLocked:
        return QStringLiteral("The keychain is locked, so the API key cannot be read; unlock it and try again.");
    case Kind::keychainMissing:
        return QStringLiteral("No keychain service is running, so the API key cannot be read.");
    case Kind::invalidAPIKey:
        return QStringLiteral("The API key contains characters that cannot be sent, such as a line break or a "
                              "tab. Open Settings and enter your key again.");
    case Kind::emptyText:
        return QStringLiteral("No text selected.");
    case Kind::noKeyForCopy:
        return QStringLiteral("The keyboard layout has no key for the copy keystroke. Add a layout with Latin "
                              "letters, such as English (US), and try again.");
    case Kind::invalidURL:
        return QStringLiteral("Invalid API URL.");
    case Kind::badResponse:
        return QStringLiteral("Unexpected response from the AI provider.");
    case Kind::accessibilityDenied:
        return QString::fromUtf8("Accessibility permission is required to replace text. Velarix needs an X11 "
                                 "session that allows synthetic keyboard input (XTEST); see Velarix Settings → "
                                 "Accessibility.");
    case Kind::pasteFailed:
        return QStringLiteral("Could not paste the translated text.");
    case Kind::offlineEngineMissing:
        return QString::fromUtf8("The selected offline engine is not installed. Open Settings → Translation → "
                                 "AI Provider and click Install Offline Engine.");
    case Kind::offlineEngineBusy:
        return QStringLiteral("Offline engine stopped. Try translating again.");
    }
    // Reached only for a value outside the enum.
    return {};
}

QString TranslationError::errorDescription() const
{
    switch (m_kind) {
    case Kind::http:
        // A reply without a readable body reads "API error 404", not "API error 404: ".
        if (!hasMessage())
            return localizedFormatFromDefaults(QStringLiteral("API error %lld"), {m_status});
        return localizedFormatFromDefaults(englishText(Kind::http), {m_status, m_text});
    case Kind::offlineUnsupportedLanguage:
        // The message is shown exactly as given, without a string-table lookup.
        return m_text;
    default:
        return localizedText(interfaceLanguageFromDefaults(), englishText(m_kind));
    }
}

} // namespace velarix
