// Tab and Shift+Tab in every window: both walk the same controls, one the reverse of the other,
// every control that takes the keyboard is reached, and the order is the order in which the
// window is read (top to bottom, left to right, a group before the group beside it).

#include "ViewsFixture.h"
#include "Services/Translation/TranslationError.h"
#include "Services/Translation/TranslationRequest.h"
#include "Views/ManualTranslationView.h"
#include "Views/MenuBarView.h"
#include "Views/OnboardingModel.h"
#include "Views/OnboardingView.h"
#include "Views/Settings/SettingsView.h"
#include "Views/VelarixStyles.h"
#include "Views/WindowHost.h"
#include "support/StateWait.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

using namespace velarix;
using namespace velarix::test;

namespace {

// Far more steps than any window has controls: a walk that has not come round by then is lost.
constexpr int kMaxSteps = 200;

QCoro::Task<QList<RemoteModel>> noModelList(AIProvider, QString)
{
    throw TranslationError::http(401, QStringLiteral("invalid key"));
    co_return {};
}

// The provider's model list, which accepts any key.
QCoro::Task<QList<RemoteModel>> acceptingModelList(AIProvider, QString)
{
    co_return QList<RemoteModel>{{QStringLiteral("gpt-4.1"), QStringLiteral("GPT-4.1")}};
}

QString describe(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("(none)");
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(const_cast<QWidget *>(widget));
    QString name = accessible ? accessible->text(QAccessible::Name) : QString();
    if (name.isEmpty())
        name = widget->objectName();
    return QStringLiteral("%1 \"%2\"").arg(QLatin1String(widget->metaObject()->className()), name);
}

QString describe(const QList<QWidget *> &widgets)
{
    QStringList names;
    for (const QWidget *widget : widgets)
        names << describe(widget);
    return names.join(QStringLiteral(" → "));
}

// The controls of `window` that the keyboard can reach with Tab: shown, enabled, taking Tab
// focus themselves (a control with a focus proxy is reached as its proxy).
QList<QWidget *> tabStops(QWidget *window)
{
    QList<QWidget *> stops;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->window() != window || widget->focusProxy() || !widget->isVisibleTo(window)
            || !widget->isEnabled() || !(widget->focusPolicy() & Qt::TabFocus))
            continue;
        stops << widget;
    }
    return stops;
}

// Reading order of two controls: below their nearest common container, the parts that hold
// them are compared. A part wholly above the other comes first; parts side by side are read
// left to right; a container comes before what it holds.
bool readBefore(QWidget *a, QWidget *b)
{
    if (a == b)
        return false;
    if (a->isAncestorOf(b))
        return true;
    if (b->isAncestorOf(a))
        return false;
    QWidget *common = a->parentWidget();
    while (common && !common->isAncestorOf(b))
        common = common->parentWidget();
    const auto partOf = [common](QWidget *widget) {
        while (widget->parentWidget() != common)
            widget = widget->parentWidget();
        return widget;
    };
    const QRect first = partOf(a)->geometry();
    const QRect second = partOf(b)->geometry();
    // A pixel of overlap (a frame) does not put two rows beside each other.
    constexpr int kSlack = 2;
    if (first.bottom() - kSlack < second.top())
        return true;
    if (second.bottom() - kSlack < first.top())
        return false;
    return first.center().x() < second.center().x();
}

struct Walk {
    QList<QWidget *> cycle; // the controls visited, from the first of the cycle
    QString failure;
};

// Presses `key` on the window again and again, as the keyboard does, and records where the focus
// goes, until it comes back to a control it has visited.
Walk walk(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    Walk result;
    QList<QWidget *> visited;
    for (int step = 0; step < kMaxSteps; ++step) {
        QTest::keyClick(window->windowHandle(), key, modifiers);
        QWidget *focused = QApplication::focusWidget();
        if (!focused || focused->window() != window) {
            result.failure = QStringLiteral("the focus left the window after %1").arg(describe(visited));
            return result;
        }
        // The focused control is on screen, scrolled into view where it sits in a scroll area.
        if (focused->visibleRegion().isEmpty()) {
            result.failure = QStringLiteral("%1 took the focus out of sight").arg(describe(focused));
            return result;
        }
        if (const qsizetype seen = visited.indexOf(focused); seen >= 0) {
            result.cycle = visited.mid(seen);
            return result;
        }
        visited << focused;
    }
    result.failure = QStringLiteral("no cycle after %1 presses: %2").arg(kMaxSteps).arg(describe(visited));
    return result;
}

// The same cycle, starting at `first`.
QList<QWidget *> rotatedTo(const QList<QWidget *> &cycle, QWidget *first)
{
    const qsizetype start = cycle.indexOf(first);
    if (start < 0)
        return cycle;
    return cycle.mid(start) + cycle.mid(0, start);
}

// The pairs that the cycle, read from `first`, visits against the reading order.
QStringList outOfOrder(const QList<QWidget *> &cycle, QWidget *first)
{
    const QList<QWidget *> order = rotatedTo(cycle, first);
    QStringList wrong;
    for (qsizetype i = 0; i < order.size(); ++i)
        for (qsizetype j = i + 1; j < order.size(); ++j)
            if (readBefore(order.at(j), order.at(i)))
                wrong << QStringLiteral("%1 before %2").arg(describe(order.at(i)), describe(order.at(j)));
    return wrong;
}

// Where the cycle goes against the reading order, from the start that does so least.
QStringList readingOrderFaults(const QList<QWidget *> &cycle)
{
    QStringList fewest;
    for (qsizetype i = 0; i < cycle.size(); ++i) {
        const QStringList wrong = outOfOrder(cycle, cycle.at(i));
        if (i == 0 || wrong.size() < fewest.size())
            fewest = wrong;
        if (fewest.isEmpty())
            break;
    }
    return fewest;
}

enum class Scene {
    translationWindow,
    translationWindowTranslated,
    resultWindow,
    onboardingFirst,
    onboardingLast,
    tray,
    settingsCategory,
    pairAdded,
    promptSheet,
    apiKeySheet,
    licencesSheet,
};

} // namespace

class FocusOrderTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tabWalksEveryControlBothWaysInReadingOrder_data();
    void tabWalksEveryControlBothWaysInReadingOrder();
    void aFocusedTextBoxIsMarked_data();
    void aFocusedTextBoxIsMarked();
};

void FocusOrderTest::tabWalksEveryControlBothWaysInReadingOrder_data()
{
    QTest::addColumn<Scene>("scene");
    QTest::addColumn<SettingsCategory>("category");
    const auto row = [](const char *name, Scene scene, SettingsCategory category = SettingsCategory::translation) {
        QTest::newRow(name) << scene << category;
    };
    row("Translation Window", Scene::translationWindow);
    row("Translation Window, translated", Scene::translationWindowTranslated);
    row("result window", Scene::resultWindow);
    row("onboarding, first slide", Scene::onboardingFirst);
    row("onboarding, last slide", Scene::onboardingLast);
    row("tray panel", Scene::tray);
    for (SettingsCategory category : allSettingsCategories)
        row(qPrintable(QStringLiteral("settings: ") + rawValue(category)), Scene::settingsCategory, category);
    row("settings: languages, a pair added", Scene::pairAdded, SettingsCategory::languages);
    row("settings: prompt sheet", Scene::promptSheet);
    row("settings: API key sheet", Scene::apiKeySheet);
    row("settings: licences sheet", Scene::licencesSheet);
}

void FocusOrderTest::tabWalksEveryControlBothWaysInReadingOrder()
{
    QFETCH(Scene, scene);
    QFETCH(SettingsCategory, category);
    ViewsFixture f;
    f.settings->setAppLanguage(AppLanguage::english);
    WindowHost host(*f.settings, f.desktop, f.policy, f.controller, *f.permission, f.timers);
    MenuBarView tray(*f.settings, *f.model, f.optionClick, [] {}, [] {});
    std::unique_ptr<SettingsView> settingsWindow;
    const auto openSettings = [&] {
        SettingsWindowState::Hooks hooks;
        hooks.fetchModels = f.settings->apiKey().isEmpty() ? noModelList : acceptingModelList;
        settingsWindow = std::make_unique<SettingsView>(
            SettingsContext{*f.settings, *f.model, *f.permission, f.optionClick, f.controller, f.timers},
            std::move(hooks));
        settingsWindow->resize(900, 640);
        settingsWindow->show();
        settingsWindow->state().setSelectedCategory(category);
    };
    const auto sheet = [&]() -> QWidget * {
        QDialog *shown = nullptr;
        for (QDialog *dialog : settingsWindow->findChildren<QDialog *>())
            if (dialog->isVisible())
                shown = dialog;
        return shown;
    };

    // A shown button of the settings window, pressed by its text.
    const auto press = [&](const QString &text) {
        for (QPushButton *button : settingsWindow->findChildren<QPushButton *>())
            if (button->isVisible() && button->text() == text) {
                button->click();
                return true;
            }
        return false;
    };

    QWidget *window = nullptr;
    switch (scene) {
    case Scene::translationWindow:
    case Scene::translationWindowTranslated:
        host.showManualWindow();
        window = host.manualWindow();
        if (scene == Scene::translationWindowTranslated) {
            // Typed and translated: Copy is offered too.
            ManualTranslationView *view = host.manualWindows().view();
            view->model().setTranslator([](TranslationRequest) -> QCoro::Task<QString> {
                co_return QStringLiteral("Good morning");
            });
            QTest::keyClicks(view->sourceEditor(), QStringLiteral("Guten Morgen"));
            view->model().startManualTranslation();
            QTRY_VERIFY(view->model().canCopy());
        }
        break;
    case Scene::resultWindow:
        host.showResultWindow(QStringLiteral("Guten Morgen"), QStringLiteral("Good morning"), QString());
        window = host.resultWindow();
        break;
    case Scene::onboardingFirst:
    case Scene::onboardingLast:
        host.showOnboardingWindow();
        window = host.onboardingWindow();
        if (scene == Scene::onboardingLast) {
            OnboardingModel &model = host.onboardingView()->model();
            while (!model.isLastSlide())
                model.showNextSlide();
        }
        break;
    case Scene::tray:
        tray.show();
        window = &tray;
        break;
    case Scene::settingsCategory:
        openSettings();
        window = settingsWindow.get();
        break;
    case Scene::pairAdded:
        // The new row is made after the rest of the window, and laid out above the button.
        openSettings();
        window = settingsWindow.get();
        QVERIFY(press(QStringLiteral("Add pair")));
        break;
    case Scene::promptSheet:
        f.settings->setUseOwnAI(true);
        f.settings->setProvider(AIProvider::chatGPT);
        f.settings->setApiKey(QStringLiteral("sk-focus-0123456789"));
        openSettings();
        QTRY_VERIFY(press(QStringLiteral("Edit prompt…")));
        QTRY_VERIFY(window = sheet());
        break;
    case Scene::apiKeySheet:
        f.settings->setUseOwnAI(true);
        f.settings->setProvider(AIProvider::chatGPT);
        openSettings();
        QTRY_VERIFY(press(QStringLiteral("Add Key…")));
        QTRY_VERIFY(window = sheet());
        break;
    case Scene::licencesSheet:
        category = SettingsCategory::general;
        openSettings();
        settingsWindow->state().setShowModelLicensesSheet(true);
        QTRY_VERIFY(window = sheet());
        break;
    }
    QVERIFY(window);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window, kStateWaitMs));

    const QList<QWidget *> stops = tabStops(window);
    QVERIFY2(stops.size() >= 2, qPrintable(describe(stops)));

    const Walk forward = walk(window, Qt::Key_Tab, Qt::NoModifier);
    QVERIFY2(forward.failure.isEmpty(), qPrintable(QStringLiteral("Tab: ") + forward.failure));
    const Walk backward = walk(window, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY2(backward.failure.isEmpty(), qPrintable(QStringLiteral("Shift+Tab: ") + backward.failure));

    // Shift+Tab walks the Tab cycle backwards.
    QList<QWidget *> reversed(backward.cycle.crbegin(), backward.cycle.crend());
    if (!forward.cycle.isEmpty())
        reversed = rotatedTo(reversed, forward.cycle.first());
    QVERIFY2(reversed == forward.cycle, qPrintable(QStringLiteral("Tab: %1\nShift+Tab: %2")
                                                       .arg(describe(forward.cycle), describe(backward.cycle))));

    // Every control is on the way.
    QList<QWidget *> missed;
    for (QWidget *stop : stops)
        if (!forward.cycle.contains(stop))
            missed << stop;
    QVERIFY2(missed.isEmpty(), qPrintable(QStringLiteral("not reached: %1\nTab: %2")
                                              .arg(describe(missed), describe(forward.cycle))));

    // Each named apart from the others, as a screen reader reads them (a pop-up button is
    // read by its current choice and named by its label through a relation).
    QStringList names;
    QStringList alike;
    for (QWidget *stop : forward.cycle) {
        if (qobject_cast<QComboBox *>(stop))
            continue;
        const QString name = describe(stop);
        if (names.contains(name) && !alike.contains(name))
            alike << name;
        names << name;
    }
    QVERIFY2(alike.isEmpty(), qPrintable(QStringLiteral("named alike: ") + alike.join(QStringLiteral("; "))));

    // In the order the window is read.
    const QStringList faults = readingOrderFaults(forward.cycle);
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("out of reading order: %1\nTab: %2")
                                              .arg(faults.join(QStringLiteral("; ")), describe(forward.cycle))));
}

// The text boxes of the floating windows have no frame of their own: the well around one marks
// it while it has the keyboard, and stops when the keyboard leaves.
void FocusOrderTest::aFocusedTextBoxIsMarked_data()
{
    QTest::addColumn<bool>("resultWindow");
    QTest::addColumn<QString>("box");
    QTest::newRow("Translation Window, text") << false << QStringLiteral("sourceText");
    QTest::newRow("Translation Window, translation") << false << QStringLiteral("translation");
    QTest::newRow("result window, original") << true << QStringLiteral("original");
    QTest::newRow("result window, translation") << true << QStringLiteral("translation");
}

void FocusOrderTest::aFocusedTextBoxIsMarked()
{
    QFETCH(bool, resultWindow);
    QFETCH(QString, box);
    ViewsFixture f;
    WindowHost host(*f.settings, f.desktop, f.policy, f.controller, *f.permission, f.timers);
    QWidget *window = nullptr;
    if (resultWindow) {
        host.showResultWindow(QStringLiteral("Guten Morgen"), QStringLiteral("Good morning"), QString());
        window = host.resultWindow();
    } else {
        host.showManualWindow();
        window = host.manualWindow();
    }
    QVERIFY(window);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window, kStateWaitMs));
    auto *target = window->findChild<QAbstractScrollArea *>(box);
    QVERIFY(target);
    auto *well = qobject_cast<VelarixContentWell *>(target->parentWidget());
    QVERIFY(well);
    // The middle of the well's top edge, just inside its outline.
    const auto edge = [well] {
        const QImage image = well->grab().toImage();
        return image.pixelColor(image.width() / 2, int(image.devicePixelRatio()));
    };

    for (int step = 0; step < kMaxSteps && QApplication::focusWidget() != target; ++step)
        QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), target);
    const QColor focused = edge();
    QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != target);
    const QColor left = edge();

    const QColor accent = well->palette().color(QPalette::Highlight);
    const auto distance = [](const QColor &a, const QColor &b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    QVERIFY2(distance(focused, accent) < 24, qPrintable(focused.name() + QStringLiteral(" vs ") + accent.name()));
    QVERIFY2(distance(left, accent) > 60, qPrintable(left.name()));
}

QTEST_MAIN(FocusOrderTest)
#include "tst_focus_order.moc"
