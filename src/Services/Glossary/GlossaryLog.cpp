/*
 * Defines the lcGlossary logging category that the header declares.
 */
#include "Services/Glossary/GlossaryLog.h"

namespace velarix {

Q_LOGGING_CATEGORY(lcGlossary, "app.quorbel.velarix.glossary")

} // namespace velarix
