/*
 * Holds the reason a glossary file could not be saved. It gives English text for what() and a
 * localized text built on each call to errorDescription.
 */
#include "Services/Glossary/GlossaryFileError.h"

#include "Models/Localization.h"

namespace velarix {

namespace {
constexpr const char *kFormat = "Could not save the glossary file: %@";
}

GlossaryFileError::GlossaryFileError(QString reason)
    : m_reason(std::move(reason))
{
    m_what = formatLocalized(QString::fromUtf8(kFormat), {m_reason}, QLocale::c()).toUtf8();
}

QString GlossaryFileError::errorDescription() const
{
    return localizedFormatFromDefaults(QString::fromUtf8(kFormat), {m_reason});
}

} // namespace velarix
