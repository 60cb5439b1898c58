// A switch of the interface language while every window is open: no window keeps a text of
// the language before (placeholders, accessible names and descriptions included, the tray's
// status line whatever it says), and what each shows on screen is what it draws in the new
// language.

#include "ShownTexts.h"
#include "ViewsFixture.h"
#include "Models/Localization.h"
#include "Services/Translation/TranslationError.h"
#include "Views/ManualTranslationView.h"
#include "Views/MenuBarView.h"
#include "Views/SearchableLanguagePicker.h"
#include "Views/Settings/SettingsView.h"
#include "Views/WindowHost.h"
#include "support/StateWait.h"

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>

using namespace velarix;
using namespace velarix::test;

namespace {

QCoro::Task<QList<RemoteModel>> noModelList(AIProvider, QString)
{
    throw TranslationError::http(401, QStringLiteral("invalid key"));
    co_return {};
}

// Texts that read alike in every interface language: names, key shortcuts, the shown texts,
// the dash of a pair without a hot key.
const QStringList kSameInEveryLanguage{"Velarix", "Guten Morgen", "Good morning", "Ctrl+,", "Ctrl+Q", "Ctrl+C",
                                       "Ctrl+↵", "English", "Русский", "中文（简体）", "Español", "हिन्दी",
                                       "Deutsch", "Français", "—", "DeepL"};

// What the settings window shows of the stored data, in whatever language it is written: link
// targets, the default prompt (with its {{source}} slots) and model ids.
bool isStoredData(const QString &text)
{
    static const QRegularExpression modelID(QStringLiteral("^[a-z0-9][a-z0-9.-]*$"));
    return text.contains(QLatin1String("://")) || text.contains(QLatin1String("{{source}}"))
           || modelID.match(text).hasMatch();
}

// The texts of `before` that a window still shows, but for those that read alike.
QStringList leftOver(const QStringList &before, const QStringList &after, const QStringList &alike)
{
    QStringList left;
    for (const QString &text : after) {
        if (before.contains(text) && !kSameInEveryLanguage.contains(text) && !alike.contains(text)
            && !isStoredData(text) && !left.contains(text))
            left << text;
    }
    return left;
}

} // namespace

class LiveLanguageTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyOpenWindowFollows_data();
    void everyOpenWindowFollows();
};

void LiveLanguageTest::everyOpenWindowFollows_data()
{
    QTest::addColumn<AppLanguage>("language");
    QTest::addColumn<QString>("placeholder"); // the empty translation box's, in `language`
    QTest::addColumn<QStringList>("alike");   // language names that `language` writes as English does
    QTest::newRow("German") << AppLanguage::german << QStringLiteral("Die Übersetzung erscheint hier.")
                            << QStringList{"Hindi", "Urdu"};
    QTest::newRow("Russian") << AppLanguage::russian << QStringLiteral("Здесь появится перевод.") << QStringList{};
}

void LiveLanguageTest::everyOpenWindowFollows()
{
    QFETCH(AppLanguage, language);
    QFETCH(QString, placeholder);
    QFETCH(QStringList, alike);
    ViewsFixture f;
    f.settings->setAppLanguage(AppLanguage::english);
    WindowHost host(*f.settings, f.desktop, f.policy, f.controller, *f.permission, f.timers);
    host.showManualWindow();
    host.showResultWindow(QStringLiteral("Guten Morgen"), QStringLiteral("Good morning"), QString());
    host.showOnboardingWindow();
    MenuBarView tray(*f.settings, *f.model, f.optionClick, [] {}, [] {});
    // The status line holds the outcome of a translation, not the idle "Ready".
    f.model->translate(makePair(QStringLiteral("English (US)"), QStringLiteral("German"), std::nullopt),
                       TranslateOutputMode::automatic);
    QTRY_COMPARE(tray.content()->statusLabel()->text(), QStringLiteral("Translated · EN-US-DE"));
    SettingsWindowState::Hooks hooks;
    hooks.fetchModels = noModelList;
    SettingsView settingsWindow(SettingsContext{*f.settings, *f.model, *f.permission, f.optionClick, f.controller,
                                                f.timers},
                                std::move(hooks));
    settingsWindow.show();
    ManualTranslationView *manual = host.manualWindows().view();
    manual->targetPicker()->click();
    QVERIFY(manual->targetPicker()->isOpen());

    const QList<QPair<const char *, QWidget *>> windows{
        {"Translation Window", host.manualWindow()}, {"language picker", manual->targetPicker()->popup()},
        {"result window", host.resultWindow()},      {"onboarding", host.onboardingWindow()},
        {"tray", &tray},                             {"settings", &settingsWindow}};
    QList<QStringList> before;
    for (const auto &[name, window] : windows) {
        // The tray's panel is built ahead and shown on a click on the icon.
        QVERIFY2(window == &tray || QTest::qWaitForWindowExposed(window, kStateWaitMs), name);
        before << shownTexts(window);
    }
    QCOMPARE(manual->translationArea()->placeholderText(), QStringLiteral("The translation will appear here."));

    // Chosen in the settings window's pop-up, as the user does.
    settingsWindow.state().chooseAppLanguage(language);
    for (int i = 0; i < windows.size(); ++i) {
        const auto &[name, window] = windows.at(i);
        QTRY_VERIFY2(leftOver(before.at(i), shownTexts(window), alike).isEmpty(),
                     qPrintable(QStringLiteral("%1 still shows: %2")
                                    .arg(QLatin1String(name), leftOver(before.at(i), shownTexts(window), alike).join(" | "))));
    }
    QCOMPARE(manual->translationArea()->placeholderText(), placeholder);
    QCOMPARE(tray.content()->statusLabel()->text(),
             localizedText(language, QStringLiteral("Translated · %@"), {QStringLiteral("EN-US-DE")}));
    // The empty boxes show their new placeholders, not only hold them.
    QTRY_VERIFY(screenShowsWhatItDraws(host.manualWindow()));
}

QTEST_MAIN(LiveLanguageTest)
#include "tst_live_language.moc"
