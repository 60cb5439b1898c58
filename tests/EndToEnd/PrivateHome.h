#pragma once

#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <optional>

namespace velarix::test {

// A home of its own for the real executable: empty config, data, cache and runtime folders in
// `home`, and the system environment pointed at them. Empty when a folder cannot be made.
std::optional<QProcessEnvironment> privateHomeEnvironment(const QTemporaryDir &home);

} // namespace velarix::test
