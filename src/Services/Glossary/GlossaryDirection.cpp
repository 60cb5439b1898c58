/*
 * Builds a direction's id by joining the base codes of its two languages with "-".
 */
#include "Services/Glossary/GlossaryDirection.h"

namespace velarix {

QString GlossaryDirection::id() const
{
    return glossaryBaseCode(from.code) + QLatin1Char('-') + glossaryBaseCode(to.code);
}

} // namespace velarix
