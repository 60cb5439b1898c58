/*
 * Builds the glossary's failure texts from one English format per kind, with the detail as its
 * only argument. The English form is made once, in the C locale, for what(). errorDescription
 * looks the format up again in the stored interface language each time it is called.
 */
#include "Services/Glossary/GlossaryError.h"

#include "Models/Localization.h"

namespace velarix {

namespace {

const char *englishFormat(GlossaryError::Kind kind)
{
    switch (kind) {
    case GlossaryError::Kind::noData:
        return "No glossary data is published for %@.";
    case GlossaryError::Kind::preparationFailed:
        return "Could not prepare the glossary: %@";
    case GlossaryError::Kind::downloadStalled:
        return "The dictionary download stalled: no data arrived for too long. Check your network connection "
               "and click Retry.";
    case GlossaryError::Kind::downloadTooLarge:
        return "The dictionary download was stopped: the server's answer is far larger than any dictionary. Click "
               "Retry to try again.";
    }
    // Only a value outside the enumerators lands here, and it gives an empty text.
    return "";
}

} // namespace

GlossaryError::GlossaryError(Kind kind, QString detail)
    : m_kind(kind)
    , m_detail(std::move(detail))
{
    // Formatted without any lookup, so what() always returns the English text for logs.
    m_what = formatLocalized(QString::fromUtf8(englishFormat(m_kind)), {m_detail}, QLocale::c()).toUtf8();
}

QString GlossaryError::errorDescription() const
{
    return localizedFormatFromDefaults(QString::fromUtf8(englishFormat(m_kind)), {m_detail});
}

} // namespace velarix
