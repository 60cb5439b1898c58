/*
 * Builds a result window presenter and a manual window presenter on settings backed by fresh test
 * stores and an in-memory desktop. open() shows either one with the given text and returns its
 * panel once it is exposed.
 */
#pragma once

#include "Models/AppSettings.h"
#include "Views/ManualWindowPresenter.h"
#include "Views/ResultWindowPresenter.h"
#include "Views/WindowOrigins.h"
#include "platform/memory/MemoryDesktop.h"
#include "support/TestStores.h"
#include "support/StateWait.h"

#include <QPlainTextEdit>
#include <QTest>

namespace velarix::test {

// Both floating windows on fresh settings.
struct FloatingWindows {
    TestStores stores;
    AppSettings settings{*stores.defaults, *stores.secrets};
    MemoryDesktop desktop;
    // The result presenter hands its panel to this callback, which shows and activates it.
    ResultWindowPresenter result{settings, [](VelarixKeyablePanel *panel) {
                                     panel->show();
                                     panel->activateWindow();
                                 }};
    ManualWindowPresenter manual{settings, desktop, {}};

    // Opens the window of `kind` showing `text` and waits until it is on screen.
    VelarixKeyablePanel *open(WindowOriginKind kind, const QString &text = QStringLiteral("Hello"))
    {
        VelarixKeyablePanel *panel = nullptr;
        if (kind == WindowOriginKind::result) {
            result.showResultWindow(text, text);
            panel = result.panel();
        } else {
            manual.showManualWindow();
            manual.view()->sourceEditor()->setPlainText(text);
            panel = manual.panel();
        }
        // Returns nullptr when no panel exists or it is not exposed within kStateWaitMs, so
        // callers must check the result.
        if (!panel || !QTest::qWaitForWindowExposed(panel, velarix::test::kStateWaitMs))
            return nullptr;
        return panel;
    }
};

} // namespace velarix::test
