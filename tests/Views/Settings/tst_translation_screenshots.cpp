// The Translation category rendered for each kind of provider, in the run's interface
// language: the online service, an own-key provider with a verified key and its model list,
// one whose stored key the locked keychain does not give, DeepL, and an offline engine not installed, installing (with the download figures) and
// ready.
#include "../../Offline/OfflineTestKit.h"

#include "Models/AppSettings.h"
#include "Models/KeychainStore.h"
#include "Services/Offline/OfflineEngineGroup.h"
#include "Services/Offline/SmartOfflineEngineManager.h"
#include "Views/Settings/SettingsForm.h"
#include "Views/Settings/TranslationCategoryView.h"
#include "Views/Settings/TranslationSettingsModel.h"
#include "support/Screenshots.h"
#include "support/StateWait.h"

#include <QVBoxLayout>
#include <QtTest>

using namespace velarix;
using namespace velarix::test;

namespace {

// The width of the settings window's detail column.
constexpr int kDetailWidth = 600;

QCoro::Task<QList<RemoteModel>> someModels(AIProvider, QString)
{
    co_return QList<RemoteModel>{{QStringLiteral("gpt-5-mini"), QStringLiteral("gpt-5-mini")},
                                 {QStringLiteral("gpt-5-nano"), QStringLiteral("gpt-5-nano")},
                                 {QStringLiteral("gpt-4.1"), QStringLiteral("gpt-4.1")}};
}

} // namespace

class TranslationScreenshots final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void onlineService();
    void ownKeyVerified();
    void ownKeyRejected();
    void ownKeyLocked();
    void deepL();
    void offlineEngine();

private:
    // Renders the category in a window as wide as the detail column.
    bool capture(const QString &name);

    std::unique_ptr<OfflineFixture> m_fixture;
    std::unique_ptr<OfflineEngineGroup> m_group;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<TranslationSettingsModel> m_model;
    std::unique_ptr<QWidget> m_window;
};

void TranslationScreenshots::init()
{
    m_fixture = std::make_unique<OfflineFixture>();
    m_group = std::make_unique<OfflineEngineGroup>(m_fixture->config());
    m_settings = std::make_unique<AppSettings>(*m_fixture->stores.defaults, *m_fixture->stores.secrets);
    m_settings->setAppLanguage(screenshotAppLanguage());
    m_model = std::make_unique<TranslationSettingsModel>(*m_settings, *m_group, someModels);
    m_window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildSettingsForm((new TranslationCategoryView(*m_model))->sections(), nullptr, m_window.get()));
}

void TranslationScreenshots::cleanup()
{
    m_window.reset();
    m_model.reset();
    m_settings.reset();
    m_group.reset();
    m_fixture.reset();
}

bool TranslationScreenshots::capture(const QString &name)
{
    QCoreApplication::processEvents();
    m_window->layout()->activate();
    m_window->resize(kDetailWidth, m_window->heightForWidth(kDetailWidth) > 0
                                       ? m_window->heightForWidth(kDetailWidth)
                                       : m_window->sizeHint().height());
    return saveScreenshot(m_window.get(), name);
}

void TranslationScreenshots::onlineService()
{
    m_settings->setProvider(AIProvider::velarix);
    QVERIFY(capture(QStringLiteral("settings-translation-online")));
}

void TranslationScreenshots::ownKeyVerified()
{
    m_settings->setUseOwnAI(true);
    m_settings->setProvider(AIProvider::chatGPT);
    m_settings->setModel(QStringLiteral("gpt-5-nano"));
    m_model->saveAPIKey(QStringLiteral("sk-proj-0123456789abcdefWXYZ"));
    QTRY_VERIFY(m_model->apiKeyVerified());
    QVERIFY(capture(QStringLiteral("settings-translation-own-key")));
}

void TranslationScreenshots::ownKeyRejected()
{
    m_fixture->stores.secrets->failWrites(SecretStore::Status::Failed);
    m_settings->setUseOwnAI(true);
    m_settings->setProvider(AIProvider::claude);
    m_model->saveAPIKey(QStringLiteral("sk-ant-0123456789abcdef"));
    QTRY_VERIFY(m_model->apiKeyVerified());
    m_model->setAllowCustomModel(true);
    QVERIFY(capture(QStringLiteral("settings-translation-own-key-keychain-failed")));
}

void TranslationScreenshots::ownKeyLocked()
{
    // A key is stored, but the keychain is locked.
    QVERIFY(KeychainStore(*m_fixture->stores.defaults, *m_fixture->stores.secrets)
                .save(QStringLiteral("sk-proj-0123456789abcdefWXYZ"), apiKeyAccount(AIProvider::chatGPT)));
    m_fixture->stores.secrets->failReads(SecretStore::Status::Locked);
    m_settings->setUseOwnAI(true);
    m_settings->setProvider(AIProvider::chatGPT);
    QTRY_COMPARE(m_settings->apiKeyState(), APIKeyState::unreadable);
    QVERIFY(capture(QStringLiteral("settings-translation-own-key-locked")));
}

void TranslationScreenshots::deepL()
{
    m_settings->setUseOwnAI(true);
    m_settings->setProvider(AIProvider::deepL);
    m_model->saveAPIKey(QStringLiteral("0123456789abcdef:fx"));
    QVERIFY(capture(QStringLiteral("settings-translation-deepl")));
}

void TranslationScreenshots::offlineEngine()
{
    m_settings->setProvider(AIProvider::smartOffline);
    QVERIFY(capture(QStringLiteral("settings-translation-offline-not-installed")));
    SmartOfflineEngineManager &engine = m_group->smart();
    engine.publishDownloadProgress(1'234'000'000, 4'624'648'896, 18'500'000, 67);
    QVERIFY(capture(QStringLiteral("settings-translation-offline-installing")));
    engine.uninstall();
    placeEngineFiles(engine);
    engine.refreshStatus();
    QVERIFY(engine.status().isReady());
    QVERIFY(capture(QStringLiteral("settings-translation-offline-ready")));
}

VELARIX_SCREENSHOT_MAIN(TranslationScreenshots)
#include "tst_translation_screenshots.moc"
