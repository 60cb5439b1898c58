// End to end under a private X server and D-Bus session with a gnome-keyring of its own and
// a fake provider: a key typed into the key sheet is checked against the provider's model
// list, stored in the keyring, and the model chosen from the list is what the next
// translation request carries. A key stored in a keyring that is locked is said to be there,
// and shows once the keyring is unlocked and the page read again.
#include "../../platform/X11TestSession.h"

#include "Models/AppSettings.h"
#include "Models/KeychainStore.h"
#include "Services/Offline/OfflineEngineGroup.h"
#include "Services/Translation/TranslationService.h"
#include "Views/Settings/APIKeyEditSheet.h"
#include "Views/Settings/SettingsForm.h"
#include "Views/Settings/TranslationCategoryView.h"
#include "Views/Settings/TranslationSettingsModel.h"
#include "platform/qt/IniKeyValueStore.h"
#include "platform/qt/QtKeychainSecretStore.h"
#include "support/AwaitTask.h"
#include "support/FakeHttpServer.h"
#include "support/SecretServiceLock.h"
#include "support/TestKeyring.h"
#include "support/StateWait.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

using namespace velarix;
using namespace velarix::test;

namespace {

constexpr auto kWaitMs = velarix::test::kStateWaitMs;
// The one key the fake provider accepts; later checks look for its first 8 characters ("sk-e2e-0")
// and its last 4 ("KEY9") in what the page shows.
const QString kKey = QStringLiteral("sk-e2e-0123456789abcdefKEY9");

// Returns the first visible widget of type T whose accessible name equals `name`; a button with no
// accessible name is matched by its text instead. Hidden widgets are skipped, so a button the page
// keeps but hides counts as absent and the helper returns nullptr.
template<typename T>
T *findByName(QWidget *root, const QString &name)
{
    for (T *w : root->findChildren<T *>()) {
        QString label = w->accessibleName();
        if (auto *button = qobject_cast<QAbstractButton *>(w); button && label.isEmpty())
            label = button->text();
        if (label == name && w->isVisible())
            return w;
    }
    return nullptr;
}

// Matches the item by its exact shown text, then emits activated() by hand, because
// setCurrentIndex() only emits currentIndexChanged and the page may react only to activated. If
// the text is missing, QVERIFY2 records the failure and returns from this helper, not from the
// calling test.
void choose(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

} // namespace

class TranslationSettingsX11Test : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void keyTypedIsVerifiedStoredAndItsModelUsed();
    void storedKeyInALockedKeyring_data();
    void storedKeyInALockedKeyring();

private:
    QTemporaryDir m_home;
    TestKeyring m_keyring;
    std::unique_ptr<FakeHttpServer> m_provider;
};

void TranslationSettingsX11Test::initTestCase()
{
    QVERIFY(m_home.isValid());
    // scripts/deps.sh installs the daemon: without it the set-up is broken, not the test moot.
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty(),
             "gnome-keyring-daemon is not installed (scripts/deps.sh installs gnome-keyring)");
    // gnome-keyring gets a home and XDG directories of its own inside the temporary directory, so
    // the user's real keyring is never touched. The runtime directory is limited to its owner
    // (0700), as the XDG base directory rules require of XDG_RUNTIME_DIR.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *dir : {"data", "config", "runtime"})
        QVERIFY(QDir().mkpath(m_home.filePath(QString::fromLatin1(dir))));
    QFile::setPermissions(m_home.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment.insert(QStringLiteral("HOME"), m_home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("runtime")));
    QVERIFY(m_keyring.start(environment, kWaitMs));

    // The provider: its model list answers only the right key.
    m_provider = std::make_unique<FakeHttpServer>();
    QVERIFY(m_provider->isListening());
    // The Authorization header is checked before the path, so with any other key every request,
    // chat completions included, gets 401. The model list mixes whisper-1 with chat models so the
    // picker's filtering can be checked.
    m_provider->setHandler([](const RecordedRequest &request) -> std::optional<FakeResponse> {
        if (request.header("Authorization") != "Bearer " + kKey.toUtf8())
            return FakeResponse::json(401, R"({"error":{"message":"Incorrect API key provided"}})");
        if (request.method == "GET" && request.path == QLatin1String("/v1/models")) {
            return FakeResponse::json(
                200, R"({"data":[{"id":"gpt-5-mini"},{"id":"whisper-1"},{"id":"gpt-4.1"},{"id":"gpt-5-nano"}]})");
        }
        if (request.method == "POST" && request.path == QLatin1String("/v1/chat/completions")) {
            const QJsonObject message{{"role", "assistant"}, {"content", QStringLiteral("Hallo Welt")}};
            const QJsonObject reply{{"choices", QJsonArray{QJsonObject{{"index", 0}, {"message", message}}}}};
            return FakeResponse::json(200, QJsonDocument(reply).toJson(QJsonDocument::Compact));
        }
        return std::nullopt;
    });
    // Points the application's OpenAI endpoint at the fake server; cleanupTestCase() removes it
    // again.
    qputenv("VELARIX_ENDPOINT_OPENAI", m_provider->baseUrl().toString().toUtf8());
}

void TranslationSettingsX11Test::cleanupTestCase()
{
    qunsetenv("VELARIX_ENDPOINT_OPENAI");
    m_keyring.stop();
}

void TranslationSettingsX11Test::keyTypedIsVerifiedStoredAndItsModelUsed()
{
    // The settings file sits in the private config directory; the locked-keyring rows use files of
    // their own.
    const QString settingsFile = m_home.filePath(QStringLiteral("config/settings.ini"));
    IniKeyValueStore defaults(settingsFile);
    QtKeychainSecretStore secrets;
    AppSettings settings(defaults, secrets);
    OfflineEngineConfig engines;
    engines.dataDirectory = m_home.filePath(QStringLiteral("data"));
    // The lambda holds `settings` by reference; `group` is declared after `settings` and so is
    // destroyed first.
    engines.selectedProvider = [&settings] { return std::optional<AIProvider>(settings.provider()); };
    OfflineEngineGroup group(engines);
    TranslationSettingsModel model(settings, group);

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(buildSettingsForm((new TranslationCategoryView(model))->sections(), nullptr, &window));
    window.resize(600, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, kStateWaitMs));

    // Pro Mode on, then ChatGPT from the platform menu.
    auto *proMode = findByName<QCheckBox>(&window, QStringLiteral("I want to use my own AI models"));
    QVERIFY(proMode);
    // Clicks 8 pixels from the left edge, where the check box's indicator is drawn; QTRY waits in
    // case the setting changes only after the event is handled.
    QTest::mouseClick(proMode, Qt::LeftButton, {}, QPoint(8, proMode->height() / 2));
    QTRY_VERIFY(settings.useOwnAI());
    auto *platform = findByName<QComboBox>(&window, QStringLiteral("Platform"));
    QVERIFY(platform);
    choose(platform, QStringLiteral("ChatGPT"));
    QCOMPARE(settings.provider(), AIProvider::chatGPT);

    // A wrong key first: refused, not stored, and its text never shows the key.
    auto *addKey = findByName<QPushButton>(&window, QStringLiteral("Add Key…"));
    QVERIFY(addKey);
    const QString wrongKey = QStringLiteral("sk-wrong-key-000000000");
    // Opens the key sheet and waits until its field has the focus. The field is selected first, so
    // the new key replaces any earlier text. The key is typed after two spaces; the stored key
    // later compares equal to kKey, so the spaces must be dropped before storing. Return submits,
    // and the helper waits until the sheet is gone from the window, not merely hidden.
    const auto typeKey = [&](QPushButton *button, const QString &key) {
        QTest::mouseClick(button, Qt::LeftButton);
        APIKeyEditSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = window.findChild<APIKeyEditSheet *>()) != nullptr && sheet->isVisible());
        auto *field = sheet->findChild<QLineEdit *>();
        QTRY_VERIFY(field->hasFocus());
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("  ") + key);
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(window.findChild<APIKeyEditSheet *>() == nullptr);
    };
    // A key's check is over once the provider was asked for its list with it and the list is
    // no longer loading: then it is verified or refused.
    const auto checkedWith = [&](const QString &key) {
        return QTest::qWaitFor(
            [&] {
                // On the second check the request count is already above zero from the wrong key,
                // so only the Authorization header of the last request tells which key was
                // checked.
                return m_provider->requestCount("GET", QStringLiteral("/v1/models")) > 0
                    && m_provider->lastRequest().header("Authorization") == "Bearer " + key.toUtf8()
                    && !model.isLoadingModels();
            },
            kWaitMs);
    };
    typeKey(addKey, wrongKey);
    QVERIFY(checkedWith(wrongKey));
    QVERIFY(model.modelsError().has_value());
    QVERIFY(!model.apiKeyVerified());
    // The last 12 characters of the wrong key ("ey-000000000") must appear in no label, not even
    // in an error message.
    for (QLabel *label : window.findChildren<QLabel *>())
        QVERIFY2(!label->text().contains(wrongKey.right(12)), qPrintable(label->text()));
    // A refused key leaves nothing in the keyring for the ChatGPT account.
    QCOMPARE(KeychainStore(defaults, secrets).read(apiKeyAccount(AIProvider::chatGPT)), std::nullopt);

    // The right key: verified through the list, stored in the keyring.
    auto *editKey = findByName<QPushButton>(&window, QStringLiteral("Edit Key…"));
    QVERIFY(editKey);
    typeKey(editKey, kKey);
    QVERIFY(checkedWith(kKey));
    QVERIFY(model.apiKeyVerified());
    QCOMPARE(model.modelsError(), std::nullopt);
    QCOMPARE(model.keyStorageError(), std::nullopt);
    // A second store instance, so the read below goes to the keyring rather than through the
    // instance that wrote the key.
    QtKeychainSecretStore freshKeyring;
    QCOMPARE(KeychainStore(defaults, freshKeyring).read(apiKeyAccount(AIProvider::chatGPT)), kKey);
    auto *keyWell = findByName<QLabel>(&window, QStringLiteral("API Key status"));
    QVERIFY(keyWell);
    QVERIFY(keyWell->text().endsWith(kKey.right(4)));
    QVERIFY(!keyWell->text().contains(kKey.left(8)));

    // The list (chat models only) and a choice from it.
    auto *picker = findByName<QComboBox>(&window, QStringLiteral("Model"));
    QVERIFY(picker);
    QStringList listed;
    // Collects item data (model ids), not display texts; choose() below matches by display text,
    // so this entry must show exactly "gpt-4.1".
    for (int i = 0; i < picker->count(); ++i)
        listed << picker->itemData(i).toString();
    QVERIFY2(listed.contains(QStringLiteral("gpt-4.1")) && !listed.contains(QStringLiteral("whisper-1")),
             qPrintable(listed.join(QLatin1Char(','))));
    choose(picker, QStringLiteral("gpt-4.1"));
    QCOMPARE(settings.model(), QStringLiteral("gpt-4.1"));

    // The next translation carries that model and the stored key; so do settings loaded anew.
    LanguagePair pair;
    pair.id = QUuid::createUuid();
    pair.source = QStringLiteral("English (US)");
    pair.target = QStringLiteral("German");
    // A second AppSettings built from the same settings file and a fresh keyring store stands for
    // the next start of the application.
    AppSettings restarted(defaults, freshKeyring);
    QCOMPARE(restarted.provider(), AIProvider::chatGPT);
    // The key is read off the event loop's thread.
    QTRY_COMPARE_WITH_TIMEOUT(restarted.apiKeyState(), APIKeyState::known, kWaitMs);
    QCOMPARE(restarted.apiKey(), kKey);
    // Each settings object must give the same request: the chat path, the stored key and the
    // chosen model. lastRequest() is read right after each translation, so it is the request that
    // translation made.
    for (AppSettings *used : {&settings, &restarted}) {
        const auto outcome = awaitTask(translateText(QStringLiteral("Hello world"), pair, *used), kWaitMs);
        QVERIFY(outcome.finished && !outcome.error);
        QCOMPARE(*outcome.value, QStringLiteral("Hallo Welt"));
        const RecordedRequest request = m_provider->lastRequest();
        QCOMPARE(request.path, QStringLiteral("/v1/chat/completions"));
        QCOMPARE(request.header("Authorization"), "Bearer " + kKey.toUtf8());
        QCOMPARE(QJsonDocument::fromJson(request.body).object().value("model").toString(), QStringLiteral("gpt-4.1"));
    }
}

void TranslationSettingsX11Test::storedKeyInALockedKeyring_data()
{
    QTest::addColumn<bool>("byButton");

    // The user unlocks the keyring elsewhere and comes back to the page.
    QTest::newRow("back on the page") << false;
    // The user asks from the page: the keyring's prompt opens and is answered.
    QTest::newRow("unlock from the page") << true;
}

void TranslationSettingsX11Test::storedKeyInALockedKeyring()
{
    QFETCH(bool, byButton);

    // A key stored in an earlier session; the keyring is locked at start and its prompt dismissed.
    const QString settingsFile = m_home.filePath(QStringLiteral("config/locked-%1.ini").arg(QTest::currentDataTag()));
    IniKeyValueStore defaults(settingsFile);
    QtKeychainSecretStore secrets;
    const QString stored = QStringLiteral("sk-locked-0123456789abcdefLCKD");
    const QString account = apiKeyAccount(AIProvider::chatGPT);
    // The key is written while the keyring is still unlocked, and the presence flags are set, so
    // the settings know a key exists without being able to read it once the keyring is locked.
    QCOMPARE(secrets.write(QString::fromLatin1(kKeychainService), account, stored.toUtf8()), SecretStore::Status::Ok);
    defaults.setBool(keychainPresenceKey(account), true);
    defaults.setBool(QString::fromLatin1(kKeychainPresenceMigratedKey), true);
    defaults.setBool(QString::fromLatin1(SettingsKey::useOwnAI), true);
    defaults.setString(QString::fromLatin1(SettingsKey::provider), rawValue(AIProvider::chatGPT));
    // The prompter is claimed before locking, so the keyring's unlock prompt reaches the test and
    // not a desktop dialog.
    QVERIFY(SecretServiceLock::claimPrompter());
    QVERIFY(SecretServiceLock::lock());
    // Unlocks on every exit, including a failed check, so the next row and the next test find the
    // keyring open.
    const auto unlockAtEnd = qScopeGuard([] { SecretServiceLock::unlock(); });
    AppSettings settings(defaults, secrets);
    QTRY_COMPARE_WITH_TIMEOUT(settings.apiKeyState(), APIKeyState::unreadable, kWaitMs);
    OfflineEngineConfig engines;
    engines.dataDirectory = m_home.filePath(QStringLiteral("data"));
    OfflineEngineGroup group(engines);
    // This model-list fetcher returns an empty list at once, so no request reaches the fake
    // provider in these rows.
    TranslationSettingsModel model(settings, group, [](AIProvider, QString) -> QCoro::Task<QList<RemoteModel>> {
        co_return QList<RemoteModel>{};
    });

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(buildSettingsForm((new TranslationCategoryView(model))->sections(), nullptr, &window));
    window.resize(600, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, kStateWaitMs));

    // The row says the key is there and locked away; nothing offers to add a key.
    auto *keyWell = findByName<QLabel>(&window, QStringLiteral("API Key status"));
    QVERIFY(keyWell);
    QTRY_COMPARE_WITH_TIMEOUT(keyWell->text(), QStringLiteral("An API key is stored, but the keychain is locked."),
                              kWaitMs);
    // "Add Key…" may still exist but hidden; findByName() skips hidden widgets and so returns
    // nullptr.
    QCOMPARE(findByName<QPushButton>(&window, QStringLiteral("Add Key…")), nullptr);
    QVERIFY(findByName<QPushButton>(&window, QStringLiteral("Edit Key…")));

    if (byButton) {
        // Unlock… must open the keyring's prompt. The keyring is unlocked while the prompt is
        // open, and then the prompt is closed, as if it had been answered.
        HeldPrompter prompter;
        QVERIFY(prompter.serve());
        auto *unlock = findByName<QPushButton>(&window, QStringLiteral("Unlock…"));
        QVERIFY(unlock);
        QTest::mouseClick(unlock, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(prompter.isOpen(), kWaitMs);
        QVERIFY(SecretServiceLock::unlock());
        prompter.close();
    } else {
        QVERIFY(SecretServiceLock::unlock());
        // Unlocking alone does not refresh the state: after pending events run it is still
        // unreadable. Only showing the page again makes it read the key anew.
        window.hide();
        QCoreApplication::processEvents();
        QCOMPARE(settings.apiKeyState(), APIKeyState::unreadable);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, kStateWaitMs));
    }
    QTRY_COMPARE_WITH_TIMEOUT(settings.apiKeyState(), APIKeyState::known, kWaitMs);
    QCOMPARE(settings.apiKey(), stored);
    // The well switches from the locked notice to the masked form of the stored key.
    QTRY_COMPARE(keyWell->text(), TranslationSettingsModel::maskedAPIKey(stored));
    QVERIFY(findByName<QPushButton>(&window, QStringLiteral("Edit Key…")));
    QCOMPARE(findByName<QPushButton>(&window, QStringLiteral("Unlock…")), nullptr);
}

int main(int argc, char *argv[])
{
    // The private X server is started before QApplication. If it cannot start, the run fails with
    // exit code 1 and no test runs.
    X11TestSession session;
    if (!session.isRunning()) {
        fprintf(stderr, "cannot start the X11 test session: %s\n", qPrintable(session.error()));
        return 1;
    }
    // The platform plugin is chosen when QApplication is constructed, so xcb must be set before
    // it; an inherited VELARIX_PLATFORM is removed from the environment first.
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("VELARIX_PLATFORM");
    QApplication app(argc, argv);
    TranslationSettingsX11Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_translation_settings_x11.moc"
