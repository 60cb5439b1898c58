// End to end on a private X server: Velarix's shell runs in this process on the X11 seams, a
// small target application holds the selection, xdotool plays the user, and an
// OpenAI-compatible fake on 127.0.0.1 translates.

#include "TargetApp.h"
#include "X11TestSession.h"
#include "Models/AppSettings.h"
#include "Shell/AppDelegate.h"
#include "Shell/AppModel.h"
#include "Shell/ShellWindows.h"
#include "support/FakeHttpServer.h"
#include "support/ProcessLog.h"
#include "support/TestStores.h"
#include "platform/PlatformServices.h"
#include "platform/qt/IniKeyValueStore.h"
#include "platform/qt/QtKeychainSecretStore.h"
#include "Models/KeychainStore.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QProcess>
#include <QTest>

#include <memory>

using namespace velarix;
using namespace velarix::test;

namespace {

// Windows that show nothing: the selection road never needs one here.
class QuietWindows final : public ShellWindows {
public:
    void showResultWindow(const QString &, const QString &, const QString &) override {}
    void showManualWindow() override {}
    void showOnboardingWindow() override {}
    bool bringManualWindowToFrontIfVisible() override { return false; }
    bool bringOnboardingToFrontIfVisible() override { return false; }
    bool isOnboardingVisible() const override { return false; }
    void activateApplication() override {}
    QCoro::Task<TranslationAlertChoice> presentTranslationError(QString, bool) override
    {
        co_return TranslationAlertChoice::dismissed;
    }
};

constexpr int kWaitMs = 10000;

} // namespace

class ShellX11Test final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void hotKeyReplacesTheSelection();
    void altRightClickMenuTranslatesWithThePair();
    void executableTranslatesWithItsOwnSettingsAndKeyring();
    void cleanupTestCase();

private:
    bool selectInTarget(const QString &text);
    void checkClipboardIsTheUsers();

    std::unique_ptr<TestStores> m_stores;
    std::unique_ptr<FakeHttpServer> m_server;
    std::unique_ptr<AppDelegate> m_delegate;
    std::unique_ptr<TargetApp> m_target;
    LanguagePair m_pair;
};

void ShellX11Test::initTestCase()
{
    m_stores = std::make_unique<TestStores>();
    m_server = std::make_unique<FakeHttpServer>();
    QVERIFY(m_server->isListening());
    m_server->setHandler([](const RecordedRequest &request) -> std::optional<FakeResponse> {
        if (request.method != "POST" || request.path != QLatin1String("/v1/chat/completions"))
            return std::nullopt;
        const QJsonArray messages = QJsonDocument::fromJson(request.body).object().value("messages").toArray();
        const QString text = messages.last().toObject().value("content").toString();
        const QJsonObject message{{"role", "assistant"}, {"content", QStringLiteral("Hallo Welt [%1]").arg(text.size())}};
        const QJsonObject reply{{"choices", QJsonArray{QJsonObject{{"index", 0}, {"message", message}}}}};
        return FakeResponse::json(200, QJsonDocument(reply).toJson(QJsonDocument::Compact));
    });
    qputenv("VELARIX_ENDPOINT_OPENAI", m_server->baseUrl().toString().toUtf8());

    AppSettings &settings = AppSettings::shared();
    settings.setCloudflareWorkerURL(m_server->baseUrl().toString());
    settings.setProvider(AIProvider::chatGPT);
    settings.setApiKey(QStringLiteral("sk-test-key"));
    m_pair.id = QUuid::createUuid();
    m_pair.source = QStringLiteral("English (US)");
    m_pair.target = QStringLiteral("German");
    m_pair.hotKey = KeyChord{17, KeyChord::control | KeyChord::option};  // ⌃⌥T
    settings.setPairs({m_pair});
    settings.setAutoReplace(true);
    settings.setDoubleHotKeyWindow(false);
    settings.setOptionRightClickMenu(true);
    settings.setHasSeenOnboarding(true);

    m_target = std::make_unique<TargetApp>();
    QVERIFY(m_target->start());

    // The road needs no window: the windows are a quiet stand-in, the tray has no panel.
    ShellViews views;
    views.windows = [](AppDelegate &) -> std::unique_ptr<ShellWindows> { return std::make_unique<QuietWindows>(); };
    m_delegate = std::make_unique<AppDelegate>(PlatformServices::create(PlatformBackend::X11), std::move(views));
    m_delegate->applicationDidFinishLaunching();
    QVERIFY(m_delegate->model());
    QTRY_COMPARE_WITH_TIMEOUT(m_delegate->model()->accessibilityState(), AccessibilityPermission::State::Granted, kWaitMs);
    // The deferred start registered the hot key and the menu listens.
    QTRY_COMPARE_WITH_TIMEOUT(m_delegate->model()->status(), QStringLiteral("Alt‑menu: active"), kWaitMs);
}

bool ShellX11Test::selectInTarget(const QString &text)
{
    return m_target->command("clipboard-set " + QByteArray("users clipboard").toHex()
                             + " application/x-velarix-user " + QByteArray("\x01\x02user").toHex())
        && m_target->command("focus edit") && m_target->command("set-text " + text.toUtf8().toHex())
        && m_target->command("select-all");
}

void ShellX11Test::checkClipboardIsTheUsers()
{
    // The target application learns of a new clipboard owner from an X event that can come
    // after our request to read it, and until then lists the formats of the owner it last
    // read (the paste offer) beside the new owner's data: ask again until both agree.
    QList<QByteArray> formats;
    const auto isTheUsers = [&] {
        formats = m_target->clipboardDump();
        return formats.contains("text/plain " + QByteArray("users clipboard").toHex())
            && formats.contains("application/x-velarix-user " + QByteArray("\x01\x02user").toHex());
    };
    QVERIFY2(QTest::qWaitFor(isTheUsers, kWaitMs), formats.join(", "));
}

void ShellX11Test::hotKeyReplacesTheSelection()
{
    QVERIFY(selectInTarget(QStringLiteral("Hello world")));
    const int requests = m_server->requestCount("POST", QStringLiteral("/v1/chat/completions"));
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+t")}));

    QTRY_COMPARE_WITH_TIMEOUT(m_target->lastText(), QStringLiteral("Hallo Welt [11]"), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!m_delegate->model()->isBusy(), kWaitMs);
    QCOMPARE(m_delegate->model()->status(), QStringLiteral("Done · EN-US-DE"));
    QCOMPARE(m_server->requestCount("POST", QStringLiteral("/v1/chat/completions")), requests + 1);
    QCOMPARE(m_server->lastRequest().header("Authorization"), QByteArray("Bearer sk-test-key"));
    checkClipboardIsTheUsers();
}

void ShellX11Test::altRightClickMenuTranslatesWithThePair()
{
    QVERIFY(selectInTarget(QStringLiteral("Good morning")));
    // The target window spans (100, 100) to (500, 300); the line edit is at its top.
    QVERIFY(xdotool({QStringLiteral("mousemove"), QStringLiteral("250"), QStringLiteral("125")}));
    QVERIFY(xdotool({QStringLiteral("keydown"), QStringLiteral("alt"), QStringLiteral("click"), QStringLiteral("3"),
                     QStringLiteral("keyup"), QStringLiteral("alt")}));
    QMenu *menu = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) != nullptr, kWaitMs);
    QCOMPARE(menu->objectName(), QStringLiteral("VelarixOptionClickMenu"));
    QAction *choice = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->text() == QStringLiteral("Translate English (US) → German"))
            choice = action;
    }
    QVERIFY(choice);
    // The user picks the pair's entry: Return on the active item.
    menu->setActiveAction(choice);
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));

    QTRY_COMPARE_WITH_TIMEOUT(m_target->lastText(), QStringLiteral("Hallo Welt [12]"), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!m_delegate->model()->isBusy(), kWaitMs);
    QCOMPARE(m_delegate->model()->status(), QStringLiteral("Done · EN-US-DE"));
    checkClipboardIsTheUsers();
}

void ShellX11Test::executableTranslatesWithItsOwnSettingsAndKeyring()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString config = home.filePath(QStringLiteral("config"));
    const QString data = home.filePath(QStringLiteral("data"));
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    for (const QString &dir : {config, data, runtime})
        QVERIFY(QDir().mkpath(dir));
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.remove(QStringLiteral("VELARIX_PLATFORM"));

    // A keyring of the session's own, unlocked with an empty password.
    if (QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty())
        QSKIP("gnome-keyring-daemon is not installed");
    QProcess keyring;
    keyring.setProcessEnvironment(environment);
    keyring.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    keyring.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("printf '\\n' | exec gnome-keyring-daemon "
                                                                              "--foreground --unlock --components=secrets")});
    QVERIFY(keyring.waitForStarted(kWaitMs));
    const auto keyringUp = [] {
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"))
            .value();
    };
    QTRY_VERIFY_WITH_TIMEOUT(keyringUp(), kWaitMs);

    // The settings file and the API key, as the settings window would have left them.
    IniKeyValueStore defaults(config + QStringLiteral("/app.quorbel.velarix/settings.ini"));
    QtKeychainSecretStore secrets;
    QVERIFY(KeychainStore(defaults, secrets).save(QStringLiteral("sk-exec-key"), apiKeyAccount(AIProvider::chatGPT)));
    LanguagePair pair;
    pair.id = QUuid::createUuid();
    pair.source = QStringLiteral("English (US)");
    pair.target = QStringLiteral("German");
    pair.hotKey = KeyChord{5, KeyChord::control | KeyChord::option};  // ⌃⌥G
    defaults.setString(QString::fromLatin1(SettingsKey::provider), rawValue(AIProvider::chatGPT));
    defaults.setData(QString::fromLatin1(SettingsKey::pairs), encodeLanguagePairs({pair}));
    defaults.setBool(QString::fromLatin1(SettingsKey::autoReplace), true);
    defaults.setBool(QString::fromLatin1(SettingsKey::doubleHotKeyWindow), false);
    defaults.setBool(QString::fromLatin1(SettingsKey::optionRightClickMenu), false);
    defaults.setBool(QString::fromLatin1(SettingsKey::hasSeenOnboarding), true);
    defaults.setString(QString::fromLatin1(SettingsKey::cloudflareWorkerURL), m_server->baseUrl().toString());
    defaults.sync();

    QProcess velarix;
    QProcessEnvironment appEnvironment = environment;
    appEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    appEnvironment.insert(QStringLiteral("VELARIX_ENDPOINT_OPENAI"), m_server->baseUrl().toString());
    appEnvironment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("app.quorbel.velarix.platform.debug=true"));
    velarix.setProcessEnvironment(appEnvironment);
    ProcessLog log(velarix);
    velarix.start(QStringLiteral(VELARIX_EXECUTABLE), {});
    QVERIFY(velarix.waitForStarted(kWaitMs));
    // Ready once it says its hot key is grabbed. (Probing the chord with a grab of our own
    // could take it first and leave Velarix without it.)
    QTRY_VERIFY_WITH_TIMEOUT(log.contains("hot key 5 1800 grabbed"), kWaitMs);

    QVERIFY(selectInTarget(QStringLiteral("Executable")));
    const int requests = m_server->requestCount("POST", QStringLiteral("/v1/chat/completions"));
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+g")}));
    QTRY_COMPARE_WITH_TIMEOUT(m_target->lastText(), QStringLiteral("Hallo Welt [10]"), kWaitMs);
    QCOMPARE(m_server->requestCount("POST", QStringLiteral("/v1/chat/completions")), requests + 1);
    QCOMPARE(m_server->lastRequest().header("Authorization"), QByteArray("Bearer sk-exec-key"));
    // The restore happens just after the paste; give it its bounded time.
    QTRY_VERIFY_WITH_TIMEOUT(m_target->clipboardDump().contains("application/x-velarix-user " + QByteArray("\x01\x02user").toHex()),
                             kWaitMs);
    checkClipboardIsTheUsers();

    velarix.terminate();
    if (!velarix.waitForFinished(5000))
        velarix.kill();
    keyring.terminate();
    if (!keyring.waitForFinished(5000))
        keyring.kill();
}

void ShellX11Test::cleanupTestCase()
{
    m_delegate.reset();
    m_target.reset();
    qunsetenv("VELARIX_ENDPOINT_OPENAI");
}

int main(int argc, char *argv[])
{
    X11TestSession session;
    if (!session.isRunning()) {
        fprintf(stderr, "cannot start the X11 test session: %s\n", qPrintable(session.error()));
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
    qunsetenv("VELARIX_PLATFORM");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ShellX11Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shell_x11.moc"
