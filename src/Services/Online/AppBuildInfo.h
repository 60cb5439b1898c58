#pragma once

#include <QString>

namespace velarix {

// The application's version and build number as the online service is told them.

// The version ("1.0.0"); "unknown" when the build names none.
QString appVersionString();
// The build number; empty when the build names none.
QString appBuildString();

// An opaque text that identifies this machine and stays the same across launches and
// re-registrations: a one-way hash of the machine id, never the id itself.
QString deviceFingerprint();

} // namespace velarix
