#pragma once

namespace velarix {

// Makes SIGTERM and SIGINT end the application the orderly way (QCoreApplication::quit, so
// aboutToQuit observers such as the offline engines' server stop run). Installed once; needs
// a QCoreApplication.
void installQuitOnTerminationSignals();

} // namespace velarix
