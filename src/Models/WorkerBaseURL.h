#pragma once

#include <QString>

namespace velarix {

// The online service's built-in base address (build option VELARIX_DEFAULT_WORKER_URL);
// empty when the build names none, and the online service is then not configured until the
// setting "vx.cloudflareWorkerURL" points at a worker.
QString builtInWorkerBaseURL();

// The base address for a worker setting: trimmed of white space and line breaks, then of
// "/" at both ends; blank gives the built-in address (without a trailing "/").
QString normalizedWorkerBaseURL(const QString &setting, const QString &builtIn = builtInWorkerBaseURL());

} // namespace velarix
