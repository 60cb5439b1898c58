// The "Translation failed" alert on a private X server, as the user meets it: Velarix's shell
// with its real windows runs in this process on the X11 seams, a small target application
// holds the selection, xdotool plays the user, and the provider (a fake on 127.0.0.1) is
// unreachable when a press should fail. Where the alert is stacked and who holds the keyboard
// are read from the X server. Every case runs twice: without a window manager, then under one
// that keeps windows marked "above" over the others, as a desktop's window manager does.

#include "FakeWindowManager.h"
#include "TargetApp.h"
#include "X11TestSession.h"
#include "Models/AppSettings.h"
#include "Shell/AppDelegate.h"
#include "Shell/AppModel.h"
#include "Shell/ShellViews.h"
#include "Views/MenuBarView.h"
#include "Views/VelarixKeyablePanel.h"
#include "Views/WindowHost.h"
#include "platform/PlatformServices.h"
#include "support/FakeHttpServer.h"
#include "support/TestStores.h"
#include "support/StateWait.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSystemTrayIcon>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

using namespace velarix;
using namespace velarix::test;

namespace {

constexpr auto kWaitMs = velarix::test::kStateWaitMs;
const QString kCompletions = QStringLiteral("/v1/chat/completions");

enum class Trigger { pairHotKey, translationWindowHotKey, altRightClick };

// The alert while it is on screen.
QMessageBox *shownAlert()
{
    QMessageBox *shown = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("VelarixTranslationFailed") && widget->isVisible())
            shown = qobject_cast<QMessageBox *>(widget);
    }
    return shown;
}

int shownAlerts()
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        count += widget->objectName() == QLatin1String("VelarixTranslationFailed") && widget->isVisible() ? 1 : 0;
    return count;
}

// The test's own view of the X server.
class XServer final {
public:
    XServer() : m_x(xcb_connect(nullptr, nullptr)), m_root(xcb_setup_roots_iterator(xcb_get_setup(m_x)).data->root) {}
    ~XServer() { xcb_disconnect(m_x); }

    // The top-level windows from bottom to top: the window manager's list when one runs, else
    // the root window's children.
    QList<quint32> stacking(bool windowManager) const
    {
        QList<quint32> windows;
        if (windowManager) {
            xcb_get_property_reply_t *reply = xcb_get_property_reply(
                m_x, xcb_get_property(m_x, 0, m_root, atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW, 0, 1024),
                nullptr);
            if (reply) {
                const auto *list = static_cast<const xcb_window_t *>(xcb_get_property_value(reply));
                for (int i = 0; i < xcb_get_property_value_length(reply) / int(sizeof(xcb_window_t)); ++i)
                    windows.append(list[i]);
                std::free(reply);
            }
            return windows;
        }
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(m_x, xcb_query_tree(m_x, m_root), nullptr);
        if (tree) {
            const xcb_window_t *children = xcb_query_tree_children(tree);
            for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
                windows.append(children[i]);
            std::free(tree);
        }
        return windows;
    }

    // Whether `upper` is stacked over `lower` (both shown).
    bool isAbove(quint32 upper, quint32 lower, bool windowManager) const
    {
        const QList<quint32> order = stacking(windowManager);
        return order.contains(upper) && order.contains(lower) && order.indexOf(upper) > order.indexOf(lower);
    }

    quint32 inputFocus() const
    {
        xcb_get_input_focus_reply_t *reply = xcb_get_input_focus_reply(m_x, xcb_get_input_focus(m_x), nullptr);
        const quint32 focus = reply ? reply->focus : XCB_NONE;
        std::free(reply);
        return focus;
    }

    // Whether the window manager keeps `window` above other windows: it says so in the
    // window's state once it has taken the request.
    bool isKeptAbove(quint32 window) const
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_x, xcb_get_property(m_x, 0, window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64), nullptr);
        if (!reply)
            return false;
        const auto *states = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        const bool above = std::find(states, states + count, atom("_NET_WM_STATE_ABOVE")) != states + count;
        std::free(reply);
        return above;
    }

    // Asks the window manager to keep `window` above other windows, or no longer, as a
    // program with an "always on top" window does.
    void keepAbove(quint32 window, bool above) const
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom("_NET_WM_STATE");
        message.data.data32[0] = above ? 1 : 0;
        message.data.data32[1] = atom("_NET_WM_STATE_ABOVE");
        message.data.data32[3] = 1;
        xcb_send_event(m_x, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char *>(&message));
        xcb_flush(m_x);
    }

private:
    xcb_atom_t atom(const char *name) const
    {
        xcb_intern_atom_reply_t *reply
            = xcb_intern_atom_reply(m_x, xcb_intern_atom(m_x, 0, uint16_t(qstrlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : XCB_NONE;
        std::free(reply);
        return value;
    }

    xcb_connection_t *m_x;
    xcb_window_t m_root;
};

// Velarix, its provider and the user's program, shared by both passes.
struct AlertShell {
    std::unique_ptr<TestStores> stores;
    std::unique_ptr<FakeHttpServer> server;
    std::unique_ptr<AppDelegate> delegate;
    std::unique_ptr<TargetApp> target;
    bool providerDown = false;

    ~AlertShell()
    {
        delegate.reset();
        target.reset();
        qunsetenv("VELARIX_ENDPOINT_OPENAI");
    }
};
std::unique_ptr<AlertShell> g_shell;

} // namespace

class TranslationAlertX11Test final : public QObject {
    Q_OBJECT
public:
    explicit TranslationAlertX11Test(bool windowManager) : m_windowManager(windowManager) {}

private Q_SLOTS:
    void initTestCase();
    void alertOpensAboveTheResultWindowWithTheKeyboard();
    void pressWhileTheAlertIsCoveredFrontsIt_data();
    void pressWhileTheAlertIsCoveredFrontsIt();
    void cleanup();

private:
    bool selectInTarget(const QString &text);
    quint32 targetWindow();
    // The user turns to their program: it takes the keyboard.
    bool focusTarget();
    // Presses the pair's hot key over a selection with the provider down; the alert, once it
    // is up with the keyboard.
    QMessageBox *failingPress();
    WindowHost &host() { return *dynamic_cast<WindowHost *>(ShellWindows::shared()); }

    bool m_windowManager;
    XServer m_x;
    std::unique_ptr<FakeHttpServer> &m_server = g_shell->server;
    std::unique_ptr<AppDelegate> &m_delegate = g_shell->delegate;
    std::unique_ptr<TargetApp> &m_target = g_shell->target;
    bool &m_providerDown = g_shell->providerDown;
};

void TranslationAlertX11Test::initTestCase()
{
    if (m_delegate)
        return;  // the first pass started it
    g_shell->stores = std::make_unique<TestStores>();
    m_server = std::make_unique<FakeHttpServer>();
    QVERIFY(m_server->isListening());
    m_server->setHandler([](const RecordedRequest &request) -> std::optional<FakeResponse> {
        if (request.method != "POST" || request.path != kCompletions)
            return std::nullopt;
        if (g_shell->providerDown)
            return FakeResponse::json(503, R"({"error":{"message":"overloaded"}})");
        const QJsonArray messages = QJsonDocument::fromJson(request.body).object().value("messages").toArray();
        const QString text = messages.last().toObject().value("content").toString();
        const QJsonObject message{{"role", "assistant"}, {"content", QStringLiteral("Hallo Welt [%1]").arg(text.size())}};
        const QJsonObject reply{{"choices", QJsonArray{QJsonObject{{"index", 0}, {"message", message}}}}};
        return FakeResponse::json(200, QJsonDocument(reply).toJson(QJsonDocument::Compact));
    });
    qputenv("VELARIX_ENDPOINT_OPENAI", m_server->baseUrl().toString().toUtf8());

    AppSettings &settings = AppSettings::shared();
    settings.setProvider(AIProvider::chatGPT);
    settings.setApiKey(QStringLiteral("sk-test-key"));
    LanguagePair pair;
    pair.id = QUuid::createUuid();
    pair.source = QStringLiteral("English (US)");
    pair.target = QStringLiteral("German");
    pair.hotKey = KeyChord{17, KeyChord::control | KeyChord::option};  // Ctrl+Alt+T
    settings.setPairs({pair});
    settings.setManualTranslationHotKey(KeyChord{16, KeyChord::control | KeyChord::option});  // Ctrl+Alt+Y
    // The translation shows in the result window.
    settings.setAutoReplace(false);
    settings.setOptionRightClickMenu(true);
    settings.setHasSeenOnboarding(true);

    m_target = std::make_unique<TargetApp>();
    QVERIFY(m_target->start());

    // The windows are the application's own.
    ShellViews views;
    views.windows = [](AppDelegate &app) -> std::unique_ptr<ShellWindows> {
        auto windows = std::make_unique<WindowHost>(app.settings(), *app.platform().desktop, app.policy(),
                                                    app.settingsWindow(), app.permission(), app.timers());
        windows->setHotKeyTranslationRunning([&app] { return app.model() && app.model()->isBusy(); });
        return windows;
    };
    views.trayPanel = [](AppDelegate &app) -> QWidget * {
        return new MenuBarView(app.settings(), *app.model(), app.optionClick(), [] {}, [] {});
    };
    m_delegate = std::make_unique<AppDelegate>(PlatformServices::create(PlatformBackend::X11), std::move(views));
    m_delegate->applicationDidFinishLaunching(std::make_unique<QSystemTrayIcon>());
    QVERIFY(m_delegate->model());
    QVERIFY(dynamic_cast<WindowHost *>(ShellWindows::shared()));
    // The deferred start registered the hot keys and the menu listens.
    QTRY_COMPARE_WITH_TIMEOUT(m_delegate->model()->status(), QStringLiteral("Alt‑menu: active"), kWaitMs);
}

bool TranslationAlertX11Test::focusTarget()
{
    // Without a window manager the program takes the keyboard itself, as at the user's click
    // (with the time of now); under one it asks the window manager.
    if (!m_windowManager && !xdotool({QStringLiteral("windowfocus"), QString::number(targetWindow())}))
        return false;
    return m_target->command("focus edit");
}

bool TranslationAlertX11Test::selectInTarget(const QString &text)
{
    return focusTarget() && m_target->command("set-text " + text.toUtf8().toHex())
        && m_target->command("select-all") && m_target->waitForKeyboard(text);
}

quint32 TranslationAlertX11Test::targetWindow()
{
    QByteArray line;
    m_target->send("state");
    if (!m_target->waitFor("state ", &line))
        return 0;
    return line.split(' ').value(1).toUInt();
}

QMessageBox *TranslationAlertX11Test::failingPress()
{
    m_providerDown = true;
    const int requests = m_server->requestCount("POST", kCompletions);
    if (!selectInTarget(QStringLiteral("Hello world")) || !xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+t")}))
        return nullptr;
    if (!QTest::qWaitFor([] { return shownAlert() != nullptr; }, kWaitMs))
        return nullptr;
    QMessageBox *alert = shownAlert();
    // It opens with the keyboard.
    if (!QTest::qWaitFor([&] { return m_x.inputFocus() == alert->winId(); }, kWaitMs))
        return nullptr;
    return m_server->requestCount("POST", kCompletions) == requests + 1 ? alert : nullptr;
}

void TranslationAlertX11Test::alertOpensAboveTheResultWindowWithTheKeyboard()
{
    // A translation in the result window, which floats above other windows.
    m_providerDown = false;
    QVERIFY(selectInTarget(QStringLiteral("Good morning")));
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+t")}));
    QTRY_VERIFY_WITH_TIMEOUT(host().resultWindow() && host().resultWindow()->isVisible(), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!m_delegate->model()->isBusy(), kWaitMs);
    VelarixKeyablePanel *result = host().resultWindow();
    QVERIFY(result->isFloatingPanel());
    // The result window takes the keyboard once it is on screen (the user had not left their
    // program); only then do they turn back, or it would take the keyboard from them again.
    QTRY_COMPARE_WITH_TIMEOUT(m_x.inputFocus(), quint32(result->winId()), kWaitMs);
    // The user goes back to their program and presses again; the provider cannot be reached.
    QMessageBox *alert = failingPress();
    QVERIFY(alert);
    QTRY_VERIFY_WITH_TIMEOUT(m_x.isAbove(alert->winId(), result->winId(), m_windowManager), kWaitMs);
    QCOMPARE(m_x.inputFocus(), quint32(alert->winId()));

    // The keyboard is the alert's: Return dismisses it, and the run ends.
    QPointer<QMessageBox> box = alert;
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    QTRY_VERIFY_WITH_TIMEOUT(!box, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!m_delegate->model()->isBusy(), kWaitMs);
    closeResultWindow();
    QTRY_VERIFY_WITH_TIMEOUT(!host().resultWindow() || !host().resultWindow()->isVisible(), kWaitMs);
}

void TranslationAlertX11Test::pressWhileTheAlertIsCoveredFrontsIt_data()
{
    QTest::addColumn<int>("trigger");
    QTest::newRow("pair hot key") << int(Trigger::pairHotKey);
    QTest::newRow("Translation Window hot key") << int(Trigger::translationWindowHotKey);
    QTest::newRow("Alt + right-click") << int(Trigger::altRightClick);
}

void TranslationAlertX11Test::pressWhileTheAlertIsCoveredFrontsIt()
{
    QFETCH(int, trigger);

    QPointer<QMessageBox> alert = failingPress();
    QVERIFY(alert);
    const quint32 alertWindow = alert->winId();
    const quint32 target = targetWindow();
    QVERIFY(target);

    // The user clicks back into their program, which comes over the alert: without a window
    // manager any window can; under one, a program whose window is kept above others. The
    // window manager takes that state before the program asks to be activated: requests of
    // two clients reach it in no set order, and an activation taken first would leave the
    // program beneath the alert's layer.
    if (m_windowManager) {
        m_x.keepAbove(target, true);
        QTRY_VERIFY_WITH_TIMEOUT(m_x.isKeptAbove(target), kWaitMs);
    } else {
        QVERIFY(xdotool({QStringLiteral("windowraise"), QString::number(target)}));
    }
    const auto restoreTarget = qScopeGuard([&] {
        if (m_windowManager) {
            m_x.keepAbove(target, false);
            QVERIFY(QTest::qWaitFor([&] { return !m_x.isKeptAbove(target); }, kWaitMs));
        }
    });
    QVERIFY(focusTarget());
    QTRY_VERIFY_WITH_TIMEOUT(m_x.isAbove(target, alertWindow, m_windowManager), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_x.inputFocus(), target, kWaitMs);
    const int requests = m_server->requestCount("POST", kCompletions);

    switch (Trigger(trigger)) {
    case Trigger::pairHotKey:
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+t")}));
        break;
    case Trigger::translationWindowHotKey:
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+y")}));
        break;
    case Trigger::altRightClick:
        // Over the target window, which spans (100, 100) to (500, 300).
        QVERIFY(xdotool({QStringLiteral("mousemove"), QStringLiteral("250"), QStringLiteral("125")}));
        QVERIFY(xdotool({QStringLiteral("keydown"), QStringLiteral("alt"), QStringLiteral("click"), QStringLiteral("3"),
                         QStringLiteral("keyup"), QStringLiteral("alt")}));
        break;
    }

    // The alert comes to the front with the keyboard.
    QTRY_VERIFY_WITH_TIMEOUT(m_x.isAbove(alertWindow, target, m_windowManager), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_x.inputFocus(), alertWindow, kWaitMs);
    // The same run still waits for it: no second request, alert, menu or window.
    QVERIFY(alert);
    QCOMPARE(shownAlerts(), 1);
    QCOMPARE(m_server->requestCount("POST", kCompletions), requests);
    QVERIFY(m_delegate->model()->isBusy());
    QCOMPARE(m_delegate->model()->status(), QStringLiteral("Error"));
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY(!host().manualWindow() || !host().manualWindow()->isVisible());
    QCOMPARE(m_target->lastText(), QStringLiteral("Hello world"));

    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    QTRY_VERIFY_WITH_TIMEOUT(!alert, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!m_delegate->model()->isBusy(), kWaitMs);
}

void TranslationAlertX11Test::cleanup()
{
    // A case that failed half-way leaves no alert, run, menu or window to the next (waited for
    // with qWaitFor: a QTRY_ check waits no longer once the case has failed). A run that has
    // not shown its alert yet shows it first.
    if (QWidget *menu = QApplication::activePopupWidget())
        menu->close();
    if (host().manualWindow())
        host().manualWindow()->close();
    QVERIFY(QTest::qWaitFor([&] { return !m_delegate->model()->isBusy() || shownAlert(); }, kWaitMs));
    if (QPointer<QMessageBox> alert = shownAlert()) {
        alert->reject();
        QVERIFY(QTest::qWaitFor([&] { return !alert; }, kWaitMs));
    }
    QVERIFY(QTest::qWaitFor([&] { return !m_delegate->model()->isBusy(); }, kWaitMs));
    closeResultWindow();
}

int main(int argc, char *argv[])
{
    X11TestSession session;
    if (!session.isRunning()) {
        fprintf(stderr, "cannot start the X11 test session: %s\n", qPrintable(session.error()));
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("VELARIX_PLATFORM");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    g_shell = std::make_unique<AlertShell>();
    TranslationAlertX11Test bare(false);
    int result = QTest::qExec(&bare, argc, argv);
    FakeWindowManager windowManager;
    if (!windowManager.start(FakeWindowManager::Layers::kept)) {
        fprintf(stderr, "cannot start the window manager\n");
        return 1;
    }
    TranslationAlertX11Test managed(true);
    result |= QTest::qExec(&managed, argc, argv);
    g_shell.reset();
    // Input still on its way to this process is taken up before the application goes.
    QGuiApplication::sync();
    return result;
}

#include "tst_translation_alert_x11.moc"
