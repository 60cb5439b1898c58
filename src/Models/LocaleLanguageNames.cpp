/*
 * Bridges Qt locales and ICU's display-language lookup: maps a locale to an ICU id or a language
 * code, both falling back to "en" for the C and any-language locales, and asks ICU for a language
 * code's name written in a locale.
 */
#include "Models/LocaleLanguageNames.h"

#include <unicode/uloc.h>
#include <unicode/utypes.h>

namespace velarix {

namespace {

constexpr int32_t kNameCapacity = 256;

} // namespace

QString icuLocaleId(const QLocale &locale)
{
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return QStringLiteral("en");
    return locale.name();
}

QString localeLanguageCode(const QLocale &locale)
{
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return QStringLiteral("en");
    const QString code = QLocale::languageToCode(locale.language());
    return code.isEmpty() ? QStringLiteral("en") : code;
}

std::optional<QString> localeLanguageName(const QString &languageCode, const QLocale &locale)
{
    const QString code = languageCode.trimmed();
    if (code.isEmpty())
        return std::nullopt;
    const QByteArray codeId = code.toUtf8();
    const QByteArray displayId = icuLocaleId(locale).toUtf8();
    UChar buffer[kNameCapacity];
    UErrorCode status = U_ZERO_ERROR;
    // A name longer than the buffer makes ICU report an overflow error, which is treated like
    // having no name.
    const int32_t length =
        uloc_getDisplayLanguage(codeId.constData(), displayId.constData(), buffer, kNameCapacity, &status);
    if (U_FAILURE(status) || length <= 0)
        return std::nullopt;
    // Without a name for the code ICU answers with the code itself.
    const QString name = QString::fromUtf16(reinterpret_cast<const char16_t *>(buffer), length);
    if (name.compare(code, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return name;
}

QString upperCasedFirst(const QString &text)
{
    if (text.isEmpty())
        return text;
    // A leading surrogate pair is taken whole, so a character outside the basic plane is
    // upper-cased as one; the case rules are the system locale's.
    const qsizetype firstLength = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return QLocale::system().toUpper(text.left(firstLength)) + text.mid(firstLength);
}

} // namespace velarix
