/*
 * Resolves the base address of each provider host and appends a request path to it. The base is an
 * environment override named after the endpoint, or else the public default, with trailing slashes
 * cut. The environment is read on every call, so a changed variable applies to the next request
 * built.
 */
#include "Services/Translation/ProviderEndpoint.h"

#include <QtGlobal>

namespace velarix {

QString endpointEnvironmentName(ProviderEndpoint endpoint)
{
    switch (endpoint) {
    case ProviderEndpoint::openAI: return QStringLiteral("OPENAI");
    case ProviderEndpoint::deepSeek: return QStringLiteral("DEEPSEEK");
    case ProviderEndpoint::mistral: return QStringLiteral("MISTRAL");
    case ProviderEndpoint::xAI: return QStringLiteral("XAI");
    case ProviderEndpoint::gemini: return QStringLiteral("GEMINI");
    case ProviderEndpoint::anthropic: return QStringLiteral("ANTHROPIC");
    case ProviderEndpoint::deepLFree: return QStringLiteral("DEEPL_FREE");
    case ProviderEndpoint::deepLPro: return QStringLiteral("DEEPL_PRO");
    }
    // Reached only for a value outside the enum; the variable name would then be the bare
    // "VELARIX_ENDPOINT_" prefix.
    return {};
}

QString defaultEndpointBase(ProviderEndpoint endpoint)
{
    switch (endpoint) {
    case ProviderEndpoint::openAI: return QStringLiteral("https://api.openai.com");
    case ProviderEndpoint::deepSeek: return QStringLiteral("https://api.deepseek.com");
    case ProviderEndpoint::mistral: return QStringLiteral("https://api.mistral.ai");
    case ProviderEndpoint::xAI: return QStringLiteral("https://api.x.ai");
    case ProviderEndpoint::gemini: return QStringLiteral("https://generativelanguage.googleapis.com");
    case ProviderEndpoint::anthropic: return QStringLiteral("https://api.anthropic.com");
    case ProviderEndpoint::deepLFree: return QStringLiteral("https://api-free.deepl.com");
    case ProviderEndpoint::deepLPro: return QStringLiteral("https://api.deepl.com");
    }
    return {};
}

QString endpointBase(ProviderEndpoint endpoint)
{
    const QByteArray variable = "VELARIX_ENDPOINT_" + endpointEnvironmentName(endpoint).toLatin1();
    // A variable that is set but blank counts as unset. For example, VELARIX_ENDPOINT_GEMINI="  "
    // falls back to the Google host.
    QString base = qEnvironmentVariable(variable.constData()).trimmed();
    if (base.isEmpty())
        base = defaultEndpointBase(endpoint);
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QString endpointAddress(ProviderEndpoint endpoint, const QString &path)
{
    // Plain concatenation; neither the scheme nor the form of the result is checked here.
    return endpointBase(endpoint) + path;
}

} // namespace velarix
