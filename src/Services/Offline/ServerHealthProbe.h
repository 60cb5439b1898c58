#pragma once

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <optional>

namespace velarix {

// GET http://127.0.0.1:<port>/health with the key as a bearer token: true for a status from
// 200 to 299; any other status, a time-out or a refused connection gives false. Never throws.
QCoro::Task<bool> isServerHealthy(int port, std::optional<QString> apiKey, std::chrono::milliseconds timeout);

} // namespace velarix
