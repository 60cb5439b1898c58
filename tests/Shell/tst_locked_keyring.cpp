// A keyring that is locked when Velarix starts (as after an automatic login), on gnome-keyring
// in a private D-Bus session (run_keyring_test.sh): the settings load without holding up the
// event loop, a press while the keyring is locked says so in one sentence, and once the keyring
// is unlocked the next press translates with the stored key, against a provider on 127.0.0.1.
// A press that opens the keyring's unlock prompt waits for it, however long it is open, and
// copies from the window of the press once the prompt has given the keyboard back.
#include "ShellFixture.h"
#include "Models/Localization.h"
#include "Services/Translation/TranslationError.h"
#include "Services/Translation/TranslationTrace.h"
#include "Shell/ErrorDescription.h"
#include "Shell/TranslateSelection.h"
#include "platform/qt/QtKeychainSecretStore.h"
#include "support/AwaitTask.h"
#include "support/FakeHttpServer.h"
#include "support/SecretServiceLock.h"
#include "support/StateWait.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimer>

using namespace velarix;
using namespace velarix::test;

namespace {

const QString kKey = QStringLiteral("sk-locked-keyring-1");
const QString kText = QStringLiteral("text/plain");

LanguagePair germanPair()
{
    LanguagePair pair;
    pair.id = QUuid::createUuid();
    pair.source = QStringLiteral("English (US)");
    pair.target = QStringLiteral("German");
    return pair;
}

} // namespace

class LockedKeyringTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void lockedAtStart_data();
    void lockedAtStart();
    void unlockedDuringPress_data();
    void unlockedDuringPress();

private:
    // Presses the chord over "Hello world" in the application in front; what the press ended with.
    TaskOutcome<TranslateSelectionResult> press(ShellFixture &fixture, TranslationTrace &trace);
    // The same, started: the outcome fills in as the press ends.
    std::shared_ptr<TaskOutcome<TranslateSelectionResult>> startPress(ShellFixture &fixture, TranslationTrace &trace,
                                                                      TranslateOutputMode mode);

    std::unique_ptr<FakeHttpServer> m_provider;
    // One store for the whole run, like the application's.
    QtKeychainSecretStore m_keyring;
};

void LockedKeyringTest::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("VELARIX_PRIVATE_KEYRING"))
        QFAIL("run through run_keyring_test.sh, which starts a private keyring daemon");
    QVERIFY(SecretServiceLock::claimPrompter());

    m_provider = std::make_unique<FakeHttpServer>();
    QVERIFY(m_provider->isListening());
    m_provider->setHandler([](const RecordedRequest &request) -> std::optional<FakeResponse> {
        if (request.header("Authorization") != "Bearer " + kKey.toUtf8())
            return FakeResponse::json(401, R"({"error":{"message":"Incorrect API key provided"}})");
        if (request.method == "POST" && request.path == QLatin1String("/v1/chat/completions")) {
            const QJsonObject message{{"role", "assistant"}, {"content", "Hallo Welt"}};
            const QJsonObject reply{{"choices", QJsonArray{QJsonObject{{"index", 0}, {"message", message}}}}};
            return FakeResponse::json(200, QJsonDocument(reply).toJson(QJsonDocument::Compact));
        }
        return std::nullopt;
    });
    qputenv("VELARIX_ENDPOINT_OPENAI", m_provider->baseUrl().toString().toUtf8());
}

void LockedKeyringTest::cleanup()
{
    if (SecretServiceLock::isLocked() != false)
        QVERIFY(SecretServiceLock::unlock());
}

std::shared_ptr<TaskOutcome<TranslateSelectionResult>>
LockedKeyringTest::startPress(ShellFixture &fixture, TranslationTrace &trace, TranslateOutputMode mode)
{
    const std::optional<quint64> pressWindow = fixture.focus.focusWindow();
    // The application copies its selection when the keystroke reaches its window; a copy
    // keystroke that went to another window (the prompt) copies nothing. It pastes by reading
    // the clipboard.
    // The paste replaces the selection: a copy after it finds nothing selected.
    auto pasted = std::make_shared<bool>(false);
    fixture.keys.setReaction([&fixture, pressWindow, pasted](const MemoryKeySynth::Posted &posted) {
        if (fixture.focus.focusWindow() != pressWindow)
            return;
        if (posted.command == KeySynth::Command::Copy) {
            if (*pasted)
                return;
            ClipboardSnapshot selection;
            selection.formats = {{kText, QByteArrayLiteral("Hello world")}};
            fixture.clipboard.writeAsOther(selection);
        } else {
            *pasted = fixture.clipboard.readAsOther(kText).has_value();
        }
    });
    SelectionServices services{fixture.clipboard, fixture.keys, fixture.focus, *fixture.permission, fixture.timers,
                               *fixture.settings, trace, {}, {}};
    return startTask(translateSelection(germanPair(), mode, true, services));
}

TaskOutcome<TranslateSelectionResult> LockedKeyringTest::press(ShellFixture &fixture, TranslationTrace &trace)
{
    const auto outcome = startPress(fixture, trace, TranslateOutputMode::windowOnly);
    // The keychain and the provider answer in real time; the bound only ends a hung run.
    if (!fixture.timers.runUntil([&] { return outcome->finished; }, 60000))
        qWarning("the press did not finish");
    return *outcome;
}

void LockedKeyringTest::lockedAtStart_data()
{
    QTest::addColumn<QString>("account");

    QTest::newRow("key of the provider") << apiKeyAccount(AIProvider::chatGPT);
    // Moved to the provider's account once the keyring can be read, not before.
    QTest::newRow("key of an earlier release") << QString::fromLatin1(kLegacyAPIKeyAccount);
}

void LockedKeyringTest::lockedAtStart()
{
    QFETCH(QString, account);

    // The key an earlier run stored; then the keyring was locked, as at the next login.
    m_provider->clearRequests();
    ShellFixture fixture;
    const QString service = QString::fromLatin1(kKeychainService);
    for (const QString &stale : {apiKeyAccount(AIProvider::chatGPT), QString::fromLatin1(kLegacyAPIKeyAccount)})
        m_keyring.remove(service, stale);
    QCOMPARE(m_keyring.write(service, account, kKey.toUtf8()), SecretStore::Status::Ok);
    fixture.defaults->setString(QString::fromLatin1(SettingsKey::provider), rawValue(AIProvider::chatGPT));
    fixture.defaults->setBool(keychainPresenceKey(account), true);
    fixture.defaults->setBool(QString::fromLatin1(kKeychainPresenceMigratedKey), true);
    QVERIFY(SecretServiceLock::lock());

    // Start-up: the event loop keeps turning while the keychain is asked.
    int ticksWhileReading = 0;
    std::unique_ptr<AppSettings> settings;
    QTimer ticker;
    ticker.setInterval(0);
    connect(&ticker, &QTimer::timeout, this, [&] {
        if (settings && settings->apiKeyState() == APIKeyState::reading)
            ++ticksWhileReading;
    });
    ticker.start();
    settings = std::make_unique<AppSettings>(*fixture.defaults, m_keyring);
    QCOMPARE(settings->apiKeyState(), APIKeyState::reading);
    QTRY_VERIFY_WITH_TIMEOUT(settings->apiKeyState() != APIKeyState::reading, kStateWaitMs);
    ticker.stop();
    QVERIFY(ticksWhileReading > 0);
    QCOMPARE(settings->apiKeyState(), APIKeyState::unreadable);
    // The item is believed there all the same.
    QCOMPARE(fixture.defaults->boolValue(keychainPresenceKey(account)), std::optional<bool>(true));
    fixture.settings = std::move(settings);

    // A press while it is locked: one sentence saying so, in the interface language; the
    // clipboard is not touched and nothing goes to the provider.
    for (const AppLanguage language : {AppLanguage::english, AppLanguage::german}) {
        fixture.settings->setAppLanguage(language);
        TranslationTrace trace;
        const TaskOutcome<TranslateSelectionResult> locked = press(fixture, trace);
        QVERIFY(locked.finished);
        const std::optional<TranslationError> error = locked.errorAs<TranslationError>();
        QVERIFY(error);
        QCOMPARE(error->kind(), TranslationError::Kind::keychainLocked);
        const QString sentence = errorDescription(locked.error);
        QCOMPARE(sentence, localizedText(language, TranslationError::englishText(TranslationError::Kind::keychainLocked)));
        QVERIFY(sentence.contains(language == AppLanguage::german ? QStringLiteral("Schlüsselbund")
                                                                   : QStringLiteral("keychain")));
        QVERIFY(fixture.keys.posted().isEmpty());
    }
    QCOMPARE(m_provider->requestCount(), 0);
    QCOMPARE(fixture.settings->apiKeyState(), APIKeyState::unreadable);

    // The user unlocks the keyring; the next press reads the key and translates.
    QVERIFY(SecretServiceLock::unlock());
    TranslationTrace trace;
    const TaskOutcome<TranslateSelectionResult> unlocked = press(fixture, trace);
    QVERIFY(unlocked.finished);
    QVERIFY2(!unlocked.error, qPrintable(errorDescription(unlocked.error)));
    QCOMPARE(unlocked.value->translated, QStringLiteral("Hallo Welt"));
    QCOMPARE(m_provider->requestCount("POST", QStringLiteral("/v1/chat/completions")), 1);
    QCOMPARE(fixture.settings->apiKey(), kKey);
    QCOMPARE(fixture.settings->apiKeyState(), APIKeyState::known);
    const SecretStore::ReadResult moved = m_keyring.read(service, apiKeyAccount(AIProvider::chatGPT));
    QCOMPARE(moved.status, SecretStore::Status::Ok);
    QCOMPARE(moved.data, kKey.toUtf8());
}

namespace {

// Where the keyboard focus goes once the unlock prompt closes.
enum class FocusReturn { withPromptClosing, afterCopyWaits, elsewhere };

constexpr quint64 kPressWindow = 0x1400007;
constexpr quint64 kPromptWindow = 0x2600003;
constexpr quint64 kOtherWindow = 0x3200005;
// The bound of a single answer of the keyring in the press tests: short, so that the prompt is
// open many times longer than any one answer takes.
constexpr int kPromptAnswerBoundMs = 300;

bool traceHas(const TranslationTrace &trace, const QString &label)
{
    const QList<TraceEvent> events = trace.events();
    return std::any_of(events.cbegin(), events.cend(), [&](const TraceEvent &event) { return event.label == label; });
}

} // namespace

Q_DECLARE_METATYPE(FocusReturn)

void LockedKeyringTest::unlockedDuringPress_data()
{
    QTest::addColumn<FocusReturn>("focusReturn");
    // How long the user takes over the prompt, counted in single answers of the keyring.
    QTest::addColumn<int>("promptOpenAnswers");

    QTest::newRow("focus back as the prompt closes") << FocusReturn::withPromptClosing << 10;
    // The window manager hands the keyboard back a moment after the prompt went.
    QTest::newRow("focus back after the prompt closed") << FocusReturn::afterCopyWaits << 10;
    // The user went on to another window: nothing is copied from it.
    QTest::newRow("focus goes elsewhere") << FocusReturn::elsewhere << 10;
    // The user takes longer over the password than the keyring store waits for any answer as
    // shipped (the longest bound it knows), many times the bound this test gives it.
    QTest::newRow("prompt open past every bound of the keyring's")
        << FocusReturn::withPromptClosing
        << 10 + QtKeychainSecretStore::Timings{}.answerBoundMs / kPromptAnswerBoundMs;
}

void LockedKeyringTest::unlockedDuringPress()
{
    QFETCH(FocusReturn, focusReturn);
    QFETCH(int, promptOpenAnswers);

    // Short bounds for single answers of the keyring: the prompt stays open many times longer.
    const QtKeychainSecretStore::Timings timings{kPromptAnswerBoundMs, 50};
    QtKeychainSecretStore keyring(timings);
    m_provider->clearRequests();
    ShellFixture fixture;
    const QString service = QString::fromLatin1(kKeychainService);
    const QString account = apiKeyAccount(AIProvider::chatGPT);
    QCOMPARE(keyring.write(service, account, kKey.toUtf8()), SecretStore::Status::Ok);
    fixture.defaults->setString(QString::fromLatin1(SettingsKey::provider), rawValue(AIProvider::chatGPT));
    fixture.defaults->setBool(keychainPresenceKey(account), true);
    fixture.defaults->setBool(QString::fromLatin1(kKeychainPresenceMigratedKey), true);
    QVERIFY(SecretServiceLock::lock());

    // The prompt at start-up is dismissed (the stand-in prompter fails it at once).
    fixture.settings = std::make_unique<AppSettings>(*fixture.defaults, keyring);
    QTRY_VERIFY_WITH_TIMEOUT(fixture.settings->apiKeyState() != APIKeyState::reading, kStateWaitMs);
    QCOMPARE(fixture.settings->apiKeyState(), APIKeyState::unreadable);

    // Later the user presses the hot key over a selection; the keyring's prompt opens and takes
    // the keyboard, and stays open far longer than any single answer of the keyring takes.
    HeldPrompter prompter;
    QVERIFY(prompter.serve());
    fixture.focus.setFocusWindow(kPressWindow);
    ClipboardSnapshot userClipboard;
    userClipboard.formats = {{kText, QByteArrayLiteral("the user's clipboard")}};
    fixture.clipboard.writeAsOther(userClipboard);
    TranslationTrace trace;
    const auto outcome = startPress(fixture, trace, TranslateOutputMode::automatic);
    QVERIFY(fixture.timers.runUntil([&] { return prompter.isOpen() || outcome->finished; }, 30000));
    QVERIFY2(!outcome->finished, qPrintable(errorDescription(outcome->error)));
    fixture.focus.setFocusWindow(kPromptWindow);
    QElapsedTimer open;
    open.start();
    const int promptOpenMs = promptOpenAnswers * timings.answerBoundMs;
    fixture.timers.runUntil([&] { return outcome->finished || open.elapsed() > promptOpenMs; }, promptOpenMs + 30000);
    // Nothing ended the press meanwhile, so no alert of it can stand over the prompt.
    QVERIFY2(!outcome->finished, qPrintable(errorDescription(outcome->error)));
    QVERIFY(fixture.keys.posted().isEmpty());

    // The user types the password: the keyring unlocks and the prompt closes.
    QVERIFY(SecretServiceLock::unlock());
    if (focusReturn == FocusReturn::withPromptClosing)
        fixture.focus.setFocusWindow(kPressWindow);
    prompter.close();
    if (focusReturn == FocusReturn::afterCopyWaits) {
        // The read is back and the copy waits for the keyboard: it comes back a little later.
        QVERIFY(fixture.timers.runUntil(
            [&] { return outcome->finished || traceHas(trace, QStringLiteral("focus away after key read")); }, 60000));
        fixture.timers.schedule(std::chrono::milliseconds(300),
                                [&fixture] { fixture.focus.setFocusWindow(kPressWindow); });
    } else if (focusReturn == FocusReturn::elsewhere) {
        fixture.focus.setFocusWindow(kOtherWindow);
    }
    QVERIFY(fixture.timers.runUntil([&] { return outcome->finished; }, 60000));
    QVERIFY2(!outcome->error, qPrintable(errorDescription(outcome->error)));
    QCOMPARE(fixture.settings->apiKeyState(), APIKeyState::known);

    if (focusReturn == FocusReturn::elsewhere) {
        // No keystroke into the other window; the clipboard is the user's; nothing was sent.
        QVERIFY(fixture.keys.posted().isEmpty());
        QVERIFY(outcome->value->focusMoved);
        QVERIFY(!outcome->value->replaced);
        QVERIFY(!outcome->value->showWindow);
        QCOMPARE(fixture.clipboard.snapshot().text(), std::optional<QString>(QStringLiteral("the user's clipboard")));
        QCOMPARE(m_provider->requestCount(), 0);
        return;
    }
    // The selection is translated in place.
    QCOMPARE(outcome->value->original, QStringLiteral("Hello world"));
    QCOMPARE(outcome->value->translated, QStringLiteral("Hallo Welt"));
    QVERIFY(outcome->value->replaced);
    QCOMPARE(m_provider->requestCount("POST", QStringLiteral("/v1/chat/completions")), 1);
    // The copy, the paste, and the copy that checks it (nothing tells the element is editable).
    QCOMPARE(fixture.keys.posted().size(), 3);
    QCOMPARE(fixture.keys.posted().at(0).command, KeySynth::Command::Copy);
    QCOMPARE(fixture.keys.posted().at(1).command, KeySynth::Command::Paste);
    QCOMPARE(fixture.keys.posted().at(2).command, KeySynth::Command::Copy);
}

QTEST_MAIN(LockedKeyringTest)
#include "tst_locked_keyring.moc"
