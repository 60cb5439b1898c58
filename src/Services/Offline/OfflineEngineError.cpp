/*
 * Builds engine errors and classifies any captured exception by rethrowing it and catching the
 * known types in order.
 */
#include "Services/Offline/OfflineEngineError.h"

#include "Models/AppSupportDirectory.h"
#include "Services/Translation/NetworkError.h"
#include "Services/Translation/TranslationError.h"

namespace velarix {

OfflineEngineError::OfflineEngineError(QString domain, int code, QString description)
    : m_domain(std::move(domain))
    , m_code(code)
    , m_description(std::move(description))
{
    // Produces text such as "Qwen 22: <description>". It is stored as UTF-8, so the pointer
    // returned by what() stays valid as long as the error.
    m_what = QStringLiteral("%1 %2: %3").arg(m_domain).arg(m_code).arg(m_description).toUtf8();
}

QString offlineErrorDescription(const std::exception_ptr &error)
{
    // A null pointer gives an empty text and is never rethrown.
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const OfflineEngineError &e) {
        return e.errorDescription();
    } catch (const AppSupportDirectoryError &e) {
        return e.description();
    } catch (const NetworkError &e) {
        return e.errorDescription();
    } catch (const TranslationError &e) {
        return e.errorDescription();
    } catch (const JsonParseError &e) {
        return e.errorDescription();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

bool isCancellationError(const std::exception_ptr &error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const OfflineOperationCancelled &) {
        return true;
    } catch (const NetworkError &e) {
        // Only a network error of the cancelled kind counts; every other network error is a
        // failure.
        return e.kind() == NetworkError::Kind::cancelled;
    } catch (...) {
        return false;
    }
}

} // namespace velarix
