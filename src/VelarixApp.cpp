#include "VelarixApp.h"

#include "Models/Localization.h"
#include "Shell/AppDelegate.h"
#include "platform/PlatformServices.h"

namespace velarix {

VelarixApp::VelarixApp() = default;
VelarixApp::~VelarixApp() = default;

void VelarixApp::start()
{
    PlatformServices platform =
        PlatformServices::create([](const QString &english) { return localizedFormat(english); });
    m_delegate = std::make_unique<AppDelegate>(std::move(platform));
    m_delegate->applicationDidFinishLaunching();
}

} // namespace velarix
