// A new user's first launch of the real executable, driven through its windows as a screen
// reader and a mouse would: the onboarding, the tray, the settings window with an own-key
// provider whose key is checked against the provider (a fake on 127.0.0.1) and kept in a
// gnome-keyring of the session's own, a language pair bound to a chord in the hot-key sheet,
// the About pane's links, and then the chord pressed over a selection in another application;
// then, with the provider unreachable, presses that each end in the "Translation failed" alert,
// and once it is back, a press that translates again. Nothing is written into Velarix's
// settings: every setting is made through the windows.

#include "PrivateHome.h"
#include "FakeWindowManager.h"
#include "TargetApp.h"
#include "WindowManagerClose.h"
#include "X11TestSession.h"
#include "Models/KeychainStore.h"
#include "platform/qt/QtKeychainSecretStore.h"
#include "support/AtspiClient.h"
#include "support/FakeHttpServer.h"
#include "support/ProcessLog.h"
#include "support/TestKeyring.h"
#include "support/FakeStatusNotifierHost.h"
#include "support/StateWait.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace velarix;
using namespace velarix::test;

namespace {

constexpr auto kWaitMs = velarix::test::kStateWaitMs;
const QString kKey = QStringLiteral("sk-first-launch-0123456789abcdef");
const QString kPush = QStringLiteral("push button");

} // namespace

class FirstLaunchX11Test final : public QObject {
    Q_OBJECT
public:
    explicit FirstLaunchX11Test(X11TestSession &session) : m_session(session) {}

private Q_SLOTS:
    void initTestCase();
    void newUserSetsUpAndTranslates();
    void cleanupTestCase();

private:
    // The first showing control of Velarix with that name (and role), waited for.
    AtspiNode await(const QString &name, const QString &role = QString(), const AtspiNode &within = {});
    bool gone(const QString &name, const QString &role);
    // A real click in the middle of the control.
    bool click(const AtspiNode &node);
    bool press(const QString &name, const AtspiNode &within = {});
    // The application's top-level window (a child of its root) with this name, waited for.
    AtspiNode awaitWindow(const QString &title);
    // A top-level window as a screen reader meets it: a window (frame) with its title, shown.
    void checkWindow(const AtspiNode &window, const QString &title);

    void finishOnboarding();
    void openSettingsFromTheTray();
    void chooseOwnKeyProviderAndEnterKey();
    void addPairBoundTo(const QString &xdotoolChord, const QString &shown);
    void readAboutPaneLinks();
    void translationWindowComesAndGoes();
    void closeSettings();
    // Selects the text in the target application and presses the pair's chord.
    void translateInTarget(const QByteArray &text);
    void failingPressesEachShowTheAlert();
    void dismissThreeAlerts();

    X11TestSession &m_session;
    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
    TestKeyring m_keyring;
    QProcess m_velarix;
    std::unique_ptr<ProcessLog> m_log;
    std::unique_ptr<FakeHttpServer> m_provider;
    // While true the provider drops every translation request, as an unreachable one does.
    bool m_providerDown = false;
    std::unique_ptr<FakeStatusNotifierHost> m_tray;
    std::unique_ptr<TargetApp> m_target;
    AtspiClient m_atspi;
};

void FirstLaunchX11Test::initTestCase()
{
    for (const char *tool : {"gnome-keyring-daemon", "xdotool"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QFAIL(qPrintable(QStringLiteral("%1 is not installed (scripts/deps.sh)").arg(QLatin1String(tool))));
    }
    QVERIFY(m_session.startAccessibilityBus());

    // Empty folders: this is the first launch.
    const std::optional<QProcessEnvironment> home = privateHomeEnvironment(m_home);
    QVERIFY(home);
    m_environment = *home;
    for (const char *name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "QT_QPA_PLATFORMTHEME", "VELARIX_PLATFORM",
                             "LANGUAGE", "LC_MESSAGES"})
        m_environment.remove(QString::fromLatin1(name));
    m_environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    m_environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));

    // The session's keyring, unlocked with an empty password.
    QVERIFY(m_keyring.start(m_environment, kWaitMs));

    // The provider: its model list and its translations answer only the right key.
    m_provider = std::make_unique<FakeHttpServer>();
    QVERIFY(m_provider->isListening());
    m_provider->setHandler([this](const RecordedRequest &request) -> std::optional<FakeResponse> {
        if (m_providerDown)
            return FakeResponse::drop();
        if (request.header("Authorization") != "Bearer " + kKey.toUtf8())
            return FakeResponse::json(401, R"({"error":{"message":"Incorrect API key provided"}})");
        if (request.method == "GET" && request.path == QLatin1String("/v1/models"))
            return FakeResponse::json(200, R"({"data":[{"id":"gpt-5-mini"},{"id":"gpt-4.1"}]})");
        if (request.method == "POST" && request.path == QLatin1String("/v1/chat/completions")) {
            const QJsonArray messages = QJsonDocument::fromJson(request.body).object().value("messages").toArray();
            const QString text = messages.last().toObject().value("content").toString();
            const QJsonObject message{{"role", "assistant"}, {"content", QStringLiteral("Hallo Welt [%1]").arg(text.size())}};
            const QJsonObject reply{{"choices", QJsonArray{QJsonObject{{"index", 0}, {"message", message}}}}};
            return FakeResponse::json(200, QJsonDocument(reply).toJson(QJsonDocument::Compact));
        }
        return std::nullopt;
    });

    // The desktop's tray, before Velarix looks for one.
    m_tray = std::make_unique<FakeStatusNotifierHost>();
    QVERIFY(m_tray->start());

    m_target = std::make_unique<TargetApp>();
    QVERIFY(m_target->start());

    QProcessEnvironment app = m_environment;
    app.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    app.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    app.insert(QStringLiteral("VELARIX_ENDPOINT_OPENAI"), m_provider->baseUrl().toString());
    app.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.quorbel.velarix.platform.debug=true"));
    m_velarix.setProcessEnvironment(app);
    m_log = std::make_unique<ProcessLog>(m_velarix);
    m_velarix.start(QStringLiteral(VELARIX_EXECUTABLE), {});
    QVERIFY(m_velarix.waitForStarted(kWaitMs));
    QTRY_VERIFY_WITH_TIMEOUT(m_atspi.connect(), kWaitMs);
    QVERIFY2(m_atspi.watchFocus(), qPrintable(m_atspi.lastError()));
    QTRY_VERIFY_WITH_TIMEOUT(!m_atspi.application(m_velarix.processId()).isNull(), kWaitMs);
}

AtspiNode FirstLaunchX11Test::await(const QString &name, const QString &role, const AtspiNode &within)
{
    AtspiNode node;
    (void)QTest::qWaitFor(
        [&] {
            node = within.isNull() ? m_atspi.findInApplication(m_velarix.processId(), name, role)
                                   : m_atspi.find(within, name, role);
            return !node.isNull() || m_velarix.state() != QProcess::Running;
        },
        kWaitMs);
    if (node.isNull())
        qWarning("no showing \"%s\" (%s) in Velarix; last AT-SPI error: %s\n%s", qPrintable(name), qPrintable(role),
                 qPrintable(m_atspi.lastError()), qPrintable(m_atspi.describe(m_atspi.application(m_velarix.processId()))));
    return node;
}

bool FirstLaunchX11Test::gone(const QString &name, const QString &role)
{
    return QTest::qWaitFor([&] { return m_atspi.findInApplication(m_velarix.processId(), name, role).isNull(); },
                           kWaitMs);
}

bool FirstLaunchX11Test::click(const AtspiNode &node)
{
    const std::optional<QRect> box = m_atspi.extents(node);
    if (!box)
        return false;
    const QPoint centre = box->center();
    return xdotool({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()),
                    QStringLiteral("click"), QStringLiteral("1")});
}

AtspiNode FirstLaunchX11Test::awaitWindow(const QString &title)
{
    AtspiNode window;
    const bool found = QTest::qWaitFor(
        [&] {
            for (const AtspiNode &child : m_atspi.children(m_atspi.application(m_velarix.processId())))
                if (m_atspi.name(child) == title && m_atspi.hasState(child, AtspiClient::State::showing)) {
                    window = child;
                    return true;
                }
            return false;
        },
        kWaitMs);
    if (!found)
        qWarning("no showing window \"%s\" in Velarix:\n%s", qPrintable(title),
                 qPrintable(m_atspi.describe(m_atspi.application(m_velarix.processId()), 1)));
    return window;
}

void FirstLaunchX11Test::checkWindow(const AtspiNode &window, const QString &title)
{
    QVERIFY(!window.isNull());
    const QString role = m_atspi.roleName(window);
    QVERIFY2(role == QLatin1String("frame") || role == QLatin1String("window"), qPrintable(role));
    QCOMPARE(m_atspi.name(window), title);
    QVERIFY(m_atspi.hasState(window, AtspiClient::State::showing));
    QVERIFY(m_atspi.hasState(window, AtspiClient::State::visible));
}

bool FirstLaunchX11Test::press(const QString &name, const AtspiNode &within)
{
    const AtspiNode button = await(name, kPush, within);
    return !button.isNull() && m_atspi.doAction(button, QStringLiteral("Press"));
}

void FirstLaunchX11Test::finishOnboarding()
{
    const AtspiNode welcome = await(QStringLiteral("Welcome to Velarix"));
    QVERIFY(!welcome.isNull());
    // The panel is a titled top-level window to a screen reader.
    checkWindow(m_atspi.windowOf(welcome), QStringLiteral("Welcome to Velarix"));
    if (QTest::currentTestFailed())
        return;
    // "Slide k of n" under the pages; Next until the last slide offers "Got It".
    const QRegularExpression slidePattern(QStringLiteral("^Slide (\\d+) of (\\d+)$"));
    const auto currentSlide = [&]() -> QRegularExpressionMatch {
        const AtspiNode app = m_atspi.application(m_velarix.processId());
        const AtspiNode dots = m_atspi.findIf(app, [&](const AtspiNode &node) {
            return slidePattern.match(m_atspi.name(node)).hasMatch();
        });
        return slidePattern.match(m_atspi.name(dots));
    };
    QRegularExpressionMatch slide;
    QTRY_VERIFY_WITH_TIMEOUT((slide = currentSlide()).hasMatch(), kWaitMs);
    const int count = slide.captured(2).toInt();
    QVERIFY(count > 1);
    for (int index = slide.captured(1).toInt(); index < count; ++index) {
        QVERIFY(press(QStringLiteral("Next")));
        QTRY_COMPARE_WITH_TIMEOUT(currentSlide().captured(1).toInt(), index + 1, kWaitMs);
    }
    QVERIFY(press(QStringLiteral("Got It")));
    QVERIFY(gone(QStringLiteral("Welcome to Velarix"), QString()));
}

void FirstLaunchX11Test::openSettingsFromTheTray()
{
    QTRY_VERIFY_WITH_TIMEOUT(m_tray->itemCount() > 0, kWaitMs);
    QVERIFY(m_tray->activate(0, 20, 10));
    // The tray panel is a pop-up, which Qt leaves out of the application's children: as with a
    // screen reader, it is met through the focus, which its first control takes as it opens
    // (no key pressed).
    AtspiNode focused;
    AtspiNode panel;
    const bool panelFocused = QTest::qWaitFor(
        [&] {
            focused = m_atspi.focused();
            panel = focused.isNull() ? AtspiNode{} : m_atspi.windowOf(focused);
            return !panel.isNull() && !m_atspi.find(panel, QStringLiteral("Settings"), kPush).isNull();
        },
        kWaitMs);
    QVERIFY2(panelFocused, qPrintable(m_atspi.lastError()));
    QCOMPARE(m_atspi.name(focused), QStringLiteral("Translation Window"));
    QCOMPARE(m_atspi.roleName(focused), kPush);
    checkWindow(panel, QStringLiteral("Velarix"));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(press(QStringLiteral("Settings"), panel));
    checkWindow(awaitWindow(QStringLiteral("Velarix Settings")), QStringLiteral("Velarix Settings"));
}

// Opened from the settings window and closed with its Close button: while open it is a titled
// window; closed, it is no longer shown, and no longer said to be.
void FirstLaunchX11Test::translationWindowComesAndGoes()
{
    const AtspiNode settings = awaitWindow(QStringLiteral("Velarix Settings"));
    QVERIFY(!settings.isNull());
    QVERIFY(press(QStringLiteral("Translation Window"), settings));
    const AtspiNode window = awaitWindow(QStringLiteral("Translation Window"));
    checkWindow(window, QStringLiteral("Translation Window"));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(press(QStringLiteral("Close"), window));
    QTRY_VERIFY_WITH_TIMEOUT(!m_atspi.hasState(window, AtspiClient::State::showing), kWaitMs);
    QVERIFY(!m_atspi.hasState(window, AtspiClient::State::visible));
    const AtspiNode app = m_atspi.application(m_velarix.processId());
    for (const AtspiNode &child : m_atspi.children(app))
        QVERIFY2(m_atspi.name(child) != QLatin1String("Translation Window")
                     || !m_atspi.hasState(child, AtspiClient::State::showing),
                 qPrintable(m_atspi.describe(app, 1)));
}

void FirstLaunchX11Test::chooseOwnKeyProviderAndEnterKey()
{
    const AtspiNode proMode = await(QStringLiteral("I want to use my own AI models"), QStringLiteral("check box"));
    QVERIFY(!proMode.isNull());
    QVERIFY(click(proMode));
    QTRY_VERIFY_WITH_TIMEOUT(m_atspi.hasState(proMode, AtspiClient::State::checked), kWaitMs);

    // The platform menu: open it, pick ChatGPT.
    AtspiNode platform;
    QTRY_VERIFY_WITH_TIMEOUT(!(platform = m_atspi.findLabelled(m_atspi.application(m_velarix.processId()),
                                                               QStringLiteral("Platform"), QStringLiteral("combo box")))
                                  .isNull(),
                             kWaitMs);
    QVERIFY(click(platform));
    const AtspiNode chatGPT = await(QStringLiteral("ChatGPT"), QStringLiteral("list item"));
    QVERIFY(!chatGPT.isNull());
    QVERIFY(click(chatGPT));

    // The key, typed into its sheet.
    QVERIFY(press(QStringLiteral("Add Key…")));
    const AtspiNode sheet = await(QStringLiteral("API Key"), QStringLiteral("dialog"));
    QVERIFY(!sheet.isNull());
    const AtspiNode field = await(QStringLiteral("API Key"), QStringLiteral("text"), sheet);
    QVERIFY(!field.isNull());
    QVERIFY(click(field));
    QTRY_VERIFY_WITH_TIMEOUT(m_atspi.hasState(field, AtspiClient::State::focused), kWaitMs);
    QVERIFY(xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), kKey}));
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    QVERIFY(gone(QStringLiteral("API Key"), QStringLiteral("dialog")));

    // Checked against the provider's list, then kept in the keyring.
    QVERIFY(!await(QStringLiteral("Edit Key…"), kPush).isNull());
    QtKeychainSecretStore keyring;
    QTRY_COMPARE_WITH_TIMEOUT(keyring.read(QString::fromLatin1(kKeychainService), apiKeyAccount(AIProvider::chatGPT)).data,
                              kKey.toUtf8(), kWaitMs);
    QVERIFY(m_provider->requestCount("GET", QStringLiteral("/v1/models")) >= 1);
}

void FirstLaunchX11Test::addPairBoundTo(const QString &xdotoolChord, const QString &shown)
{
    const AtspiNode languages = await(QStringLiteral("Languages"), QStringLiteral("list item"));
    QVERIFY(!languages.isNull());
    QVERIFY(click(languages));
    const AtspiNode window = await(QStringLiteral("Velarix Settings"));
    // Each row's controls are named with the row's place ("Bind Keys for pair 2").
    const auto ofPair = [](const char *format, int number) { return QString::fromUtf8(format).arg(number); };
    int rowsBefore = 0;
    while (!m_atspi.find(window, ofPair("Bind Keys for pair %1", rowsBefore + 1), kPush).isNull())
        ++rowsBefore;
    const int added = rowsBefore + 1;
    QVERIFY(press(QStringLiteral("Add pair")));
    const AtspiNode bind = await(ofPair("Bind Keys for pair %1", added), kPush, window);
    QVERIFY(!bind.isNull());
    // With a verified key the new row offers its own prompt too.
    QVERIFY(!await(ofPair("Use Custom prompt for pair %1", added), QStringLiteral("check box"), window).isNull());

    QVERIFY(m_atspi.doAction(bind, QStringLiteral("Press")));
    const AtspiNode sheet = await(QStringLiteral("Bind keys"), QStringLiteral("dialog"));
    QVERIFY(!sheet.isNull());
    QVERIFY(!await(QStringLiteral("Listening…"), QString(), sheet).isNull());
    // The user presses the chord while the sheet listens.
    const QString captured = QStringLiteral("Captured %1. Press Save to keep it.").arg(shown);
    const bool heard = QTest::qWaitFor(
        [&] {
            if (!m_atspi.find(sheet, captured).isNull())
                return true;
            xdotool({QStringLiteral("key"), xdotoolChord});
            return !m_atspi.find(sheet, captured).isNull();
        },
        kWaitMs);
    QVERIFY2(heard, qPrintable(captured));
    QVERIFY(press(QStringLiteral("Save"), sheet));
    QVERIFY(gone(QStringLiteral("Bind keys"), QStringLiteral("dialog")));
    QVERIFY(!await(ofPair("Hotkey of pair %1: ", added) + shown, QString(), window).isNull());
}

// The About pane's links and those of the licences sheet are links a screen reader can follow.
void FirstLaunchX11Test::readAboutPaneLinks()
{
    const AtspiNode about = await(QStringLiteral("About"), QStringLiteral("list item"));
    QVERIFY(!about.isNull());
    QVERIFY(click(about));
    const AtspiNode window = await(QStringLiteral("Velarix Settings"));
    for (const char *title : {"Website", "Privacy Policy", "Terms of Service"}) {
        const AtspiNode link = await(QString::fromUtf8(title), QStringLiteral("link"), window);
        QVERIFY(!link.isNull());
        QVERIFY2(m_atspi.actionNames(link).contains(QStringLiteral("Press")), title);
    }

    QVERIFY(press(QStringLiteral("Third-Party Licenses…"), window));
    const AtspiNode sheet = await(QStringLiteral("Third-Party Licenses"), QStringLiteral("dialog"));
    QVERIFY(!sheet.isNull());
    // Each entry's links are named for the entry, not alike from one entry to the next.
    QVERIFY(!await(QStringLiteral("License of llama.cpp: MIT License"), QStringLiteral("link"), sheet).isNull());
    QVERIFY(m_atspi.findAll(sheet, QStringLiteral("Source link"), QStringLiteral("link")).isEmpty());
    for (const char *entry : {"llama.cpp", "Hy-MT2-7B (GGUF)", "EuroLLM-9B-Instruct (GGUF)", "LMT-60-4B (GGUF)", "WikDict"}) {
        const QList<AtspiNode> sources = m_atspi.findAll(sheet, QStringLiteral("Source code of ") + QLatin1String(entry),
                                                         QStringLiteral("link"));
        QCOMPARE(sources.size(), 1);
        QVERIFY(m_atspi.actionNames(sources.first()).contains(QStringLiteral("Press")));
    }
    QVERIFY(press(QStringLiteral("Done"), sheet));
    QVERIFY(gone(QStringLiteral("Third-Party Licenses"), QStringLiteral("dialog")));
}

void FirstLaunchX11Test::closeSettings()
{
    const AtspiNode window = awaitWindow(QStringLiteral("Velarix Settings"));
    QVERIFY(!window.isNull());
    const bool closed = QTest::qWaitFor(
        [&] {
            closeWindowsTitled(QStringLiteral("Velarix Settings"));
            return m_atspi.findInApplication(m_velarix.processId(), QStringLiteral("Velarix Settings")).isNull();
        },
        kWaitMs);
    QVERIFY(closed);
    // Closed, the window is kept for the next opening: hidden, and said to be.
    QVERIFY(!m_atspi.hasState(window, AtspiClient::State::showing));
    QVERIFY(!m_atspi.hasState(window, AtspiClient::State::visible));
}

void FirstLaunchX11Test::newUserSetsUpAndTranslates()
{
    finishOnboarding();
    if (QTest::currentTestFailed())
        return;
    openSettingsFromTheTray();
    if (QTest::currentTestFailed())
        return;
    translationWindowComesAndGoes();
    if (QTest::currentTestFailed())
        return;
    chooseOwnKeyProviderAndEnterKey();
    if (QTest::currentTestFailed())
        return;
    addPairBoundTo(QStringLiteral("ctrl+alt+g"), QStringLiteral("Ctrl+Alt+G"));
    if (QTest::currentTestFailed())
        return;
    readAboutPaneLinks();
    if (QTest::currentTestFailed())
        return;
    closeSettings();
    if (QTest::currentTestFailed())
        return;

    // The chord is Velarix's now.
    QTRY_VERIFY_WITH_TIMEOUT(m_log->contains("hot key 5 1800 grabbed"), kWaitMs);
    const QByteArray usersText = "users clipboard";
    const QByteArray usersData = "\x01\x02user";
    QVERIFY(m_target->command("clipboard-set " + usersText.toHex() + " application/x-velarix-user " + usersData.toHex()));
    const int requests = m_provider->requestCount("POST", QStringLiteral("/v1/chat/completions"));
    translateInTarget("Hello world");

    QTRY_COMPARE_WITH_TIMEOUT(m_target->lastText(), QStringLiteral("Hallo Welt [11]"), kWaitMs);
    QCOMPARE(m_provider->requestCount("POST", QStringLiteral("/v1/chat/completions")), requests + 1);
    QCOMPARE(m_provider->lastRequest().header("Authorization"), "Bearer " + kKey.toUtf8());
    const QByteArray restored = "application/x-velarix-user " + usersData.toHex();
    QTRY_VERIFY_WITH_TIMEOUT(m_target->clipboardDump().contains(restored), kWaitMs);
    const QList<QByteArray> formats = m_target->clipboardDump();
    QVERIFY2(formats.contains("text/plain " + usersText.toHex()), formats.join(", "));

    // What the windows stored: the settings file holds the choices but never the key.
    QFile settings(m_home.filePath(QStringLiteral("config/app.quorbel.velarix/settings.ini")));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    const QByteArray stored = settings.readAll();
    QVERIFY(stored.contains("ChatGPT"));
    QVERIFY(!stored.contains(kKey.toUtf8()));
    QVERIFY(!stored.contains(kKey.right(12).toUtf8()));

    failingPressesEachShowTheAlert();
}

void FirstLaunchX11Test::translateInTarget(const QByteArray &text)
{
    QVERIFY(m_target->command("focus edit"));
    QVERIFY(m_target->command("set-text " + text.toHex()));
    QVERIFY(m_target->command("select-all"));
    QVERIFY(m_target->waitForKeyboard(QString::fromUtf8(text)));
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+g")}));
}

void FirstLaunchX11Test::failingPressesEachShowTheAlert()
{
    // The provider cannot be reached: every press shows the alert, whichever way the one
    // before was dismissed (a screen reader's press, Return, a click), without a window
    // manager and then with one.
    m_providerDown = true;
    dismissThreeAlerts();
    if (QTest::currentTestFailed())
        return;
    FakeWindowManager windowManager;
    QVERIFY(windowManager.start());
    dismissThreeAlerts();
    if (QTest::currentTestFailed())
        return;

    // Reachable again: the next press translates.
    m_providerDown = false;
    translateInTarget("Good morning");
    QTRY_COMPARE_WITH_TIMEOUT(m_target->lastText(), QStringLiteral("Hallo Welt [12]"), kWaitMs);
}

void FirstLaunchX11Test::dismissThreeAlerts()
{
    for (int press = 1; press <= 3; ++press) {
        const int requests = m_provider->requestCount("POST", QStringLiteral("/v1/chat/completions"));
        translateInTarget("Good morning");
        if (QTest::currentTestFailed())
            return;
        const AtspiNode alert = await(QStringLiteral("Translation failed"));
        QVERIFY2(!alert.isNull(), qPrintable(QStringLiteral("no alert at press %1").arg(press)));
        QVERIFY(m_provider->requestCount("POST", QStringLiteral("/v1/chat/completions")) > requests);
        const AtspiNode ok = await(QStringLiteral("OK"), kPush, alert);
        QVERIFY(!ok.isNull());
        if (press == 1)
            QVERIFY(m_atspi.doAction(ok, QStringLiteral("Press")));
        else if (press == 2) {
            // Typed once the alert has the keyboard (it takes it once it is on screen).
            QTRY_VERIFY_WITH_TIMEOUT(m_atspi.hasState(ok, AtspiClient::State::focused), kWaitMs);
            QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        }
        else
            QVERIFY(click(ok));
        QVERIFY(gone(QStringLiteral("Translation failed"), QString()));
    }
}

void FirstLaunchX11Test::cleanupTestCase()
{
    if (m_velarix.state() != QProcess::NotRunning) {
        m_velarix.terminate();
        if (!m_velarix.waitForFinished(5000))
            m_velarix.kill();
    }
    m_target.reset();
    m_keyring.stop();
}

int main(int argc, char *argv[])
{
    X11TestSession session;
    if (!session.isRunning()) {
        fprintf(stderr, "cannot start the X11 test session: %s\n", qPrintable(session.error()));
        return 1;
    }
    qunsetenv("VELARIX_PLATFORM");
    QCoreApplication app(argc, argv);
    FirstLaunchX11Test test(session);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_first_launch_x11.moc"
