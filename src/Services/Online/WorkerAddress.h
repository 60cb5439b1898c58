#pragma once

#include "Models/WorkerBaseURL.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <utility>

namespace velarix {

using QueryItems = QList<std::pair<QString, QString>>;

// The address of one endpoint: the base address followed by the path as text, with the
// query items. Throws CloudflareKeyError::notConfigured for an empty base and invalidURL
// when the text forms no absolute URL or one the install token may not go to (only https,
// or plain http to a loopback host).
QUrl workerEndpointURL(const QString &baseURL, const QString &path, const QueryItems &query = {});

} // namespace velarix
