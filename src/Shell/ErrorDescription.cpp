/*
 * Turns a stored exception into user-facing text by rethrowing it and catching each known error
 * type in turn. It falls back first to the standard exception message, then to a generic
 * bad-response text.
 */
#include "Shell/ErrorDescription.h"

#include "Models/AppSupportDirectory.h"
#include "Services/Glossary/GlossaryError.h"
#include "Services/Offline/OfflineEngineError.h"
#include "Services/Online/CloudflareKeyError.h"
#include "Services/Translation/NetworkError.h"
#include "Services/Translation/TranslationError.h"

namespace velarix {

QString errorDescription(std::exception_ptr error)
{
    // An empty pointer means there was no failure, so it gives empty text rather than the
    // fallback.
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const TranslationError &e) {
        return e.errorDescription();
    } catch (const NetworkError &e) {
        return e.errorDescription();
    } catch (const JsonParseError &e) {
        return e.errorDescription();
    } catch (const CloudflareKeyError &e) {
        return e.errorDescription();
    } catch (const OfflineEngineError &e) {
        return e.errorDescription();
    } catch (const GlossaryError &e) {
        return e.errorDescription();
    } catch (const AppSupportDirectoryError &e) {
        return e.description();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    // Reached only when the thrown object is of no standard exception type; it gets the
    // bad-response wording.
    return TranslationError::badResponse().errorDescription();
}

} // namespace velarix
