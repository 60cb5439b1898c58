/*
 * Tests AppSettings, which loads settings from a key-value store and a secret store, writes each
 * change back, and tells listeners and the offline engines about it. Almost every test builds
 * fresh TestStores, constructs AppSettings over them, and checks the loaded fields, the values
 * written back, the signals emitted and the keychain calls made. init installs an engine stopper
 * that records each stop request in a static list, and cleanup removes it and flushes posted
 * events, so a test sees only the requests its own settings queued. Data-driven tests pair a _data
 * function of QTest rows with a body that fetches one row at a time. SlowReadSecretStore holds
 * keychain reads so that a test can act while a read is still waiting.
 */
#include "Models/AppSettings.h"
#include "Models/LanguageCatalog.h"
#include "Models/Localization.h"
#include "platform/memory/MemorySecretStore.h"
#include "platform/qt/IniKeyValueStore.h"
#include "support/AwaitTask.h"
#include "support/TestStores.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSemaphore>
#include <QTest>
#include <atomic>
#include <memory>
#include <thread>

using namespace velarix;
using velarix::test::TestStores;

namespace {

using Setter = std::function<void(AppSettings &)>;
using OptionalProvider = std::optional<AIProvider>;
using OptionalText = std::optional<QString>;

// Service name under which every keychain item in these tests is put and looked up; an item is
// found by this service together with its account.
const QString kService = QStringLiteral("Velarix");

// Turns a SettingsKey constant, a char pointer, into the QString key the stores take; fromLatin1
// maps each byte to one character.
QString k(const char *key)
{
    return QString::fromLatin1(key);
}

// Defaults key of the presence flag kept beside a keychain account, e.g. "vx.apiKey.Claude" gives
// "vx.keychain.has.vx.apiKey.Claude"; tests set it so the settings treat the item as present, and
// check it after writes and deletes.
QString flagOf(const QString &account)
{
    return QStringLiteral("vx.keychain.has.") + account;
}

// "source→target" of each pair, for comparing lists of pairs at a glance.
QStringList directions(const QList<LanguagePair> &pairs)
{
    QStringList out;
    for (const LanguagePair &pair : pairs)
        out << pair.source + QStringLiteral("→") + pair.target;
    return out;
}

// Each call draws a random id, so two built pairs share an id only when a test copies one over;
// the other fields keep the LanguagePair defaults.
LanguagePair pair(const QString &source, const QString &target, bool enabled = true)
{
    LanguagePair p;
    p.id = QUuid::createUuid();
    p.enabled = enabled;
    p.source = source;
    p.target = target;
    return p;
}

// A file that cannot be opened reads as an empty array, so the comparisons treat it as an empty
// file.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The pairs a store holds, when every one of them reads.
std::optional<QList<LanguagePair>> storedPairsIn(const KeyValueStore &store)
{
    const auto data = store.dataValue(k(SettingsKey::pairs));
    // A missing value skips decoding and gives none, the same answer as a list that did not
    // decode.
    const auto decoded = data ? decodeLanguagePairs(*data) : std::nullopt;
    // One element that failed to decode makes the whole answer none, so a partial list is never
    // taken for the full stored one.
    if (!decoded || decoded->undecodable)
        return std::nullopt;
    return decoded->pairs;
}

// The pairs stored under "vx.pairs", read back; none unless every stored element reads.
std::optional<QList<LanguagePair>> storedPairs(const TestStores &stores)
{
    // Reads the test's in-memory defaults; a missing value is passed on as empty data and left to
    // decodeLanguagePairs.
    const auto decoded = decodeLanguagePairs(stores.defaults->dataValue(k(SettingsKey::pairs)).value_or(QByteArray()));
    // Any nonzero count of undecodable elements gives none, as in storedPairsIn.
    if (!decoded || decoded->undecodable != 0)
        return std::nullopt;
    return decoded->pairs;
}

// Pairs "Lang0→German" up to "Lang<count-1>→German", each with its own id; 11 or 12 of them go
// past the ten pairs the tests expect to be kept.
QList<LanguagePair> numberedPairs(int count)
{
    QList<LanguagePair> pairs;
    for (int i = 0; i < count; ++i)
        pairs << pair(QStringLiteral("Lang%1").arg(i), QStringLiteral("German"));
    return pairs;
}

// The offline engines' stop requests, as the engine layer would receive them.
QList<OptionalProvider> &stopRequests()
{
    // Function-local static, so it outlives each test; init clears it before installing the
    // stopper that appends to it.
    static QList<OptionalProvider> requests;
    return requests;
}

void runQueuedWork()
{
    // Delivers the events posted to this thread, which is how the tests let the queued work of a
    // provider change run, with no event loop spinning.
    QCoreApplication::sendPostedEvents();
}

// A keychain whose reads, once held, wait until the test lets them through, as a keychain does
// while its unlock prompt is open; its calls may block, so they are made off the test's thread.
// A held read that is never let through gives up after the test's own bound, so that a fault
// fails the test instead of hanging it.
class SlowReadSecretStore final : public SecretStore {
public:
    // Shares ownership of the inner store with the test, which keeps changing its failures through
    // TestStores; the bound is read once, at construction.
    explicit SlowReadSecretStore(std::shared_ptr<MemorySecretStore> inner)
        : m_inner(std::move(inner)), m_boundMs(velarix::test::stateWaitMs())
    {
    }

    // The read counts as unanswered before it may wait, so unansweredReads also covers the time
    // spent at the gate.
    ReadResult read(const QString &service, const QString &account) override
    {
        ++m_unanswered;
        // Only a read that finds the store held at entry waits; one that starts after open() goes
        // straight through.
        if (m_held) {
            ++m_waitingReads;
            // The result of tryAcquire is not checked: after m_boundMs the read goes on to the
            // inner store as if let through, which is how a stuck test fails instead of hanging.
            m_gate.tryAcquire(1, m_boundMs);
        }
        // The inner store still applies its own injected failures, so an opened gate can still
        // yield Locked or NotFound.
        const ReadResult result = m_inner->read(service, account);
        --m_unanswered;
        return result;
    }
    // Writes and removes are never held; only reads wait at the gate.
    Status write(const QString &service, const QString &account, const QByteArray &data) override
    {
        return m_inner->write(service, account, data);
    }
    Status remove(const QString &service, const QString &account) override { return m_inner->remove(service, account); }
    // Reports every call as possibly blocking; the test depends on reads running off its thread,
    // since a held read on the test's thread would stall the QTRY loops.
    bool mayBlock() const override { return true; }

    // Affects only reads that start after this call.
    void hold() { m_held = true; }
    // Never goes down: it counts every read that ever reached the gate, so a test can wait for it
    // to reach 1.
    int waitingReads() const { return m_waitingReads; }
    // Reads that have not answered yet.
    int unansweredReads() const { return m_unanswered; }
    // Lets every held read through, and the later ones at once.
    void open()
    {
        // Cleared before the release, so a read that starts from here on skips the gate, and the
        // permits only have to cover reads that already checked the flag.
        m_held = false;
        // 1 << 20 is 1048576 permits, far more than the reads any test makes, so each waiting read
        // gets one.
        m_gate.release(1 << 20);
    }

private:
    std::shared_ptr<MemorySecretStore> m_inner;
    const int m_boundMs;
    // Starts with no permits, so a held read waits until open() or its bound.
    QSemaphore m_gate;
    // Atomics because reads run on other threads while the test thread sets and polls these.
    std::atomic<bool> m_held{false};
    std::atomic<int> m_waitingReads{0};
    std::atomic<int> m_unanswered{0};
};

} // namespace

// Lets these types be stored in QVariant and used as QTest data columns; QFETCH needs this for
// each column type that is not built in.
Q_DECLARE_METATYPE(Setter)
Q_DECLARE_METATYPE(OptionalProvider)
Q_DECLARE_METATYPE(OptionalText)
Q_DECLARE_METATYPE(velarix::SecretStore::Status)
Q_DECLARE_METATYPE(velarix::APIKeyState)

class SettingsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs init before and cleanup after every test function, and after every row of a
    // data-driven one.
    void init();
    void cleanup();

    void firstLaunchDefaults();
    void providerLoading_data();
    void providerLoading();
    void modelLoading_data();
    void modelLoading();
    void promptLoading_data();
    void promptLoading();
    void storedValuesOfEveryKind_data();
    void storedValuesOfEveryKind();
    void ownModelsSwitchLoading_data();
    void ownModelsSwitchLoading();
    void pairsLoading_data();
    void pairsLoading();
    void apiKeyLoading_data();
    void apiKeyLoading();

    void unreadableKeyIsReadAgain_data();
    void unreadableKeyIsReadAgain();
    void keyReadOutlivesTheCallerThatStartedIt_data();
    void keyReadOutlivesTheCallerThatStartedIt();
    void writeThrough_data();
    void writeThrough();
    void unchangedValueNotifiesNobody();
    void storedPairsAreCappedInMemoryOnlyWhenMoreAreSet();

    void providerChangeSwitchesKeyAndModelAtOnce();
    void providerChangeStopsOtherEngines_data();
    void providerChangeStopsOtherEngines();
    void onlyLastOfQuickChangesStopsEngines();
    void destroyedSettingsStopNothing();
    void ownModelsOffLeavesOwnKeyProvider_data();
    void ownModelsOffLeavesOwnKeyProvider();

    void addAndRemovePairs();
    void unreadablePairCostsOnlyItself();
    void unreadPairsAreKeptBeforeTheyAreReplaced_data();
    void unreadPairsAreKeptBeforeTheyAreReplaced();
    void addPairRefusesBeyondLimit_data();
    void addPairRefusesBeyondLimit();
    void persistAPIKey_data();
    void persistAPIKey();
    void clearAPIKey_data();
    void clearAPIKey();
    void sanitizedKey_data();
    void sanitizedKey();
    void credentialsFollowProvider();
    void interfaceLanguageIsPublished();

    void sharedInstanceIsOneAcrossThreads(); // last: binds to the process-wide stores
};

// Clears what the previous test recorded, then records each stop request; an empty optional means
// no engine is to be kept.
void SettingsTest::init()
{
    stopRequests().clear();
    AppSettings::setOfflineEngineStopper([](OptionalProvider keep) { stopRequests() << keep; });
}

void SettingsTest::cleanup()
{
    // The stopper is emptied before the flush, so stop requests this test's settings left queued
    // run now rather than during the next test.
    AppSettings::setOfflineEngineStopper({});
    runQueuedWork();
}

// ---- loading ---------------------------------------------------------------------------

void SettingsTest::firstLaunchDefaults()
{
    // Empty stores stand for a first launch.
    TestStores stores;
    AppSettings settings(*stores.defaults, *stores.secrets);

    // The constructor loads synchronously: the settings are loaded as soon as it returns.
    QVERIFY(settings.isLoaded());
    QCOMPARE(settings.provider(), AIProvider::smartOffline);
    QCOMPARE(settings.model(), QStringLiteral("hymt2-7b-q4-k-m"));
    QCOMPARE(settings.promptTemplate(), defaultPromptTemplate());
    QCOMPARE(directions(settings.pairs()), directions(defaultPairs()));
    // The direction comparison is the exact check; this one only pins the default set at one or
    // two pairs.
    QVERIFY(settings.pairs().size() == 1 || settings.pairs().size() == 2);
    QCOMPARE(settings.apiKey(), QString());
    QVERIFY(settings.autoReplace());
    QVERIFY(settings.doubleHotKeyWindow());
    QVERIFY(settings.optionRightClickMenu());
    QVERIFY(!settings.useOwnAI());
    QCOMPARE(settings.manualTranslationHotKey(), std::nullopt);
    QCOMPARE(settings.manualWindowSize(), TranslationWindowSize::medium);
    QCOMPARE(settings.resultWindowSize(), TranslationWindowSize::medium);
    QCOMPARE(settings.appLanguage(), AppLanguage::system);
    QVERIFY(!settings.hasSeenOnboarding());
    QCOMPARE(settings.cloudflareWorkerURL(), QString());
    QVERIFY(settings.lastPersistedAPIKeyByAccount().isEmpty());

    // Loading wrote only the model of the provider and the migration mark.
    QStringList keys = stores.defaults->keys();
    // Sorted so the check does not depend on the order in which the store lists its keys.
    keys.sort();
    QCOMPARE(keys, (QStringList{QStringLiteral("vx.keychain.presenceMigrated"),
                                QStringLiteral("vx.model.Smart Offline")}));
    // A model key is "vx.model." followed by the provider's raw value, here "Smart Offline".
    QCOMPARE(stores.defaults->stringValue(QStringLiteral("vx.model.Smart Offline")),
             OptionalText(QStringLiteral("hymt2-7b-q4-k-m")));
    // A first launch with an offline provider makes no keychain call of any kind.
    QVERIFY(stores.secrets->calls().isEmpty());
}

void SettingsTest::providerLoading_data()
{
    // Columns are QVariant so that a row can leave the key out (an invalid variant) or store a
    // value of the wrong type.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<AIProvider>("expected");
    QTest::addColumn<QVariant>("storedAfter");

    QTest::newRow("missing") << QVariant() << AIProvider::smartOffline << QVariant();
    QTest::newRow("raw value") << QVariant(QStringLiteral("DeepL")) << AIProvider::deepL
                               << QVariant(QStringLiteral("DeepL"));
    // Legacy names load as the current provider and are rewritten to its raw value in the store.
    QTest::newRow("legacy online name is rewritten")
        << QVariant(QStringLiteral("Velarix Best&Fast (Online)")) << AIProvider::velarix
        << QVariant(QStringLiteral("Velarix"));
    QTest::newRow("legacy offline name is rewritten")
        << QVariant(QStringLiteral("Smart Offline (EuroLLM 1.7B)")) << AIProvider::balancedOffline
        << QVariant(QStringLiteral("Balanced Offline"));
    // An unknown name falls back to Smart Offline but stays stored untouched.
    QTest::newRow("unknown name stays stored") << QVariant(QStringLiteral("Klingon Engine"))
                                               << AIProvider::smartOffline
                                               << QVariant(QStringLiteral("Klingon Engine"));
    // Raw values match case-sensitively: "chatgpt" does not load as ChatGPT.
    QTest::newRow("raw value in the wrong case") << QVariant(QStringLiteral("chatgpt")) << AIProvider::smartOffline
                                                 << QVariant(QStringLiteral("chatgpt"));
    QTest::newRow("wrong type") << QVariant(true) << AIProvider::smartOffline << QVariant(true);
}

void SettingsTest::providerLoading()
{
    QFETCH(QVariant, stored);
    QFETCH(AIProvider, expected);
    QFETCH(QVariant, storedAfter);

    TestStores stores;
    // An invalid variant means the provider key is absent.
    if (stored.isValid())
        stores.defaults->setValue(k(SettingsKey::provider), stored);
    AppSettings settings(*stores.defaults, *stores.secrets);
    QCOMPARE(settings.provider(), expected);
    QCOMPARE(stores.defaults->value(k(SettingsKey::provider)), storedAfter);
    // No model is stored in any row, so the model is the loaded provider's default.
    QCOMPARE(settings.model(), defaultModel(expected));
}

void SettingsTest::modelLoading_data()
{
    QTest::addColumn<AIProvider>("provider");
    QTest::addColumn<QVariant>("own");    // under "vx.model.<raw>"
    QTest::addColumn<QVariant>("legacy"); // under "vx.model"
    QTest::addColumn<QString>("expected");

    const QVariant none;
    // Builds a text QVariant from UTF-8; wrong-type rows build their variants directly.
    const auto text = [](const char *s) { return QVariant(QString::fromUtf8(s)); };
    // The retired ChatGPT model becomes "gpt-5-nano" whichever key it sat under.
    QTest::newRow("retired ChatGPT model under its own key") << AIProvider::chatGPT << text("gpt-4o-mini") << none
                                                             << "gpt-5-nano";
    QTest::newRow("retired ChatGPT model under the legacy key") << AIProvider::chatGPT << none
                                                                << text("gpt-4o-mini") << "gpt-5-nano";
    // The same name under Claude is kept, so retirement is decided per provider.
    QTest::newRow("same name with another provider stays") << AIProvider::claude << text("gpt-4o-mini") << none
                                                           << "gpt-4o-mini";
    QTest::newRow("own model wins over legacy") << AIProvider::mistral << text("mistral-large") << text("other")
                                                << "mistral-large";
    // An empty own model counts as none and falls through to the legacy key; an empty legacy model
    // falls through to the default.
    QTest::newRow("empty own model falls to legacy") << AIProvider::gemini << text("") << text("gemini-pro")
                                                     << "gemini-pro";
    QTest::newRow("empty legacy model gives the default") << AIProvider::gemini << none << text("")
                                                          << "gemini-2.0-flash";
    QTest::newRow("nothing stored") << AIProvider::deepSeek << none << none << "deepseek-chat";
    // A byte array under the own key is ignored as the wrong type and the default is used.
    QTest::newRow("own model of the wrong type") << AIProvider::grok << QVariant(QByteArray("grok-3")) << none
                                                 << "grok-2-latest";
    // Spaces around a model name are not trimmed.
    QTest::newRow("untrimmed model is kept as is") << AIProvider::velarix << text(" custom ") << none << " custom ";
}

void SettingsTest::modelLoading()
{
    QFETCH(AIProvider, provider);
    QFETCH(QVariant, own);
    QFETCH(QVariant, legacy);
    QFETCH(QString, expected);

    TestStores stores;
    // Stored as the raw value, the form the provider loads from.
    stores.defaults->setString(k(SettingsKey::provider), rawValue(provider));
    if (own.isValid())
        stores.defaults->setValue(modelKey(provider), own);
    if (legacy.isValid())
        stores.defaults->setValue(k(SettingsKey::legacyModel), legacy);

    AppSettings settings(*stores.defaults, *stores.secrets);
    QCOMPARE(settings.model(), expected);
    // Whatever source won, the result is written under the provider's own model key, and the
    // legacy key is removed in every row.
    QCOMPARE(stores.defaults->stringValue(modelKey(provider)), OptionalText(expected));
    QVERIFY(!stores.defaults->contains(k(SettingsKey::legacyModel)));

    // The next launch finds the settings settled: it loads the same and writes nothing (each
    // write of the settings file is synced to disk).
    const int writes = stores.defaults->writeCount();
    // A second AppSettings over the same stores stands for the next launch.
    AppSettings nextLaunch(*stores.defaults, *stores.secrets);
    QCOMPARE(nextLaunch.model(), expected);
    QCOMPARE(stores.defaults->writeCount(), writes);
}

void SettingsTest::promptLoading_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("expected");

    // Legacy templates are replaced only when they match exactly; the rows below build near misses
    // from them.
    const QStringList legacy = legacyPromptTemplates();
    // QVERIFY in a _data function guards the index used below: legacy.at(2) needs all three
    // templates.
    QVERIFY(legacy.size() == 3);
    QTest::newRow("missing") << QVariant() << defaultPromptTemplate();
    // Each legacy template loads as the default and is numbered from 1 in its row name.
    for (int i = 0; i < legacy.size(); ++i)
        QTest::addRow("legacy template %d", i + 1) << QVariant(legacy.at(i)) << defaultPromptTemplate();
    // chopped(1) drops the last character and '!' takes its place, so the text has the same length
    // but differs by one character and must load as stored.
    const QString almost = legacy.at(2).chopped(1) + QLatin1Char('!');
    QTest::newRow("one character off a legacy template") << QVariant(almost) << almost;
    // A trailing line feed is enough to stop a match.
    QTest::newRow("legacy template with a final line feed") << QVariant(legacy.at(0) + QLatin1Char('\n'))
                                                            << legacy.at(0) + QLatin1Char('\n');
    // An empty template stays empty; only a missing one or a template of the wrong type gets the
    // default.
    QTest::newRow("empty stays empty") << QVariant(QString()) << QString();
    QTest::newRow("user's own") << QVariant(QStringLiteral("Say it in {{target}}")) << "Say it in {{target}}";
    // A byte array is the wrong type and loads as the default.
    QTest::newRow("wrong type") << QVariant(QByteArray("prompt")) << defaultPromptTemplate();
}

void SettingsTest::promptLoading()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, expected);

    TestStores stores;
    if (stored.isValid())
        stores.defaults->setValue(k(SettingsKey::promptTemplate), stored);
    AppSettings settings(*stores.defaults, *stores.secrets);
    QCOMPARE(settings.promptTemplate(), expected);
    // Nothing is written back.
    QCOMPARE(stores.defaults->value(k(SettingsKey::promptTemplate)), stored);
}

void SettingsTest::storedValuesOfEveryKind_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    // Converts the C strings so each row can be written on one or two lines.
    const auto row = [](const char *name, const char *key, const QVariant &stored, const char *field,
                        const char *expected) {
        QTest::newRow(name) << QString::fromLatin1(key) << stored << QString::fromLatin1(field)
                            << QString::fromUtf8(expected);
    };
    // Flags load only from a bool value; the same word stored as text or data is ignored and the
    // default stays.
    row("auto replace off", SettingsKey::autoReplace, QVariant(false), "autoReplace", "false");
    // The text "false" is ignored, so autoReplace keeps its default of true.
    row("auto replace as text", SettingsKey::autoReplace, QVariant(QStringLiteral("false")), "autoReplace", "true");
    row("double hot key off", SettingsKey::doubleHotKeyWindow, QVariant(false), "doubleHotKeyWindow", "false");
    // Data holding "0" is ignored in the same way, and the flag stays true.
    row("double hot key as data", SettingsKey::doubleHotKeyWindow, QVariant(QByteArray("0")), "doubleHotKeyWindow",
        "true");
    row("option click off", SettingsKey::optionRightClickMenu, QVariant(false), "optionRightClickMenu", "false");
    row("onboarding seen", SettingsKey::hasSeenOnboarding, QVariant(true), "hasSeenOnboarding", "true");
    // The text "true" is ignored, so onboarding stays unseen.
    row("onboarding as text", SettingsKey::hasSeenOnboarding, QVariant(QStringLiteral("true")), "hasSeenOnboarding",
        "false");
    row("manual size", SettingsKey::manualWindowSize, QVariant(QStringLiteral("extraLarge")), "manualWindowSize",
        "extraLarge");
    // Window sizes match their raw values case-sensitively; "Large" loads as the default medium.
    row("manual size capitalised", SettingsKey::manualWindowSize, QVariant(QStringLiteral("Large")),
        "manualWindowSize", "medium");
    row("result size", SettingsKey::resultWindowSize, QVariant(QStringLiteral("small")), "resultWindowSize",
        "small");
    // A size stored as data is ignored.
    row("result size as data", SettingsKey::resultWindowSize, QVariant(QByteArray("small")), "resultWindowSize",
        "medium");
    row("language", SettingsKey::appLanguage, QVariant(QStringLiteral("zh-Hans")), "appLanguage", "zh-Hans");
    // Language codes match case-sensitively, so "DE" loads as system.
    row("language in the wrong case", SettingsKey::appLanguage, QVariant(QStringLiteral("DE")), "appLanguage",
        "system");
    row("worker address", SettingsKey::cloudflareWorkerURL, QVariant(QStringLiteral("https://w.example")),
        "cloudflareWorkerURL", "https://w.example");
    // A bool where the address belongs gives an empty address.
    row("worker address of the wrong type", SettingsKey::cloudflareWorkerURL, QVariant(true), "cloudflareWorkerURL",
        "");
    // A hot key loads only from JSON stored as data that holds both keyCode and carbonModifiers;
    // the expected text is what displayString gives for that chord.
    row("hot key", SettingsKey::manualTranslationHotKey,
        QVariant(QByteArray(R"({"keyCode":40,"carbonModifiers":768})")), "manualTranslationHotKey", "⇧⌘K");
    // JSON null means no hot key.
    row("hot key null", SettingsKey::manualTranslationHotKey, QVariant(QByteArray("null")), "manualTranslationHotKey",
        "none");
    row("hot key without modifiers member", SettingsKey::manualTranslationHotKey,
        QVariant(QByteArray(R"({"keyCode":40})")), "manualTranslationHotKey", "none");
    // Malformed JSON loads as no hot key.
    row("hot key not JSON", SettingsKey::manualTranslationHotKey, QVariant(QByteArray("{oops")),
        "manualTranslationHotKey", "none");
    // The same JSON stored as text rather than data is refused.
    row("hot key as text", SettingsKey::manualTranslationHotKey,
        QVariant(QStringLiteral(R"({"keyCode":40,"carbonModifiers":768})")), "manualTranslationHotKey", "none");
}

void SettingsTest::storedValuesOfEveryKind()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(QString, field);
    QFETCH(QString, expected);

    TestStores stores;
    stores.defaults->setValue(key, stored);
    AppSettings settings(*stores.defaults, *stores.secrets);

    // Flags become "true" or "false" so every field compares as text in the one expected column.
    const auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    QString actual;
    // The field name picks the getter; an unknown name fails the row rather than passing with an
    // empty value.
    if (field == QLatin1String("autoReplace"))
        actual = flag(settings.autoReplace());
    else if (field == QLatin1String("doubleHotKeyWindow"))
        actual = flag(settings.doubleHotKeyWindow());
    else if (field == QLatin1String("optionRightClickMenu"))
        actual = flag(settings.optionRightClickMenu());
    else if (field == QLatin1String("hasSeenOnboarding"))
        actual = flag(settings.hasSeenOnboarding());
    else if (field == QLatin1String("manualWindowSize"))
        actual = rawValue(settings.manualWindowSize());
    else if (field == QLatin1String("resultWindowSize"))
        actual = rawValue(settings.resultWindowSize());
    else if (field == QLatin1String("appLanguage"))
        actual = rawValue(settings.appLanguage());
    else if (field == QLatin1String("cloudflareWorkerURL"))
        actual = settings.cloudflareWorkerURL();
    else if (field == QLatin1String("manualTranslationHotKey"))
        actual = settings.manualTranslationHotKey() ? settings.manualTranslationHotKey()->displayString()
                                                    : QStringLiteral("none");
    else
        QFAIL("unknown field");
    // Both the raw-value fields and the hot-key display text are compared as strings.
    QCOMPARE(actual, expected);
    // A value that did not load is left in the store as it was.
    QCOMPARE(stores.defaults->value(key), stored);
}

void SettingsTest::ownModelsSwitchLoading_data()
{
    QTest::addColumn<AIProvider>("provider");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<QVariant>("storedAfter");

    // A provider that takes the user's own key forces the switch on and writes true, even over a
    // stored false.
    QTest::newRow("own-key provider overrides a stored false") << AIProvider::claude << QVariant(false) << true
                                                               << QVariant(true);
    QTest::newRow("own-key provider with nothing stored") << AIProvider::deepL << QVariant() << true
                                                          << QVariant(true);
    // An offline provider with nothing stored leaves the switch off and the key absent.
    QTest::newRow("offline with nothing stored") << AIProvider::smartOffline << QVariant() << false << QVariant();
    // An offline provider keeps a switch that is already on.
    QTest::newRow("offline with the switch on") << AIProvider::fastOffline << QVariant(true) << true
                                                << QVariant(true);
    QTest::newRow("online with the switch off") << AIProvider::velarix << QVariant(false) << false
                                                << QVariant(false);
    // A switch stored as text is ignored and left in place.
    QTest::newRow("switch stored as text") << AIProvider::velarix << QVariant(QStringLiteral("true")) << false
                                           << QVariant(QStringLiteral("true"));
}

void SettingsTest::ownModelsSwitchLoading()
{
    QFETCH(AIProvider, provider);
    QFETCH(QVariant, stored);
    QFETCH(bool, expected);
    QFETCH(QVariant, storedAfter);

    TestStores stores;
    stores.defaults->setString(k(SettingsKey::provider), rawValue(provider));
    if (stored.isValid())
        stores.defaults->setValue(k(SettingsKey::useOwnAI), stored);
    AppSettings settings(*stores.defaults, *stores.secrets);
    QCOMPARE(settings.useOwnAI(), expected);
    QCOMPARE(stores.defaults->value(k(SettingsKey::useOwnAI)), storedAfter);
    // Loading the switch never changes the provider.
    QCOMPARE(settings.provider(), provider);
}

void SettingsTest::pairsLoading_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QStringList>("expected"); // empty list with defaults=true: the default pairs
    QTest::addColumn<bool>("defaults");
    QTest::addColumn<QString>("warning"); // the one log line expected, empty for none

    // Encodes pairs the same way AppSettings stores them.
    const auto data = [](const QList<LanguagePair> &pairs) { return QVariant(encodeLanguagePairs(pairs)); };
    // A hand-edited list: good and bad elements in a given order, as JSON text.
    const auto edited = [](const QByteArrayList &elements) { return QVariant('[' + elements.join(',') + ']'); };
    // German reads; Polish reads too, disabled, with its lower-case target made canonical;
    // lacksEnabled has no enabled member; badHotKey's hot key has no carbonModifiers.
    const QByteArray german = R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","enabled":true,)"
                              R"("source":"German","target":"French"})";
    const QByteArray polish = R"({"id":"8F9619FF-8B86-D011-B42D-00C04FC964FF","enabled":false,)"
                              R"("source":"Polish","target":"english"})";
    const QByteArray lacksEnabled = R"({"id":"7F9619FF-8B86-D011-B42D-00C04FC964FF",)"
                                    R"("source":"Secret source","target":"French"})";
    const QByteArray badHotKey = R"({"id":"9F9619FF-8B86-D011-B42D-00C04FC964FF","enabled":true,)"
                                 R"("source":"Dutch","target":"Thai","hotKey":{"keyCode":17}})";
    // The exact warning expected whenever the stored value is not a JSON list.
    const QString notAList = QStringLiteral("the stored language pairs are not a JSON list; the default pairs are used");

    QTest::newRow("missing") << QVariant() << QStringList() << true << QString();
    // "[{" does not parse as JSON.
    QTest::newRow("not JSON") << QVariant(QByteArray("[{")) << QStringList() << true << notAList;
    // A single object is not a list.
    QTest::newRow("an object, not a list") << QVariant(german) << QStringList() << true << notAList;
    // The right JSON, stored as text rather than data, is treated as not a list.
    QTest::newRow("stored as text") << QVariant(QString::fromUtf8(encodeLanguagePairs({pair("German", "French")})))
                                    << QStringList() << true << notAList;
    // The bad element is dropped, the pairs around it keep their order, and "english" becomes
    // "English (US)".
    QTest::newRow("a pair lacking enabled costs only itself")
        << edited({german, lacksEnabled, polish})
        << QStringList{QStringLiteral("German→French"), QStringLiteral("Polish→English (US)")} << false
        << QStringLiteral("left out 1 stored language pair(s) that could not be read; kept 2");
    // "42" and null are elements that are not objects; bad elements at both ends cost only
    // themselves, so 4 are left out and 1 is kept.
    QTest::newRow("bad elements first and last")
        << edited({badHotKey, "42", polish, "null", lacksEnabled})
        << QStringList{QStringLiteral("Polish→English (US)")} << false
        << QStringLiteral("left out 4 stored language pair(s) that could not be read; kept 1");
    // When no element reads, the defaults are used with a warning of its own.
    QTest::newRow("no element reads")
        << edited({lacksEnabled, badHotKey}) << QStringList() << true
        << QStringLiteral("none of the 2 stored language pairs could be read; the default pairs are used");
    // One bad element followed by twelve good ones: the log counts 12 kept, but only the first ten
    // load.
    QStringList firstTenReadable;
    QByteArrayList twelveWithBad{lacksEnabled};
    for (int i = 0; i < 12; ++i) {
        twelveWithBad << QStringLiteral(R"({"id":"%1","enabled":true,"source":"Lang%2","target":"German"})")
                             .arg(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())
                             .arg(i)
                             .toUtf8();
        if (i < 10)
            firstTenReadable << QStringLiteral("Lang%1→German").arg(i);
    }
    QTest::newRow("ten of the readable ones are kept")
        << edited(twelveWithBad) << firstTenReadable << false
        << QStringLiteral("left out 1 stored language pair(s) that could not be read; kept 12");
    // A stored list equal to a legacy default set loads as the current defaults.
    QTest::newRow("second legacy default set") << data({pair("Any Language", "English"), pair("Any Language", "Polish")})
                                               << QStringList() << true << QString();
    // The legacy set is recognised whatever the case of its names.
    QTest::newRow("first legacy default set in other case")
        << data({pair("any language", "ENGLISH"), pair("English", "polish"), pair("Russian", "Polish"),
                 pair("polish", "russian")})
        << QStringList() << true << QString();
    // Order matters: the same four pairs in another order are the user's own and load with
    // canonical names.
    QTest::newRow("first legacy set in another order is the user's")
        << data({pair("English", "Polish"), pair("Any Language", "English"), pair("Russian", "Polish"),
                 pair("Polish", "Russian")})
        << QStringList{QStringLiteral("English (US)→Polish"), QStringLiteral("Any Language→English (US)"),
                       QStringLiteral("Russian→Polish"), QStringLiteral("Polish→Russian")}
        << false << QString();
    // Names are trimmed and matched without regard to case; an unknown name such as "Klingon" is
    // kept as written.
    QTest::newRow("names become canonical")
        << data({pair(QStringLiteral(" mandarin "), QStringLiteral("british english")),
                 pair(QStringLiteral("Klingon"), QStringLiteral("American English"))})
        << QStringList{QStringLiteral("Chinese (Simplified)→English (UK)"), QStringLiteral("Klingon→English (US)")}
        << false << QString();
    // A stored empty list stays empty instead of falling back to the defaults.
    QTest::newRow("empty list stays empty") << QVariant(QByteArray("[]")) << QStringList() << false << QString();
    QStringList firstTen;
    for (int i = 0; i < 10; ++i)
        firstTen << QStringLiteral("Lang%1→German").arg(i);
    // Twelve readable pairs load as the first ten, with no warning.
    QTest::newRow("twelve load as ten") << data(numberedPairs(12)) << firstTen << false << QString();
}

void SettingsTest::pairsLoading()
{
    QFETCH(QVariant, stored);
    QFETCH(QStringList, expected);
    QFETCH(bool, defaults);
    QFETCH(QString, warning);

    TestStores stores;
    if (stored.isValid())
        stores.defaults->setValue(k(SettingsKey::pairs), stored);
    // The log says how many pairs were left out, never what they hold.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, warning.toUtf8().constData());
    // "." matches any non-empty warning, so any warning other than the ignored one fails the row.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    AppSettings settings(*stores.defaults, *stores.secrets);
    // In rows that expect the defaults, the expected column is empty and the comparison is against
    // defaultPairs().
    if (defaults) {
        QCOMPARE(directions(settings.pairs()), directions(defaultPairs()));
    } else {
        QCOMPARE(directions(settings.pairs()), expected);
    }
    // Nothing is written back, not even the defaults, the canonical names or the list without
    // the elements that could not be read.
    QCOMPARE(stores.defaults->value(k(SettingsKey::pairs)), stored);
}

void SettingsTest::apiKeyLoading_data()
{
    QTest::addColumn<AIProvider>("provider");
    QTest::addColumn<OptionalText>("ownItem");
    QTest::addColumn<OptionalText>("legacyItem");
    QTest::addColumn<bool>("failWrites");
    QTest::addColumn<bool>("failRemoves");
    QTest::addColumn<QString>("expectedKey");
    QTest::addColumn<OptionalText>("ownAfter");
    QTest::addColumn<OptionalText>("legacyAfter");
    QTest::addColumn<OptionalText>("recorded"); // lastPersistedAPIKeyByAccount of the provider

    const OptionalText none;
    const OptionalText own(QStringLiteral("sk-own"));
    const OptionalText old(QStringLiteral("sk-old"));
    // A key in the provider's own account is used; the legacy item is left alone, and the own key
    // is recorded as persisted.
    QTest::newRow("own key; the old item stays") << AIProvider::claude << own << old << false << false << "sk-own"
                                                 << own << old << own;
    // A legacy key is moved to the provider's account, deleted from the legacy account and
    // recorded.
    QTest::newRow("old key moves to the provider") << AIProvider::claude << none << old << false << false
                                                   << "sk-old" << old << none << old;
    // When the move cannot be written, the key is still used from memory, the legacy item stays,
    // and nothing is recorded.
    QTest::newRow("old key kept when it cannot be moved") << AIProvider::claude << none << old << true << false
                                                          << "sk-old" << none << old << none;
    // When the legacy delete fails, both items remain, yet the moved key is recorded.
    QTest::newRow("old key moved though its delete fails") << AIProvider::gemini << none << old << false << true
                                                           << "sk-old" << old << old << old;
    QTest::newRow("no key anywhere") << AIProvider::deepL << none << none << false << false << "" << none << none
                                     << none;
    // Providers that take no key read nothing, even when items exist for them.
    QTest::newRow("provider without keys reads nothing") << AIProvider::smartOffline << own << old << false << false
                                                         << "" << own << old << none;
    QTest::newRow("online service reads nothing") << AIProvider::velarix << own << old << false << false << ""
                                                  << own << old << none;
}

void SettingsTest::apiKeyLoading()
{
    QFETCH(AIProvider, provider);
    QFETCH(OptionalText, ownItem);
    QFETCH(OptionalText, legacyItem);
    QFETCH(bool, failWrites);
    QFETCH(bool, failRemoves);
    QFETCH(QString, expectedKey);
    QFETCH(OptionalText, ownAfter);
    QFETCH(OptionalText, legacyAfter);
    QFETCH(OptionalText, recorded);

    TestStores stores;
    const QString account = apiKeyAccount(provider);
    // The single account of earlier releases.
    const QString legacyAccount = QStringLiteral("vx.apiKey");
    stores.defaults->setString(k(SettingsKey::provider), rawValue(provider));
    // Items of a release without presence flags: the one-time migration flags them.
    if (ownItem)
        stores.secrets->put(kService, account, ownItem->toUtf8());
    if (legacyItem)
        stores.secrets->put(kService, legacyAccount, legacyItem->toUtf8());
    // Failures are injected before construction, so the migration done while loading meets them.
    if (failWrites)
        stores.secrets->failWrites(SecretStore::Status::Failed);
    if (failRemoves)
        stores.secrets->failRemoves(SecretStore::Status::Failed);

    AppSettings settings(*stores.defaults, *stores.secrets);
    QCOMPARE(settings.apiKey(), expectedKey);
    // An item that exists is returned as UTF-8 text; a missing one as none.
    const auto item = [&](const QString &a) {
        return stores.secrets->has(kService, a) ? OptionalText(QString::fromUtf8(stores.secrets->get(kService, a)))
                                                : OptionalText();
    };
    QCOMPARE(item(account), ownAfter);
    QCOMPARE(item(legacyAccount), legacyAfter);
    const auto persisted = settings.lastPersistedAPIKeyByAccount();
    QCOMPARE(persisted.contains(account) ? OptionalText(persisted.value(account)) : OptionalText(), recorded);
    // Loading records at most one account: the current provider's.
    QVERIFY(persisted.size() <= 1);
    // A provider that takes no key makes no keychain call of any kind.
    if (!requiresAPIKey(provider))
        QVERIFY(stores.secrets->calls().isEmpty());
    // A key that is in the keychain keeps its flag, so it can always be read and deleted.
    if (ownAfter && requiresAPIKey(provider))
        QCOMPARE(stores.defaults->boolValue(flagOf(account)), std::optional<bool>(true));
}

// ---- write-through ---------------------------------------------------------------------

void SettingsTest::unreadableKeyIsReadAgain_data()
{
    QTest::addColumn<SecretStore::Status>("failure");
    QTest::addColumn<bool>("legacyItem");      // the key sits in the single account of earlier releases
    QTest::addColumn<bool>("providerChange");  // the provider is chosen after loading
    QTest::addColumn<APIKeyState>("whileFailing");
    QTest::addColumn<QString>("keyAfterwards");

    const QString key = QStringLiteral("sk-kept");
    const auto unreadable = APIKeyState::unreadable;
    // Locked, AccessDenied and Failed each leave the key unreadable and keep the item, which is
    // read once the keychain answers again.
    QTest::newRow("keychain locked") << SecretStore::Status::Locked << false << false << unreadable << key;
    QTest::newRow("access refused") << SecretStore::Status::AccessDenied << false << false << unreadable << key;
    QTest::newRow("no answer") << SecretStore::Status::Failed << false << false << unreadable << key;
    QTest::newRow("locked, key of an earlier release") << SecretStore::Status::Locked << true << false << unreadable
                                                       << key;
    QTest::newRow("locked, at a provider change") << SecretStore::Status::Locked << false << true << unreadable << key;
    // A missing item is no key: its flag goes and it is not asked for again.
    QTest::newRow("item gone") << SecretStore::Status::NotFound << false << false << APIKeyState::known << QString();
    // A NotFound item counts as no key at all, also when it is met at a provider change.
    QTest::newRow("item gone, at a provider change") << SecretStore::Status::NotFound << false << true
                                                     << APIKeyState::known << QString();
}

void SettingsTest::unreadableKeyIsReadAgain()
{
    QFETCH(SecretStore::Status, failure);
    QFETCH(bool, legacyItem);
    QFETCH(bool, providerChange);
    QFETCH(APIKeyState, whileFailing);
    QFETCH(QString, keyAfterwards);

    TestStores stores;
    const QString account = apiKeyAccount(AIProvider::claude);
    // With legacyItem the key sits under "vx.apiKey", not under Claude's account.
    const QString stored = legacyItem ? QStringLiteral("vx.apiKey") : account;
    // With providerChange, loading starts at Smart Offline, so the key is first needed by the
    // setProvider call below.
    stores.defaults->setString(k(SettingsKey::provider),
                               rawValue(providerChange ? AIProvider::smartOffline : AIProvider::claude));
    // Marks the one-time flag migration done and flags the item, so only the flag tells the
    // settings the item exists.
    stores.defaults->setBool(k(kKeychainPresenceMigratedKey), true);
    stores.defaults->setBool(flagOf(stored), true);
    stores.secrets->put(kService, stored, "sk-kept");
    // From here on, every read fails with this status until failReads(std::nullopt).
    stores.secrets->failReads(failure);

    AppSettings settings(*stores.defaults, *stores.secrets);
    if (providerChange)
        settings.setProvider(AIProvider::claude);
    QCOMPARE(settings.apiKeyState(), whileFailing);
    QCOMPARE(settings.apiKey(), QString());
    // Credentials report the key as unreadable only in the unreadable state, so a request can tell
    // a locked keychain from no key.
    QCOMPARE(settings.currentCredentials().apiKeyUnreadable, whileFailing == APIKeyState::unreadable);
    // Nothing is moved or deleted while the keychain cannot be read.
    QCOMPARE(stores.secrets->get(kService, stored), QByteArray("sk-kept"));
    // In the legacy case the provider's account was never written, showing no move happened during
    // the failures.
    QCOMPARE(stores.secrets->has(kService, account), !legacyItem);

    // The keychain answers again; the next need of the key reads it.
    stores.secrets->failReads(std::nullopt);
    // The spy starts after the failures, so it counts only the signal of the reread.
    QSignalSpy keyChanged(&settings, &AppSettings::apiKeyChanged);
    // awaitTask runs the coroutine to completion; finished shows ensureAPIKey came back.
    QVERIFY(test::awaitTask([](AppSettings &s) -> QCoro::Task<bool> {
                co_await s.ensureAPIKey();
                co_return true;
            }(settings)).finished);
    QCOMPARE(settings.apiKey(), keyAfterwards);
    QCOMPARE(settings.apiKeyState(), APIKeyState::known);
    QCOMPARE(settings.currentCredentials().apiKeyUnreadable, false);
    // A missing item leaves the key empty, so no change is signalled; a found key is signalled
    // once.
    QCOMPARE(keyChanged.size(), keyAfterwards.isEmpty() ? 0 : 1);
    if (!keyAfterwards.isEmpty())
        QCOMPARE(stores.secrets->get(kService, account), QByteArray("sk-kept"));
}

void SettingsTest::keyReadOutlivesTheCallerThatStartedIt_data()
{
    // What happens while the read of the key waits for the keychain (its unlock prompt open).
    QTest::addColumn<Setter>("meanwhile");
    QTest::addColumn<QString>("keyAfterwards");

    // An empty Setter; the body tests meanwhile before calling it.
    QTest::newRow("nothing: the read ends") << Setter() << QStringLiteral("sk-claude");
    // The key of the new provider is read next; the first read's answer no longer counts.
    QTest::newRow("the user picks another provider")
        << Setter([](AppSettings &s) { s.setProvider(AIProvider::chatGPT); }) << QStringLiteral("sk-chatgpt");
    // A key typed during the read outlasts the read's answer.
    QTest::newRow("the user types a key") << Setter([](AppSettings &s) { s.setApiKey(QStringLiteral("sk-typed")); })
                                          << QStringLiteral("sk-typed");
}

void SettingsTest::keyReadOutlivesTheCallerThatStartedIt()
{
    QFETCH(Setter, meanwhile);
    QFETCH(QString, keyAfterwards);

    // Keys of two providers, unreadable at start-up (the keychain was locked).
    TestStores stores;
    stores.defaults->setString(k(SettingsKey::provider), rawValue(AIProvider::claude));
    stores.defaults->setBool(k(kKeychainPresenceMigratedKey), true);
    // Both providers get a flagged item, so each key can be read once the keychain opens.
    for (const auto &[provider, key] : {std::pair{AIProvider::claude, "sk-claude"}, std::pair{AIProvider::chatGPT, "sk-chatgpt"}}) {
        stores.defaults->setBool(flagOf(apiKeyAccount(provider)), true);
        stores.secrets->put(kService, apiKeyAccount(provider), key);
    }
    // Reads fail with Locked during loading, which leaves the key unreadable.
    stores.secrets->failReads(SecretStore::Status::Locked);
    // Wraps the same inner store, so failReads on stores.secrets also governs reads made through
    // keychain.
    SlowReadSecretStore keychain(stores.secrets);
    AppSettings settings(*stores.defaults, keychain);
    // QTRY because the read runs off the test's thread and the state settles on the event loop.
    QTRY_COMPARE(settings.apiKeyState(), APIKeyState::unreadable);

    // The keychain answers again, slowly. A caller that does not wait for the read (as the
    // settings window opening) starts it and is gone at once.
    stores.secrets->failReads(std::nullopt);
    // Held before ensureAPIKey, so the read it starts stops at the gate.
    keychain.hold();
    // The returned task is dropped: this caller never waits for the read.
    settings.ensureAPIKey();
    // The state turns to reading as soon as the read starts, before the keychain answers.
    QCOMPARE(settings.apiKeyState(), APIKeyState::reading);
    // Waits until the read sits at the gate, so that meanwhile acts while it is in flight.
    QTRY_COMPARE(keychain.waitingReads(), 1);
    if (meanwhile)
        meanwhile(settings);
    // A press needs the key now and waits for it.
    const auto press = test::startTask([](AppSettings &s) -> QCoro::Task<QString> {
        co_await s.ensureAPIKey();
        co_return s.apiKey();
    }(settings));

    // Lets the held read through, and any later read, such as the one for a newly picked provider,
    // at once.
    keychain.open();
    QTRY_VERIFY(press->finished);
    // The waiting caller gets the key of the last change: the first read's key, the new provider's
    // key, or the typed key.
    QCOMPARE(press->value, std::optional<QString>(keyAfterwards));
    // Every read has answered, and everything the reads left queued runs, with nobody left to
    // resume: the key stays.
    QTRY_COMPARE(keychain.unansweredReads(), 0);
    // Runs whatever the finished reads posted, after the callers are gone.
    runQueuedWork();
    QCOMPARE(settings.apiKeyState(), APIKeyState::known);
    QCOMPARE(settings.apiKey(), keyAfterwards);
}

void SettingsTest::writeThrough_data()
{
    QTest::addColumn<Setter>("set");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<QByteArray>("signal");

    // Turns the C strings into the row's columns; SIGNAL() yields the signature text QSignalSpy
    // takes.
    const auto row = [](const char *name, Setter set, const char *key, const QVariant &expected, const char *signal) {
        QTest::newRow(name) << set << QString::fromLatin1(key) << expected << QByteArray(signal);
    };
    // Each row gives a setter, the key it must write, the exact value stored and the signal it
    // must emit.
    row("prompt", [](AppSettings &s) { s.setPromptTemplate(QStringLiteral("P {{target}}")); },
        SettingsKey::promptTemplate, QVariant(QStringLiteral("P {{target}}")), SIGNAL(promptTemplateChanged()));
    row("auto replace", [](AppSettings &s) { s.setAutoReplace(false); }, SettingsKey::autoReplace, QVariant(false),
        SIGNAL(autoReplaceChanged()));
    row("double hot key", [](AppSettings &s) { s.setDoubleHotKeyWindow(false); }, SettingsKey::doubleHotKeyWindow,
        QVariant(false), SIGNAL(doubleHotKeyWindowChanged()));
    row("option click", [](AppSettings &s) { s.setOptionRightClickMenu(false); }, SettingsKey::optionRightClickMenu,
        QVariant(false), SIGNAL(optionRightClickMenuChanged()));
    row("onboarding", [](AppSettings &s) { s.setHasSeenOnboarding(true); }, SettingsKey::hasSeenOnboarding,
        QVariant(true), SIGNAL(hasSeenOnboardingChanged()));
    row("own models on", [](AppSettings &s) { s.setUseOwnAI(true); }, SettingsKey::useOwnAI, QVariant(true),
        SIGNAL(useOwnAIChanged()));
    row("manual size", [](AppSettings &s) { s.setManualWindowSize(TranslationWindowSize::extraLarge); },
        SettingsKey::manualWindowSize, QVariant(QStringLiteral("extraLarge")), SIGNAL(manualWindowSizeChanged()));
    row("result size", [](AppSettings &s) { s.setResultWindowSize(TranslationWindowSize::small); },
        SettingsKey::resultWindowSize, QVariant(QStringLiteral("small")), SIGNAL(resultWindowSizeChanged()));
    row("language", [](AppSettings &s) { s.setAppLanguage(AppLanguage::french); }, SettingsKey::appLanguage,
        QVariant(QStringLiteral("fr")), SIGNAL(appLanguageChanged()));
    row("worker address", [](AppSettings &s) { s.setCloudflareWorkerURL(QStringLiteral("https://w.example")); },
        SettingsKey::cloudflareWorkerURL, QVariant(QStringLiteral("https://w.example")),
        SIGNAL(cloudflareWorkerURLChanged()));
    // 0x300 is 768, the carbonModifiers value in the stored JSON.
    row("hot key", [](AppSettings &s) { s.setManualTranslationHotKey(KeyChord{40, 0x300}); },
        SettingsKey::manualTranslationHotKey, QVariant(QByteArray(R"({"keyCode":40,"carbonModifiers":768})")),
        SIGNAL(manualTranslationHotKeyChanged()));
    // Clearing the hot key stores JSON null rather than removing the key.
    row("hot key removed",
        [](AppSettings &s) {
            s.setManualTranslationHotKey(KeyChord{40, 0x300});
            s.setManualTranslationHotKey(std::nullopt);
        },
        SettingsKey::manualTranslationHotKey, QVariant(QByteArray("null")), SIGNAL(manualTranslationHotKeyChanged()));
    // The first launch's provider is Smart Offline, so the model goes under "vx.model.Smart
    // Offline".
    row("model goes under the current provider", [](AppSettings &s) { s.setModel(QStringLiteral("hymt-other")); },
        "vx.model.Smart Offline", QVariant(QStringLiteral("hymt-other")), SIGNAL(modelChanged()));
    // Stored as the raw value "Grok".
    row("provider", [](AppSettings &s) { s.setProvider(AIProvider::grok); }, SettingsKey::provider,
        QVariant(QStringLiteral("Grok")), SIGNAL(providerChanged()));
    // An invalid expected value means the pairs are checked by decoding, since their ids are
    // random.
    row("pairs", [](AppSettings &s) { s.setPairs({pair(QStringLiteral("German"), QStringLiteral("French"))}); },
        SettingsKey::pairs, QVariant(), SIGNAL(pairsChanged()));
}

void SettingsTest::writeThrough()
{
    QFETCH(Setter, set);
    QFETCH(QString, key);
    QFETCH(QVariant, expected);
    QFETCH(QByteArray, signal);

    TestStores stores;
    AppSettings settings(*stores.defaults, *stores.secrets);
    // The spy connects by signature string, so one column can name any of the signals.
    QSignalSpy spy(&settings, signal.constData());
    set(settings);
    // At least one, since the "hot key removed" row changes the value twice.
    QVERIFY(spy.count() >= 1);
    if (expected.isValid()) {
        // Compared as stored QVariants, so the type must match as well: bool for flags, data for
        // the hot key, text for the rest.
        QCOMPARE(stores.defaults->value(key), expected);
    } else {
        // The pairs: stored as their JSON array, read back equal.
        const auto stored = storedPairs(stores);
        QVERIFY(stored.has_value());
        QCOMPARE(*stored, settings.pairs());
    }
}

void SettingsTest::unchangedValueNotifiesNobody()
{
    TestStores stores;
    AppSettings settings(*stores.defaults, *stores.secrets);
    QSignalSpy replace(&settings, &AppSettings::autoReplaceChanged);
    QSignalSpy provider(&settings, &AppSettings::providerChanged);
    // Both values equal those of a first launch: autoReplace on, Smart Offline.
    settings.setAutoReplace(true);
    settings.setProvider(AIProvider::smartOffline);
    // Flushed so that any stop request queued by the provider setter would show up.
    runQueuedWork();
    QCOMPARE(replace.count(), 0);
    QCOMPARE(provider.count(), 0);
    QVERIFY(stopRequests().isEmpty());
    // The write itself still happens, so the store holds what the field holds.
    QCOMPARE(stores.defaults->boolValue(k(SettingsKey::autoReplace)), std::optional<bool>(true));
    QCOMPARE(stores.defaults->stringValue(k(SettingsKey::provider)), OptionalText(QStringLiteral("Smart Offline")));

    // The API key is held in memory only.
    const int writes = stores.defaults->writeCount();
    settings.setApiKey(QStringLiteral("sk-typed"));
    QCOMPARE(stores.defaults->writeCount(), writes);
    QVERIFY(stores.secrets->calls().isEmpty());
}

void SettingsTest::storedPairsAreCappedInMemoryOnlyWhenMoreAreSet()
{
    TestStores stores;
    AppSettings settings(*stores.defaults, *stores.secrets);
    // Eleven pairs, one more than the ten the store keeps.
    const QList<LanguagePair> eleven = numberedPairs(11);
    settings.setPairs(eleven);
    // Memory keeps all eleven while the store gets only the first ten.
    QCOMPARE(settings.pairs().size(), 11);
    const auto stored = storedPairs(stores);
    QVERIFY(stored.has_value());
    QCOMPARE(*stored, eleven.first(10));
}

// ---- provider changes ------------------------------------------------------------------

void SettingsTest::providerChangeSwitchesKeyAndModelAtOnce()
{
    TestStores stores;
    // A custom Claude model and a flagged Claude key, so switching to Claude has both to pick up.
    stores.defaults->setString(modelKey(AIProvider::claude), QStringLiteral("claude-custom"));
    stores.defaults->setBool(flagOf(QStringLiteral("vx.apiKey.Claude")), true);
    stores.secrets->put(kService, QStringLiteral("vx.apiKey.Claude"), "sk-claude");
    AppSettings settings(*stores.defaults, *stores.secrets);

    QStringList order;
    // The connections record the order in which the three signals arrive; this is the context
    // object.
    connect(&settings, &AppSettings::apiKeyChanged, this, [&] { order << QStringLiteral("key"); });
    connect(&settings, &AppSettings::modelChanged, this, [&] { order << QStringLiteral("model"); });
    connect(&settings, &AppSettings::providerChanged, this, [&] {
        // Whoever reacts to the provider sees the new provider's key and model already.
        order << QStringLiteral("provider:") + settings.apiKey() + QLatin1Char('/') + settings.model();
    });

    // The key is read within this call, as the comparisons right after it show.
    settings.setProvider(AIProvider::claude);
    // Before the event loop turns, nothing of the old provider is left in the fields.
    QCOMPARE(settings.apiKey(), QStringLiteral("sk-claude"));
    QCOMPARE(settings.model(), QStringLiteral("claude-custom"));
    // Key first, then model, then provider: the provider signal comes last, so its handlers see
    // the new key and model.
    QCOMPARE(order, (QStringList{QStringLiteral("key"), QStringLiteral("model"),
                                 QStringLiteral("provider:sk-claude/claude-custom")}));
    // A key read from the keychain is recorded as persisted for its account.
    QCOMPARE(settings.lastPersistedAPIKeyByAccount().value(QStringLiteral("vx.apiKey.Claude")),
             QStringLiteral("sk-claude"));

    // Gemini has nothing stored: an empty key, and its default model written under its own key.
    settings.setProvider(AIProvider::gemini);
    QCOMPARE(settings.apiKey(), QString());
    QCOMPARE(settings.model(), QStringLiteral("gemini-2.0-flash"));
    QCOMPARE(stores.defaults->stringValue(modelKey(AIProvider::gemini)), OptionalText(QStringLiteral("gemini-2.0-flash")));
    // The previous provider's model stays where it was.
    QCOMPARE(stores.defaults->stringValue(modelKey(AIProvider::claude)), OptionalText(QStringLiteral("claude-custom")));
    runQueuedWork();
    // Two changes before one flush give a single stop request, keeping no engine, since Gemini is
    // not offline.
    QCOMPARE(stopRequests(), QList<OptionalProvider>{OptionalProvider()});
}

void SettingsTest::providerChangeStopsOtherEngines_data()
{
    QTest::addColumn<AIProvider>("from");
    QTest::addColumn<AIProvider>("to");
    QTest::addColumn<OptionalProvider>("keep");

    // An offline target keeps its own engine running and stops the others.
    QTest::newRow("to smart offline") << AIProvider::velarix << AIProvider::smartOffline
                                      << OptionalProvider(AIProvider::smartOffline);
    QTest::newRow("to balanced offline") << AIProvider::smartOffline << AIProvider::balancedOffline
                                         << OptionalProvider(AIProvider::balancedOffline);
    QTest::newRow("to fast offline") << AIProvider::claude << AIProvider::fastOffline
                                     << OptionalProvider(AIProvider::fastOffline);
    // A target that is not offline keeps no engine.
    QTest::newRow("to an own-key provider") << AIProvider::smartOffline << AIProvider::deepSeek << OptionalProvider();
    QTest::newRow("to the online service") << AIProvider::fastOffline << AIProvider::velarix << OptionalProvider();
}

void SettingsTest::providerChangeStopsOtherEngines()
{
    QFETCH(AIProvider, from);
    QFETCH(AIProvider, to);
    QFETCH(OptionalProvider, keep);

    TestStores stores;
    stores.defaults->setString(k(SettingsKey::provider), rawValue(from));
    AppSettings settings(*stores.defaults, *stores.secrets);
    QVERIFY(stopRequests().isEmpty()); // loading stops nothing
    settings.setProvider(to);
    QVERIFY(stopRequests().isEmpty()); // not before the event loop turns
    runQueuedWork();
    // Exactly one request, carrying the provider to keep.
    QCOMPARE(stopRequests(), QList<OptionalProvider>{keep});
}

void SettingsTest::onlyLastOfQuickChangesStopsEngines()
{
    TestStores stores;
    // DeepL has a flagged key and Balanced Offline a custom model, so each switch has something to
    // load.
    stores.defaults->setBool(flagOf(QStringLiteral("vx.apiKey.DeepL")), true);
    stores.secrets->put(kService, QStringLiteral("vx.apiKey.DeepL"), "dl-key");
    stores.defaults->setString(modelKey(AIProvider::balancedOffline), QStringLiteral("eurollm-custom"));
    AppSettings settings(*stores.defaults, *stores.secrets);

    // Two changes in one turn of the event loop.
    settings.setProvider(AIProvider::deepL);
    settings.setProvider(AIProvider::balancedOffline);
    runQueuedWork();
    // Only the last change's stop runs: one request, keeping Balanced Offline.
    QCOMPARE(stopRequests(), QList<OptionalProvider>{OptionalProvider(AIProvider::balancedOffline)});
    // The DeepL key read during the first change is gone after the switch to an offline provider.
    QCOMPARE(settings.apiKey(), QString());
    QCOMPARE(settings.model(), QStringLiteral("eurollm-custom"));

    // Away and back in one turn: one stop, for the provider that is current.
    stopRequests().clear();
    settings.setProvider(AIProvider::claude);
    settings.setProvider(AIProvider::balancedOffline);
    runQueuedWork();
    QCOMPARE(stopRequests(), QList<OptionalProvider>{OptionalProvider(AIProvider::balancedOffline)});
    // The store holds the last provider of the turn.
    QCOMPARE(stores.defaults->stringValue(k(SettingsKey::provider)), OptionalText(QStringLiteral("Balanced Offline")));
}

void SettingsTest::destroyedSettingsStopNothing()
{
    TestStores stores;
    {
        AppSettings settings(*stores.defaults, *stores.secrets);
        // The change queues a stop request, and the settings are destroyed before it runs.
        settings.setProvider(AIProvider::fastOffline);
    }
    runQueuedWork();
    // The queued request does nothing once its settings are gone.
    QVERIFY(stopRequests().isEmpty());
}

void SettingsTest::ownModelsOffLeavesOwnKeyProvider_data()
{
    QTest::addColumn<AIProvider>("provider");
    QTest::addColumn<OptionalText>("velarixModel");
    QTest::addColumn<AIProvider>("expectedProvider");
    QTest::addColumn<QString>("expectedModel");
    QTest::addColumn<int>("stops");

    // Leaving own models moves DeepL to the online service with its default model.
    QTest::newRow("DeepL to the online service") << AIProvider::deepL << OptionalText() << AIProvider::velarix
                                                 << "gemini-3.1-flash-lite" << 1;
    // A model already stored for the online service is used instead of the default.
    QTest::newRow("stored online model is used") << AIProvider::chatGPT << OptionalText(QStringLiteral("vx-model"))
                                                 << AIProvider::velarix << "vx-model" << 1;
    // An offline provider is not moved, and no stop is requested.
    QTest::newRow("offline provider stays") << AIProvider::smartOffline << OptionalText() << AIProvider::smartOffline
                                            << "hymt2-7b-q4-k-m" << 0;
}

void SettingsTest::ownModelsOffLeavesOwnKeyProvider()
{
    QFETCH(AIProvider, provider);
    QFETCH(OptionalText, velarixModel);
    QFETCH(AIProvider, expectedProvider);
    QFETCH(QString, expectedModel);
    QFETCH(int, stops);

    TestStores stores;
    stores.defaults->setString(k(SettingsKey::provider), rawValue(provider));
    // The switch is on before loading, so turning it off is a change.
    stores.defaults->setBool(k(SettingsKey::useOwnAI), true);
    if (velarixModel)
        stores.defaults->setString(modelKey(AIProvider::velarix), *velarixModel);
    const QString account = apiKeyAccount(provider);
    // The key is flagged and stored even for Smart Offline, whose key is never read.
    stores.defaults->setBool(flagOf(account), true);
    stores.secrets->put(kService, account, "sk-own");
    AppSettings settings(*stores.defaults, *stores.secrets);
    // Only providers that take a key load it.
    QCOMPARE(settings.apiKey(), requiresAPIKey(provider) ? QStringLiteral("sk-own") : QString());

    settings.setUseOwnAI(false);
    QCOMPARE(stores.defaults->boolValue(k(SettingsKey::useOwnAI)), std::optional<bool>(false));
    QCOMPARE(settings.provider(), expectedProvider);
    QCOMPARE(stores.defaults->stringValue(k(SettingsKey::provider)), OptionalText(rawValue(expectedProvider)));
    // After the move to the online service, no key is held.
    QCOMPARE(settings.apiKey(), QString());
    QCOMPARE(settings.model(), expectedModel);
    runQueuedWork();
    // One stop request when the provider moved, none when it stayed.
    QCOMPARE(stopRequests().size(), stops);
    if (stops)
        QCOMPARE(stopRequests().first(), OptionalProvider()); // every offline engine stops
}

// ---- pairs -----------------------------------------------------------------------------

void SettingsTest::addAndRemovePairs()
{
    TestStores stores;
    AppSettings settings(*stores.defaults, *stores.secrets);
    const LanguagePair a = pair(QStringLiteral("German"), QStringLiteral("French"));
    const LanguagePair b = pair(QStringLiteral("Polish"), QStringLiteral("Czech"), false);
    LanguagePair twin = pair(QStringLiteral("Dutch"), QStringLiteral("Thai"));
    twin.id = a.id; // code other than addPair may leave two pairs with one id
    // The twin has the same id as a but different languages.
    settings.setPairs({a, b, twin});

    // Under the limit, addPair succeeds and appends.
    QVERIFY(settings.addPair());
    QCOMPARE(settings.pairs().size(), 4);
    const LanguagePair added = settings.pairs().last();
    QVERIFY(!added.id.isNull());
    QVERIFY(added.id != a.id && added.id != b.id);
    QVERIFY(added.enabled);
    // A new pair runs from "Any Language" to "English (US)", enabled, with no hot key and no
    // custom prompt.
    QCOMPARE(added.source, QStringLiteral("Any Language"));
    QCOMPARE(added.target, QStringLiteral("English (US)"));
    QCOMPARE(added.hotKey, std::nullopt);
    QVERIFY(!added.useCustomPrompt);
    QVERIFY(added.customPrompt.isEmpty());
    // addPair writes the whole list through at once.
    QCOMPARE(storedPairs(stores), settings.pairs());

    // b is disabled, so it is skipped; order follows the list.
    QCOMPARE(directions(settings.enabledPairs()),
             (QStringList{QStringLiteral("German→French"), QStringLiteral("Dutch→Thai"),
                          QStringLiteral("Any Language→English (US)")}));

    // Removes every pair with that id: both a and its twin go.
    settings.removePair(a.id);
    QCOMPARE(directions(settings.pairs()),
             (QStringList{QStringLiteral("Polish→Czech"), QStringLiteral("Any Language→English (US)")}));
    QCOMPARE(storedPairs(stores), settings.pairs());

    // Removing an unknown id still stores the list.
    stores.defaults->remove(k(SettingsKey::pairs));
    settings.removePair(QUuid::createUuid());
    QCOMPARE(settings.pairs().size(), 2);
    QCOMPARE(storedPairs(stores), settings.pairs());
}

// A typo in one hand-edited pair: the launch keeps the other pairs with their hot keys and
// prompts and leaves the file alone; the user's next edit stores what was kept, not the defaults.
void SettingsTest::unreadablePairCostsOnlyItself()
{
    LanguagePair withKey = pair(QStringLiteral("German"), QStringLiteral("French"));
    // A hot key and a custom prompt prove the kept pairs load whole, not just their names.
    withKey.hotKey = KeyChord{40, 0x300};
    LanguagePair withPrompt = pair(QStringLiteral("Polish"), QStringLiteral("Czech"), false);
    withPrompt.useCustomPrompt = true;
    withPrompt.customPrompt = QStringLiteral("Translate {{source}} into {{target}} for lawyers.");
    // "enabled" holds a string, so this element cannot be read.
    const QByteArray typo = R"({"id":"7F9619FF-8B86-D011-B42D-00C04FC964FF","enabled":"yes",)"
                            R"("source":"Dutch","target":"Thai"})";
    // Concatenated so the unreadable element sits between the two good ones.
    const QByteArray stored = '[' + withKey.toJsonData() + ',' + typo + ',' + withPrompt.toJsonData() + ']';

    const char *const logLine = "left out 1 stored language pair(s) that could not be read; kept 2";
    TestStores stores;
    stores.defaults->setData(k(SettingsKey::pairs), stored);
    // The warning comes on every launch, since the stored list is never rewritten by loading.
    QTest::ignoreMessage(QtWarningMsg, logLine);
    AppSettings firstLaunch(*stores.defaults, *stores.secrets); // settles the other keys
    // Counted after the first launch, so the second one must write nothing at all.
    const int writes = stores.defaults->writeCount();
    QTest::ignoreMessage(QtWarningMsg, logLine);
    AppSettings settings(*stores.defaults, *stores.secrets);
    // Both kept pairs load equal to what was stored, hot key and prompt included.
    QCOMPARE(settings.pairs(), (QList<LanguagePair>{withKey, withPrompt}));
    QCOMPARE(stores.defaults->writeCount(), writes);
    // The stored bytes, typo and all, are still exactly as written.
    QCOMPARE(stores.defaults->dataValue(k(SettingsKey::pairs)), std::optional(stored));

    // The first edit stores the kept pairs plus the new one; the unreadable element is dropped,
    // not replaced by the defaults.
    QVERIFY(settings.addPair());
    const auto afterEdit = storedPairs(stores);
    QVERIFY(afterEdit.has_value());
    QCOMPARE(afterEdit->size(), 3);
    QCOMPARE(afterEdit->first(2), (QList<LanguagePair>{withKey, withPrompt}));
}

void SettingsTest::unreadPairsAreKeptBeforeTheyAreReplaced_data()
{
    QTest::addColumn<QByteArray>("line"); // the pairs' line as the user left it
    QTest::addColumn<bool>("kept");       // a copy of the file is kept before the first pair edit

    // An element the settings can read.
    const QByteArray good = pair(QStringLiteral("English (US)"), QStringLiteral("German")).toJsonData();
    // %1 is a placeholder; each row copies the element and replaces it with a key code, because
    // replace works in place and element is const.
    const QByteArray element = R"({"id":"7F9619FF-8B86-D011-B42D-00C04FC964FF","enabled":true,"source":"Dutch",)"
                               R"("target":"Thai","hotKey":{"keyCode":%1,"carbonModifiers":256}})";
    // chopped(1) drops the closing brace, so the line is not valid JSON.
    QTest::newRow("not JSON") << QByteArray("vx.pairs=[" + good.chopped(1)) << true;
    QTest::newRow("not a list") << QByteArray("vx.pairs=" + good) << true;
    QTest::newRow("negative key code")
        << QByteArray("vx.pairs=[" + good + ',' + QByteArray(element).replace("%1", "-1") + ']') << true;
    // 4294967296 is 2^32, one more than the largest unsigned 32-bit value.
    QTest::newRow("key code beyond 32 bits")
        << QByteArray("vx.pairs=[" + good + ',' + QByteArray(element).replace("%1", "4294967296") + ']') << true;
    QTest::newRow("fractional key code")
        << QByteArray("vx.pairs=[" + QByteArray(element).replace("%1", "40.5") + ']') << true;
    // Key code 40 reads, so every element loads and no copy is expected.
    QTest::newRow("all read") << QByteArray("vx.pairs=[" + good + ',' + QByteArray(element).replace("%1", "40") + ']')
                              << false;
}

void SettingsTest::unreadPairsAreKeptBeforeTheyAreReplaced()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, kept);
    // The directory and everything in it are removed when the test ends.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    // A comment line before and another key after the pairs line, as a hand-edited file might
    // have.
    const QByteArray handWritten = "# my pairs, edited by hand\n" + line + "\nvx.autoReplace=false\n";
    {
        QFile file(path);
        // Written in its own block so the file is closed before the store opens it.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(handWritten) == handWritten.size());
    }
    // Copies are the files named settings-kept-*.ini beside the settings file.
    const auto copies = [&] {
        return QDir(dir.path()).entryList({QStringLiteral("settings-kept-*.ini")}, QDir::Files);
    };
    // A real ini file store, so the copy and the comment line are checked on disk.
    IniKeyValueStore store(path);
    MemorySecretStore secrets;
    // The pattern matches every warning about the stored pairs, whether some elements or the whole
    // list could not be read.
    if (kept)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("stored language pair")));
    AppSettings settings(store, secrets);
    QSignalSpy told(&settings, &AppSettings::unreadPairsCopyChanged);
    // Loading keeps the line and makes no copy.
    const QByteArray beforeEdit = readFile(path);
    // startsWith, not equality: loading may add keys of its own after the hand-written text.
    QVERIFY(beforeEdit.startsWith(handWritten));
    QCOMPARE(copies(), QStringList());

    // The first pair edit: the file as it was is kept beside it, then the pairs are written.
    QVERIFY(settings.addPair());
    const QByteArray written = readFile(path);
    // The hand-written pairs line is gone; on failure, QVERIFY2 prints the whole file.
    QVERIFY2(!written.contains(line), written.constData());
    // Rewriting the pairs keeps the file's comment line.
    QVERIFY(written.startsWith("# my pairs, edited by hand\n"));
    // When every element read, nothing is copied and nobody is told.
    if (!kept) {
        QCOMPARE(copies(), QStringList());
        QCOMPARE(settings.unreadPairsCopy(), QString());
        QCOMPARE(told.count(), 0);
        return;
    }
    QCOMPARE(copies().size(), 1);
    const QString copy = dir.filePath(copies().front());
    QCOMPARE(settings.unreadPairsCopy(), copy);
    QCOMPARE(told.count(), 1);
    // The copy holds the file as it was just before the edit, including the keys loading added.
    QCOMPARE(readFile(copy), beforeEdit);
    // The pairs now in the file all read and match memory.
    const auto stored = storedPairsIn(store);
    QVERIFY(stored);
    QCOMPARE(*stored, settings.pairs());

    // Once: later edits write the readable list without another copy.
    QVERIFY(settings.addPair());
    QCOMPARE(copies().size(), 1);
    QCOMPARE(told.count(), 1);
    QCOMPARE(readFile(copy), beforeEdit);
}

void SettingsTest::addPairRefusesBeyondLimit_data()
{
    QTest::addColumn<int>("existing");
    QTest::addColumn<bool>("added");

    // Nine plus one reaches the ten allowed; ten or more refuse, even eleven set in memory.
    QTest::newRow("nine") << 9 << true;
    QTest::newRow("ten") << 10 << false;
    QTest::newRow("eleven set in memory") << 11 << false;
    QTest::newRow("none") << 0 << true;
}

void SettingsTest::addPairRefusesBeyondLimit()
{
    QFETCH(int, existing);
    QFETCH(bool, added);

    TestStores stores;
    AppSettings settings(*stores.defaults, *stores.secrets);
    settings.setPairs(numberedPairs(existing));
    // Taken after setPairs, so a refused add must leave both the value and the write count as they
    // are.
    const QVariant storedBefore = stores.defaults->value(k(SettingsKey::pairs));
    const int writes = stores.defaults->writeCount();

    QCOMPARE(settings.addPair(), added);
    QCOMPARE(settings.pairs().size(), existing + (added ? 1 : 0));
    if (added) {
        // Zero existing pairs give a stored list of one.
        QCOMPARE(storedPairs(stores)->size(),
                 existing + 1);
    } else {
        QCOMPARE(stores.defaults->writeCount(), writes);
        QCOMPARE(stores.defaults->value(k(SettingsKey::pairs)), storedBefore);
    }
}

// ---- API key ---------------------------------------------------------------------------

void SettingsTest::persistAPIKey_data()
{
    QTest::addColumn<AIProvider>("provider");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("alreadyPersisted");
    QTest::addColumn<bool>("failWrites");
    QTest::addColumn<bool>("result");
    QTest::addColumn<OptionalText>("stored");
    QTest::addColumn<bool>("keychainWritten");

    // The stored key is trimmed of spaces and the line feed around it.
    QTest::newRow("new key is trimmed and stored") << AIProvider::claude << "  sk-1 \n" << false << false << true
                                                   << OptionalText(QStringLiteral("sk-1")) << true;
    // A key of only white space is refused and nothing is written.
    QTest::newRow("only spaces") << AIProvider::claude << "   \n" << false << false << false << OptionalText()
                                 << false;
    QTest::newRow("empty") << AIProvider::gemini << "" << false << false << false << OptionalText() << false;
    // The online service takes no key, so persisting fails without a write.
    QTest::newRow("provider without keys") << AIProvider::velarix << "sk-1" << false << false << false
                                           << OptionalText() << false;
    // A key equal to the one already persisted, once trimmed, succeeds without writing again.
    QTest::newRow("unchanged key") << AIProvider::claude << " sk-known " << true << false << true
                                   << OptionalText(QStringLiteral("sk-known")) << false;
    // A refused write reports false, though the write was attempted.
    QTest::newRow("refused by the keychain") << AIProvider::mistral << "sk-1" << false << true << false
                                             << OptionalText() << true;
}

void SettingsTest::persistAPIKey()
{
    QFETCH(AIProvider, provider);
    QFETCH(QString, key);
    QFETCH(bool, alreadyPersisted);
    QFETCH(bool, failWrites);
    QFETCH(bool, result);
    QFETCH(OptionalText, stored);
    QFETCH(bool, keychainWritten);

    TestStores stores;
    const QString account = apiKeyAccount(provider);
    stores.defaults->setString(k(SettingsKey::provider), rawValue(provider));
    if (alreadyPersisted) {
        stores.defaults->setBool(flagOf(account), true);
        stores.secrets->put(kService, account, "sk-known");
    }
    AppSettings settings(*stores.defaults, *stores.secrets);
    // Drops the calls made while loading, so only those of persistAPIKey are checked.
    stores.secrets->clearCalls();
    // std::nullopt clears any injected failure.
    stores.secrets->failWrites(failWrites ? std::optional(SecretStore::Status::Failed) : std::nullopt);

    settings.setApiKey(key);
    // The value is the bool the coroutine returned.
    QCOMPARE(test::awaitTask(settings.persistAPIKey()).value, std::optional<bool>(result));
    // The field keeps the untrimmed text; only the stored copy is trimmed.
    QCOMPARE(settings.apiKey(), key); // the field keeps what the user typed
    QCOMPARE(stores.secrets->has(kService, account) ? OptionalText(QString::fromUtf8(stores.secrets->get(kService, account)))
                                                    : OptionalText(),
             stored);
    QCOMPARE(stores.secrets->calls().contains(QStringLiteral("write:") + account), keychainWritten);
    const auto persisted = settings.lastPersistedAPIKeyByAccount();
    // An account is recorded only when persisting succeeded.
    QCOMPARE(persisted.contains(account) ? OptionalText(persisted.value(account)) : OptionalText(),
             result ? stored : OptionalText());
    // == true counts a missing flag as false, so the flag is set exactly when the item exists.
    QCOMPARE(stores.defaults->boolValue(flagOf(account)) == true, stored.has_value());
}

void SettingsTest::clearAPIKey_data()
{
    QTest::addColumn<AIProvider>("provider");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("failRemoves");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("itemAfter");

    // Deleting removes the item and its flag; with nothing stored, clearing still succeeds.
    QTest::newRow("stored key is deleted") << AIProvider::deepL << true << false << true << false;
    QTest::newRow("nothing stored") << AIProvider::deepL << false << false << true << false;
    // A refused delete returns false and keeps the item, its flag and the record.
    QTest::newRow("refused delete is reported") << AIProvider::deepL << true << true << false << true;
    QTest::newRow("provider without keys") << AIProvider::fastOffline << false << false << true << false;
}

void SettingsTest::clearAPIKey()
{
    QFETCH(AIProvider, provider);
    QFETCH(bool, stored);
    QFETCH(bool, failRemoves);
    QFETCH(bool, result);
    QFETCH(bool, itemAfter);

    TestStores stores;
    const QString account = apiKeyAccount(provider);
    stores.defaults->setString(k(SettingsKey::provider), rawValue(provider));
    if (stored) {
        stores.defaults->setBool(flagOf(account), true);
        stores.secrets->put(kService, account, "sk-stored");
    }
    AppSettings settings(*stores.defaults, *stores.secrets);
    // The key as loaded, to check that clearing leaves the in-memory field alone.
    const QString keyBefore = settings.apiKey();
    if (failRemoves)
        stores.secrets->failRemoves(SecretStore::Status::AccessDenied);

    QCOMPARE(test::awaitTask(settings.clearAPIKey()).value, std::optional<bool>(result));
    QCOMPARE(stores.secrets->has(kService, account), itemAfter);
    // A flag that stays with a surviving item keeps that item findable.
    QCOMPARE(stores.defaults->boolValue(flagOf(account)) == true, itemAfter);
    QCOMPARE(settings.lastPersistedAPIKeyByAccount().contains(account), itemAfter);
    QCOMPARE(settings.apiKey(), keyBefore);
}

void SettingsTest::sanitizedKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<OptionalText>("expected");

    // Spaces, tabs and line breaks are trimmed from the ends only.
    QTest::newRow("plain") << "sk-abc" << OptionalText(QStringLiteral("sk-abc"));
    QTest::newRow("surrounding white space and line breaks") << " \t sk-abc\r\n" << OptionalText(QStringLiteral("sk-abc"));
    // An empty key stays an empty string, not none.
    QTest::newRow("empty") << "" << OptionalText(QString());
    // A control character inside the key, whether line feed, carriage return, NUL, DEL or a C1
    // control, makes it none.
    QTest::newRow("line feed inside") << "sk-a\nX-Evil: 1" << OptionalText();
    QTest::newRow("carriage return inside") << "sk-a\rb" << OptionalText();
    QTest::newRow("NUL inside") << QStringLiteral("sk-a") + QChar(0) + QStringLiteral("b") << OptionalText();
    QTest::newRow("DEL") << "sk-a\x7f" << OptionalText();
    QTest::newRow("C1 control") << QStringLiteral("sk-a") + QChar(0x85) + QStringLiteral("b") << OptionalText();
    // An inner space is kept.
    QTest::newRow("inner space is not a control") << "sk a" << OptionalText(QStringLiteral("sk a"));
}

void SettingsTest::sanitizedKey()
{
    QFETCH(QString, key);
    QFETCH(OptionalText, expected);
    // Static, so no settings object is needed.
    QCOMPARE(AppSettings::sanitizedAPIKey(key), expected);
}

void SettingsTest::credentialsFollowProvider()
{
    TestStores stores;
    stores.defaults->setString(k(SettingsKey::provider), QStringLiteral("DeepL"));
    stores.defaults->setBool(flagOf(QStringLiteral("vx.apiKey.DeepL")), true);
    // The stored item has a space before it and a line feed after it.
    stores.secrets->put(kService, QStringLiteral("vx.apiKey.DeepL"), " dl-key\n");
    AppSettings settings(*stores.defaults, *stores.secrets);

    ProviderCredentials c = settings.currentCredentials();
    QCOMPARE(c.provider, AIProvider::deepL);
    QCOMPARE(c.model, QStringLiteral("deepl"));
    // Credentials carry the trimmed key.
    QCOMPARE(c.apiKey, QStringLiteral("dl-key"));
    QVERIFY(!c.apiKeyRejected);

    // A key with a line break inside.
    settings.setApiKey(QStringLiteral("dl\r\nInjected: yes"));
    c = settings.currentCredentials();
    // A rejected key is flagged and left out of the credentials.
    QVERIFY(c.apiKeyRejected);
    QCOMPARE(c.apiKey, QString());

    // Right after a change, before the event loop turns, the request uses the new provider.
    settings.setProvider(AIProvider::velarix);
    c = settings.currentCredentials();
    QCOMPARE(c.provider, AIProvider::velarix);
    // The online service's default model, with no key and nothing rejected.
    QCOMPARE(c.model, QStringLiteral("gemini-3.1-flash-lite"));
    QCOMPARE(c.apiKey, QString());
    QVERIFY(!c.apiKeyRejected);
}

void SettingsTest::interfaceLanguageIsPublished()
{
    TestStores stores;
    stores.defaults->setString(k(SettingsKey::appLanguage), QStringLiteral("ru"));
    AppSettings settings(*stores.defaults, *stores.secrets);
    // Loading publishes the stored language to currentInterfaceLanguage.
    QCOMPARE(currentInterfaceLanguage(), AppLanguage::russian);

    settings.setAppLanguage(AppLanguage::german);
    QCOMPARE(currentInterfaceLanguage(), AppLanguage::german);
    // Any thread sees it.
    AppLanguage seen = AppLanguage::system;
    // A plain std::thread reads the language the main thread set.
    std::thread([&] { seen = currentInterfaceLanguage(); }).join();
    QCOMPARE(seen, AppLanguage::german);
    // Set back to system, since the published language is process-wide and later tests would see
    // it.
    settings.setAppLanguage(AppLanguage::system);
}

void SettingsTest::sharedInstanceIsOneAcrossThreads()
{
    // The process-wide stores (in memory for tests) back the shared instance.
    std::vector<AppSettings *> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &AppSettings::shared(); });
    for (std::thread &t : threads)
        t.join();
    for (AppSettings *settings : seen)
        QCOMPARE(settings, seen.front());
    QVERIFY(seen.front()->isLoaded());
    // The instance belongs to the main thread, whichever thread made the first call.
    QCOMPARE(seen.front()->thread(), QCoreApplication::instance()->thread());
    QCOMPARE(&AppSettings::shared(), seen.front());

    // It writes to whatever stores are shared at the time, never to ones that are gone.
    {
        // Stores made after the instance exists still receive its writes.
        TestStores stores;
        AppSettings::shared().setHasSeenOnboarding(true);
        QCOMPARE(stores.defaults->boolValue(k(SettingsKey::hasSeenOnboarding)), std::optional<bool>(true));
    }
    TestStores later;
    AppSettings::shared().setAutoReplace(false);
    QCOMPARE(later.defaults->boolValue(k(SettingsKey::autoReplace)), std::optional<bool>(false));
    // The onboarding write went to the earlier stores, so the later ones never hold it.
    QVERIFY(!later.defaults->contains(k(SettingsKey::hasSeenOnboarding)));
}

// Creates a QCoreApplication, with no GUI, and runs every test slot in order.
QTEST_GUILESS_MAIN(SettingsTest)
#include "tst_settings.moc"
