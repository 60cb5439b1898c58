#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <utility>

namespace velarix {

// The worker's built-in base address (build option VELARIX_DEFAULT_WORKER_URL); empty
// when the build names none, and the online service is then not configured until the
// setting "vx.cloudflareWorkerURL" points at a worker.
QString builtInWorkerBaseURL();

// The base address for a worker setting: trimmed of white space and line breaks, then of
// "/" at both ends; blank gives the built-in address (without a trailing "/").
QString normalizedWorkerBaseURL(const QString &setting, const QString &builtIn = builtInWorkerBaseURL());

using QueryItems = QList<std::pair<QString, QString>>;

// The address of one endpoint: the base address followed by the path as text, with the
// query items. Throws CloudflareKeyError::notConfigured for an empty base and invalidURL
// when the text forms no absolute URL or one the install token may not go to (only https,
// or plain http to a loopback host).
QUrl workerEndpointURL(const QString &baseURL, const QString &path, const QueryItems &query = {});

} // namespace velarix
