#include "support/AwaitTask.h"
#include "support/FakeHttpServer.h"
#include "support/TestStores.h"

#include "Models/AppSettings.h"
#include "Models/LanguageCatalog.h"
#include "Services/Translation/TranslationError.h"
#include "Services/Translation/TranslationService.h"
#include "Services/Translation/TranslationTrace.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace velarix;
using namespace velarix::test;

Q_DECLARE_METATYPE(AIProvider)

namespace {

const QString kNoError = QStringLiteral("-");

QString kindName(TranslationError::Kind kind)
{
    switch (kind) {
    case TranslationError::Kind::emptyText: return QStringLiteral("emptyText");
    case TranslationError::Kind::missingAPIKey: return QStringLiteral("missingAPIKey");
    case TranslationError::Kind::keychainLocked: return QStringLiteral("keychainLocked");
    case TranslationError::Kind::keychainMissing: return QStringLiteral("keychainMissing");
    case TranslationError::Kind::invalidAPIKey: return QStringLiteral("invalidAPIKey");
    case TranslationError::Kind::offlineEngineMissing: return QStringLiteral("offlineEngineMissing");
    case TranslationError::Kind::http: return QStringLiteral("http");
    case TranslationError::Kind::badResponse: return QStringLiteral("badResponse");
    default: return QStringLiteral("other");
    }
}

LanguagePair pair(const QString &source, const QString &target, bool custom = false, const QString &prompt = {})
{
    LanguagePair p;
    p.id = QUuid::createUuid();
    p.source = source;
    p.target = target;
    p.useCustomPrompt = custom;
    p.customPrompt = prompt;
    return p;
}

} // namespace

Q_DECLARE_METATYPE(velarix::SecretStore::Status)

class RequestTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void makeRequestFromSettings_data();
    void makeRequestFromSettings();
    void keyTheKeychainCouldNotRead_data();
    void keyTheKeychainCouldNotRead();
    void promptFilling_data();
    void promptFilling();
    void errorTextsFollowTheStoredInterfaceLanguage_data();
    void errorTextsFollowTheStoredInterfaceLanguage();
    void translateTextGoesThroughTheProviderAndTheTrace();
    void aRequestMarksOnlyItsOwnRun_data();
    void aRequestMarksOnlyItsOwnRun();
    void offlineProvidersTakeTheGlossaryPathToTheirEngine();

private:
    AppSettings &settingsFor(AIProvider provider, const QString &key, const QString &model);

    std::optional<TestStores> m_stores;
    std::unique_ptr<AppSettings> m_settings;
};

void RequestTest::init()
{
    m_stores.emplace();
}

void RequestTest::cleanup()
{
    m_settings.reset();
    m_stores.reset();
    qunsetenv("VELARIX_ENDPOINT_OPENAI");
}

AppSettings &RequestTest::settingsFor(AIProvider provider, const QString &key, const QString &model)
{
    m_settings = std::make_unique<AppSettings>(*m_stores->defaults, *m_stores->secrets);
    m_settings->setProvider(provider);
    m_settings->setApiKey(key);
    m_settings->setModel(model);
    return *m_settings;
}

void RequestTest::makeRequestFromSettings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<AIProvider>("provider");
    QTest::addColumn<QString>("storedKey");
    QTest::addColumn<QString>("storedModel");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QString>("expectedKey");
    QTest::addColumn<QString>("expectedModel");

    QTest::newRow("blank text wins over a missing key")
        << QStringLiteral(" \n\t \r\n") << AIProvider::chatGPT << QString() << QString()
        << QStringLiteral("emptyText") << QString() << QString() << QString();
    QTest::newRow("key of three spaces")
        << QStringLiteral("Hallo") << AIProvider::claude << QStringLiteral("   ") << QString()
        << QStringLiteral("missingAPIKey") << QString() << QString() << QString();
    QTest::newRow("key with a control character cannot be sent")
        << QStringLiteral("Hallo") << AIProvider::deepL << QStringLiteral("ab\x01" "cd") << QString()
        << QStringLiteral("invalidAPIKey") << QString() << QString() << QString();
    QTest::newRow("key with a line break inside cannot be sent")
        << QStringLiteral("Hallo") << AIProvider::chatGPT << QStringLiteral(" sk-one\nsk-two ") << QString()
        << QStringLiteral("invalidAPIKey") << QString() << QString() << QString();
    QTest::newRow("trimmed text and key, default model")
        << QStringLiteral("\n  Guten Tag \n") << AIProvider::gemini << QStringLiteral("  AIza-key\n") << QString()
        << kNoError << QStringLiteral("Guten Tag") << QStringLiteral("AIza-key") << defaultModel(AIProvider::gemini);
    QTest::newRow("stored model used as it is")
        << QStringLiteral("x") << AIProvider::mistral << QStringLiteral("k") << QStringLiteral(" mistral-large ")
        << kNoError << QStringLiteral("x") << QStringLiteral("k") << QStringLiteral(" mistral-large ");
    QTest::newRow("online service drops any key")
        << QStringLiteral("x") << AIProvider::velarix << QStringLiteral("sk-old") << QString()
        << kNoError << QStringLiteral("x") << QString() << QStringLiteral("gemini-3.1-flash-lite");
    QTest::newRow("offline engine needs no key")
        << QStringLiteral("x") << AIProvider::fastOffline << QString() << QString()
        << kNoError << QStringLiteral("x") << QString() << defaultModel(AIProvider::fastOffline);
}

void RequestTest::makeRequestFromSettings()
{
    QFETCH(QString, text);
    QFETCH(AIProvider, provider);
    QFETCH(QString, storedKey);
    QFETCH(QString, storedModel);
    QFETCH(QString, error);
    QFETCH(QString, expectedText);
    QFETCH(QString, expectedKey);
    QFETCH(QString, expectedModel);

    AppSettings &settings = settingsFor(provider, storedKey, storedModel);
    try {
        const TranslationRequest request = makeRequest(text, QStringLiteral("Any Language"),
                                                       QStringLiteral("German"), QStringLiteral("prompt"), settings);
        QCOMPARE(kNoError, error);
        QCOMPARE(request.text, expectedText);
        QCOMPARE(request.provider, provider);
        QCOMPARE(request.apiKey, expectedKey);
        QCOMPARE(request.model, expectedModel);
        QCOMPARE(request.systemPrompt, QStringLiteral("prompt"));
        QCOMPARE(request.sourceLanguage, QStringLiteral("Any Language"));
        QCOMPARE(request.targetLanguage, QStringLiteral("German"));
        QVERIFY(request.glossaryHints.isEmpty());
    } catch (const TranslationError &thrown) {
        QCOMPARE(kindName(thrown.kind()), error);
    }
}

void RequestTest::keyTheKeychainCouldNotRead_data()
{
    QTest::addColumn<SecretStore::Status>("failure");
    QTest::addColumn<QString>("error");

    QTest::newRow("keychain locked") << SecretStore::Status::Locked << QStringLiteral("keychainLocked");
    QTest::newRow("keychain did not answer") << SecretStore::Status::Failed << QStringLiteral("keychainLocked");
    QTest::newRow("no keychain service") << SecretStore::Status::NoService << QStringLiteral("keychainMissing");
    QTest::newRow("item gone") << SecretStore::Status::NotFound << QStringLiteral("missingAPIKey");
}

void RequestTest::keyTheKeychainCouldNotRead()
{
    QFETCH(SecretStore::Status, failure);
    QFETCH(QString, error);

    m_stores->defaults->setString(QStringLiteral("vx.provider"), rawValue(AIProvider::claude));
    m_stores->defaults->setBool(QString::fromLatin1(kKeychainPresenceMigratedKey), true);
    m_stores->defaults->setBool(keychainPresenceKey(apiKeyAccount(AIProvider::claude)), true);
    m_stores->secrets->put(QString::fromLatin1(kKeychainService), apiKeyAccount(AIProvider::claude), "sk-ant-1");
    m_stores->secrets->failReads(failure);
    m_settings = std::make_unique<AppSettings>(*m_stores->defaults, *m_stores->secrets);

    QString thrown;
    try {
        makeRequest(QStringLiteral("Hallo"), QStringLiteral("Any Language"), QStringLiteral("German"),
                    QStringLiteral("prompt"), *m_settings);
    } catch (const TranslationError &e) {
        thrown = kindName(e.kind());
    }
    QCOMPARE(thrown, error);
}

void RequestTest::promptFilling_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("custom");
    QTest::addColumn<QString>("customPrompt");
    QTest::addColumn<QString>("globalTemplate");
    QTest::addColumn<QString>("expected");

    const QString twice = QStringLiteral("From {{source}} to {{target}}; keep {{source}} names.");
    QTest::newRow("automatic source, placeholders twice")
        << QStringLiteral("Any Language") << QStringLiteral("German") << false << QString() << twice
        << QStringLiteral("From the automatically detected language to German; keep the automatically detected "
                          "language names.");
    QTest::newRow("automatic source written as ' detect '")
        << QStringLiteral(" detect ") << QStringLiteral("French") << false << QString()
        << QStringLiteral("{{source}}>{{target}}") << QStringLiteral("the automatically detected language>French");
    QTest::newRow("named source kept as stored")
        << QStringLiteral("English (UK)") << QStringLiteral("Chinese (Simplified)") << false << QString() << twice
        << QStringLiteral("From English (UK) to Chinese (Simplified); keep English (UK) names.");
    QTest::newRow("replacement is case-sensitive")
        << QStringLiteral("Spanish") << QStringLiteral("Hindi") << false << QString()
        << QStringLiteral("{{Source}} {{source}} {{TARGET}}") << QStringLiteral("{{Source}} Spanish {{TARGET}}");
    QTest::newRow("a source name holding the target placeholder is replaced too")
        << QStringLiteral("{{target}}") << QStringLiteral("Russian") << false << QString()
        << QStringLiteral("{{source}}") << QStringLiteral("Russian");
    QTest::newRow("pair prompt wins")
        << QStringLiteral("German") << QStringLiteral("Russian") << true << QStringLiteral("Only {{target}}.")
        << twice << QStringLiteral("Only Russian.");
}

void RequestTest::promptFilling()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(bool, custom);
    QFETCH(QString, customPrompt);
    QFETCH(QString, globalTemplate);
    QFETCH(QString, expected);
    QCOMPARE(filledPrompt(pair(source, target, custom, customPrompt), globalTemplate), expected);
}

void RequestTest::errorTextsFollowTheStoredInterfaceLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("emptyText");
    QTest::addColumn<QString>("http");
    QTest::addColumn<QString>("httpWithoutBody");
    QTest::addColumn<QString>("invalidKey");
    QTest::newRow("german") << QStringLiteral("de") << QStringLiteral("Kein Text ausgewählt.")
                            << QStringLiteral("API-Fehler 429: slow down") << QStringLiteral("API-Fehler 404")
                            << QStringLiteral("Der API-Schlüssel enthält Zeichen, die sich nicht senden lassen, etwa "
                                              "einen Zeilenumbruch oder einen Tabulator. Öffnen Sie die Einstellungen "
                                              "und geben Sie Ihren Schlüssel erneut ein.");
    QTest::newRow("russian") << QStringLiteral("ru") << QStringLiteral("Текст не выделен.")
                             << QStringLiteral("Ошибка API 429: slow down") << QStringLiteral("Ошибка API 404")
                             << QStringLiteral("API-ключ содержит символы, которые нельзя отправить, например перевод "
                                               "строки или табуляцию. Откройте настройки и введите ключ заново.");
    QTest::newRow("unknown value follows the system (C locale: English)")
        << QStringLiteral("klingon") << QStringLiteral("No text selected.")
        << QStringLiteral("API error 429: slow down") << QStringLiteral("API error 404")
        << QStringLiteral("The API key contains characters that cannot be sent, such as a line break or a tab. Open "
                          "Settings and enter your key again.");
}

void RequestTest::errorTextsFollowTheStoredInterfaceLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, emptyText);
    QFETCH(QString, http);
    QFETCH(QString, httpWithoutBody);
    QFETCH(QString, invalidKey);
    m_stores->defaults->setString(QStringLiteral("vx.appLanguage"), language);
    QCOMPARE(TranslationError::emptyText().errorDescription(), emptyText);
    QCOMPARE(TranslationError::invalidAPIKey().errorDescription(), invalidKey);
    QCOMPARE(TranslationError::http(429, QStringLiteral("slow down")).errorDescription(), http);
    // No body to show: no colon left hanging.
    QCOMPARE(TranslationError::http(404, QString()).errorDescription(), httpWithoutBody);
    QCOMPARE(TranslationError::http(404, QStringLiteral(" \n")).errorDescription(), httpWithoutBody);
    QCOMPARE(TranslationError::offlineUnsupportedLanguage(QStringLiteral("as given")).errorDescription(),
             QStringLiteral("as given"));
}

void RequestTest::translateTextGoesThroughTheProviderAndTheTrace()
{
    FakeHttpServer server;
    server.route("POST", QStringLiteral("/v1/chat/completions"),
                 FakeResponse::json(200, R"({"choices":[{"message":{"role":"assistant","content":"  Hallo Welt \n"}}]})"));
    qputenv("VELARIX_ENDPOINT_OPENAI", server.baseUrl().toString().toUtf8());
    AppSettings &settings = settingsFor(AIProvider::chatGPT, QStringLiteral("sk-test"), QStringLiteral("gpt-4o"));
    settings.setPromptTemplate(QStringLiteral("Translate from {{source}} into {{target}}."));

    TranslationTrace::shared().start({{QStringLiteral("trigger"), QStringLiteral("test")}});
    const auto outcome = awaitTask(translateText(QStringLiteral("  Hello world  "),
                                                 pair(QStringLiteral("auto"), QStringLiteral("German")), settings));
    QVERIFY(outcome.value);
    QCOMPARE(*outcome.value, QStringLiteral("Hallo Welt"));

    const QJsonObject body = QJsonDocument::fromJson(server.lastRequest().body).object();
    const QJsonArray messages = body.value(QStringLiteral("messages")).toArray();
    QCOMPARE(messages.at(0).toObject().value(QStringLiteral("content")).toString(),
             QStringLiteral("Translate from the automatically detected language into German."));
    QCOMPARE(messages.at(1).toObject().value(QStringLiteral("content")).toString(), QStringLiteral("Hello world"));
    QCOMPARE(server.lastRequest().header("Authorization"), QByteArray("Bearer sk-test"));

    const QString report = TranslationTrace::shared().report();
    for (const QString &line : {QStringLiteral("model: gpt-4o"), QStringLiteral("provider: ChatGPT"),
                                QStringLiteral("source: auto"), QStringLiteral("target: German"),
                                QStringLiteral("trigger: test")})
        QVERIFY2(report.contains(QLatin1Char('\n') + line + QLatin1Char('\n')), qPrintable(line));
    QVERIFY(report.contains(QString::fromUtf8("request ready · ChatGPT / gpt-4o\n")));
    QVERIFY(report.contains(QString::fromUtf8("API HTTP begin · attempt 1; params temperature\n")));
    QVERIFY(report.contains(QString::fromUtf8("API HTTP end · attempt 1 ok\n")));
}

void RequestTest::aRequestMarksOnlyItsOwnRun_data()
{
    QTest::addColumn<bool>("markNothing");   // the request comes with an empty trace run
    QTest::addColumn<bool>("laterRun");      // another translation starts a run while it is out
    QTest::newRow("another run starts while it is on its way") << false << true;
    QTest::newRow("made while another translation holds the trace") << true << false;
}

void RequestTest::aRequestMarksOnlyItsOwnRun()
{
    QFETCH(bool, markNothing);
    QFETCH(bool, laterRun);
    FakeHttpServer server;
    server.setHandler([laterRun](const RecordedRequest &) -> std::optional<FakeResponse> {
        if (laterRun)
            TranslationTrace::shared().start({{QStringLiteral("mode"), QStringLiteral("other")}});
        return FakeResponse::json(200, R"({"choices":[{"message":{"role":"assistant","content":"Hallo"}}]})");
    });
    qputenv("VELARIX_ENDPOINT_OPENAI", server.baseUrl().toString().toUtf8());
    AppSettings &settings = settingsFor(AIProvider::chatGPT, QStringLiteral("sk-test"), QStringLiteral("gpt-4o"));
    TranslationRequest request = makeRequest(QStringLiteral("Hello"), QStringLiteral("English (US)"),
                                             QStringLiteral("German"), QString(), settings);
    TranslationTrace::shared().start({{QStringLiteral("mode"), QStringLiteral("other")}});
    if (markNothing)
        request.traceRun = TraceRun();
    const auto outcome = awaitTask(translateRequest(request));
    QCOMPARE(outcome.value, std::optional<QString>(QStringLiteral("Hallo")));

    // The run in the trace now holds none of the request's steps and facts.
    const QString report = TranslationTrace::shared().report();
    for (const char *step : {"request ready", "API HTTP", "\nprovider:", "\nmodel:", "\ntarget:"})
        QVERIFY2(!report.contains(QString::fromUtf8(step)), qPrintable(report));
    QVERIFY2(report.contains(QStringLiteral("mode: other")), qPrintable(report));
}

void RequestTest::offlineProvidersTakeTheGlossaryPathToTheirEngine()
{
    // No dictionary and no engine installed: the glossary finds nothing, the whole text goes to
    // the engine, and the engine reports that it is not installed.
    for (AIProvider provider : {AIProvider::smartOffline, AIProvider::balancedOffline, AIProvider::fastOffline}) {
        AppSettings &settings = settingsFor(provider, QString(), QString());
        const TranslationRequest request = makeRequest(QStringLiteral("Hallo\n\nWelt"), QStringLiteral("German"),
                                                       QStringLiteral("English (US)"), QString(), settings);
        TranslationTrace::shared().start({});
        const auto outcome = awaitTask(translateRequest(request));
        const auto error = outcome.errorAs<TranslationError>();
        QVERIFY(error);
        QCOMPARE(error->kind(), TranslationError::Kind::offlineEngineMissing);
        const QString report = TranslationTrace::shared().report();
        QVERIFY2(report.contains(QString::fromUtf8("glossary · no matches\n")), qPrintable(report));
        QVERIFY(report.contains(QStringLiteral("provider: ") + rawValue(provider) + QLatin1Char('\n')));
    }
}

QTEST_GUILESS_MAIN(RequestTest)
#include "tst_request.moc"
