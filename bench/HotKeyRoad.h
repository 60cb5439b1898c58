#pragma once

#include "Models/AppSettings.h"

#include <QEventLoop>
#include <QList>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <functional>

namespace velarix::bench {

// The settings the hot-key road is timed with: ChatGPT (its endpoint set apart), one English →
// German pair on ⌃⌥T that replaces the selection, no double press, the onboarding seen.
inline LanguagePair setUpHotKeyRoad(AppSettings &settings)
{
    settings.setProvider(AIProvider::chatGPT);
    settings.setApiKey(QStringLiteral("sk-bench-key"));
    LanguagePair pair;
    pair.id = QUuid::createUuid();
    pair.source = QStringLiteral("English (US)");
    pair.target = QStringLiteral("German");
    pair.hotKey = KeyChord { 17, KeyChord::control | KeyChord::option }; // ⌃⌥T
    settings.setPairs({ pair });
    settings.setAutoReplace(true);
    settings.setDoubleHotKeyWindow(false);
    settings.setHasSeenOnboarding(true);
    return pair;
}

// Runs the event loop as the application does (blocking in the dispatcher, woken by what
// arrives) until `condition` holds, looking every `pollMs`, at most `timeoutMs`. Sleeping
// between rounds of processEvents() instead would add up to a sleep's length to every step.
inline bool runUntil(const std::function<bool()> &condition, int timeoutMs, int pollMs = 2)
{
    if (condition())
        return true;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    check.start(pollMs);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return condition();
}

inline double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace velarix::bench
