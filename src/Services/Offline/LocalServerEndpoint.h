#pragma once

#include <QString>
#include <QUrl>

namespace velarix {

// Where the running local server of an offline engine answers, and the key of this launch
// (sent as "Authorization: Bearer <apiKey>").
struct LocalServerEndpoint final {
    QUrl baseUrl; // "http://127.0.0.1:<port>", no trailing slash
    QString apiKey;
    int port = 0;
};

} // namespace velarix
