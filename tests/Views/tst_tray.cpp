// The tray panel: its rows and the calls it makes each time it opens.

#include "ShownTexts.h"
#include "ViewsFixture.h"
#include "Models/LanguageCatalog.h"
#include "Shell/MenuBarController.h"
#include "Views/MenuBarView.h"
#include "Views/StyleTweaker.h"
#include "platform/ApplicationColorScheme.h"
#include "support/StateWait.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTest>

using namespace velarix;
using namespace velarix::test;
using namespace std::chrono_literals;

namespace {

const KeyChord kCtrlAltT{17, KeyChord::control | KeyChord::option};

struct TrayFixture : ViewsFixture {
    int settingsOpened = 0;
    int quits = 0;
    std::unique_ptr<MenuBarView> tray;

    TrayFixture()
    {
        tray = std::make_unique<MenuBarView>(*settings, *model, optionClick, [this] { ++settingsOpened; },
                                             [this] { ++quits; });
    }
};

} // namespace

class TrayTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rows_data();
    void rows();
    void longDirectionIsCutAndTheHotKeyStaysWhole();
    void longestPairShowsBothLanguages_data();
    void longestPairShowsBothLanguages();
    void eachOpeningRegistersAndRefreshes();
    void eachOpeningFocusesTheFirstControl();
    void statusAndSpinner();
    void actions();
    void followsTheInterfaceLanguage_data();
    void followsTheInterfaceLanguage();
    void iconWaitsForATrayThatAppearsLater();
    void theIconShownAtLaunchIsTakenOver();
};

void TrayTest::rows_data()
{
    QTest::addColumn<QList<bool>>("enabled");
    QTest::addColumn<QStringList>("expected");  // direction|hot key per listed row; empty: the empty text
    QTest::newRow("none stored") << QList<bool>{} << QStringList{};
    QTest::newRow("all disabled") << QList<bool>{false, false} << QStringList{};
    QTest::newRow("disabled ones are left out")
        << QList<bool>{true, false, true}
        << QStringList{"English (US) → German|" + kCtrlAltT.desktopString(), "Japanese → French|—"};
}

void TrayTest::rows()
{
    QFETCH(QList<bool>, enabled);
    QFETCH(QStringList, expected);
    TrayFixture f;
    const QList<LanguagePair> all{makePair("English (US)", "German", kCtrlAltT), makePair("Italian", "Spanish", std::nullopt),
                                  makePair("Japanese", "French", std::nullopt)};
    QList<LanguagePair> pairs;
    for (qsizetype i = 0; i < enabled.size(); ++i) {
        LanguagePair pair = all.at(i);
        pair.enabled = enabled.at(i);
        pairs << pair;
    }
    f.settings->setPairs(pairs);
    f.tray->show();

    MenuBarTrayContent *content = f.tray->content();
    if (expected.isEmpty()) {
        QVERIFY(content->emptyLabel());
        QCOMPARE(content->emptyLabel()->text(), QStringLiteral("No language pairs enabled"));
        QVERIFY(content->rows().isEmpty());
        QVERIFY(content->findChild<QPushButton *>(QStringLiteral("trayTranslationWindow"))->isVisible());
        return;
    }
    QVERIFY(!content->emptyLabel());
    QStringList shown;
    for (const auto &row : content->rows())
        shown << row.direction->toolTip() + QLatin1Char('|') + row.hotKey->text();
    QCOMPARE(shown, expected);
    // A divider above every row but the first.
    for (qsizetype i = 0; i < content->rows().size(); ++i)
        QCOMPARE(content->rows().at(i).divided, i >= 1);
    // A row without a hot key is fainter than one with.
    const auto contrast = [](QLabel *label) {
        return contrastRatio(label->palette().color(label->foregroundRole()), label->palette().color(QPalette::Window));
    };
    QVERIFY(contrast(content->rows().last().hotKey) < contrast(content->rows().first().hotKey));
}

void TrayTest::longDirectionIsCutAndTheHotKeyStaysWhole()
{
    // The panel widens for a long row only as far as the screen: a direction wider than the
    // screen is cut at its end.
    TrayFixture f;
    const QFontMetrics metrics(velarix::font(StyleTweaker::shared().typography.pairDirection));
    QString target = QStringLiteral("Portuguese (Brazil, Old Orthography Variant)");
    while (metrics.horizontalAdvance(target) < f.tray->screen()->availableGeometry().width())
        target += QStringLiteral(", Old Orthography Variant");
    f.settings->setPairs({makePair("Chinese (Traditional, Hong Kong)", target,
                                   KeyChord{17, KeyChord::control | KeyChord::option | KeyChord::shift | KeyChord::command})});
    f.tray->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.tray.get(), kStateWaitMs));
    const auto row = f.tray->content()->rows().first();
    const QString full = row.direction->toolTip();
    QVERIFY(row.direction->text() != full);
    QVERIFY(row.direction->text().endsWith(QStringLiteral("…")));
    QCOMPARE(row.hotKey->text(), row.hotKey->text().trimmed());
    QVERIFY(row.hotKey->width() >= row.hotKey->fontMetrics().horizontalAdvance(row.hotKey->text()));
    QVERIFY(row.direction->geometry().right() < row.hotKey->geometry().left());
    QVERIFY(f.tray->width() <= f.tray->screen()->availableGeometry().width());
}

void TrayTest::longestPairShowsBothLanguages_data()
{
    QTest::addColumn<AppLanguage>("language");
    QTest::newRow("ru") << AppLanguage::russian;
    QTest::newRow("de") << AppLanguage::german;
}

void TrayTest::longestPairShowsBothLanguages()
{
    // The catalogue's widest source and target names in the interface language, with the
    // widest hot key, beside a short pair: the panel widens so that every row shows both of
    // its languages whole.
    QFETCH(AppLanguage, language);
    TrayFixture f;
    f.settings->setAppLanguage(language);
    const QFontMetrics metrics(velarix::font(StyleTweaker::shared().typography.pairDirection));
    const auto widest = [&](const QStringList &names) {
        QString found;
        for (const QString &name : names) {
            if (metrics.horizontalAdvance(languageDisplayName(name, velarix::locale(language)))
                > metrics.horizontalAdvance(languageDisplayName(found, velarix::locale(language))))
                found = name;
        }
        return found;
    };
    const QString source = widest(languageCatalog());
    const QString target = widest(targetLanguageOptions());
    const KeyChord longest{17, KeyChord::control | KeyChord::option | KeyChord::shift | KeyChord::command};
    f.settings->setPairs({makePair("English (US)", "German", kCtrlAltT), makePair(source, target, longest)});
    f.tray->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.tray.get(), kStateWaitMs));

    const auto rows = f.tray->content()->rows();
    QCOMPARE(rows.size(), 2);
    const QString full = languageDisplayName(source, velarix::locale(language)) + QStringLiteral(" → ")
        + languageDisplayName(target, velarix::locale(language));
    QCOMPARE(rows.last().direction->toolTip(), full);
    for (const auto &row : rows) {
        QCOMPARE(row.direction->text(), row.direction->toolTip());
        QVERIFY(row.direction->width() >= row.direction->fontMetrics().horizontalAdvance(row.direction->text()));
        QVERIFY(row.hotKey->width() >= row.hotKey->fontMetrics().horizontalAdvance(row.hotKey->text()));
        QVERIFY(row.direction->geometry().right() < row.hotKey->geometry().left());
    }
    // Still within the screen.
    QVERIFY(f.tray->width() <= f.tray->screen()->availableGeometry().width());
}

void TrayTest::eachOpeningRegistersAndRefreshes()
{
    TrayFixture f;
    f.settings->setPairs({makePair("English (US)", "German", kCtrlAltT)});
    f.settings->setOptionRightClickMenu(true);
    f.optionClick.setEnabled(false);
    f.grabber.unregisterAll();
    QCOMPARE(f.model->status(), QStringLiteral("Ready"));

    for (int opening = 0; opening < 2; ++opening) {
        // Nothing changed since the last opening: the calls run all the same.
        f.grabber.unregisterAll();
        f.optionClick.setEnabled(false);
        f.tray->show();
        QVERIFY(!f.grabber.registeredIds().isEmpty());  // hot keys registered again
        QVERIFY(f.pointer.isActive());                   // the menu follows the setting
        QCOMPARE(f.model->status(), QStringLiteral("Alt‑menu: active"));  // idle status refreshed
        f.tray->hide();
    }
}

void TrayTest::eachOpeningFocusesTheFirstControl()
{
    TrayFixture f;
    f.settings->setPairs({makePair("English (US)", "German", kCtrlAltT)});
    const auto button = [&](const char *name) {
        return f.tray->content()->findChild<QPushButton *>(QLatin1String(name));
    };
    QPushButton *first = button("trayTranslationWindow");
    QCOMPARE(f.tray->content()->firstControl(), first);

    for (int opening = 0; opening < 2; ++opening) {
        f.tray->show();
        // The first control has the keyboard at once, without a key press (a screen reader
        // announces the focus; the end-to-end test hears it over AT-SPI).
        QCOMPARE(QApplication::focusWidget(), first);
        // Tab and the arrows move on from it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button("traySettings"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), button("trayQuit"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), button("traySettings"));
        // Closed with the focus elsewhere: the next opening starts at the first control again.
        f.tray->hide();
    }
}

void TrayTest::statusAndSpinner()
{
    TrayFixture f;
    f.tray->show();
    MenuBarTrayContent *content = f.tray->content();
    QCOMPARE(content->statusLabel()->text(), f.model->status());
    QVERIFY(!content->showsSpinner());
    content->setStatus(QStringLiteral("Translating EN-DE…"), true);
    QVERIFY(content->showsSpinner());
    content->setStatus(QStringLiteral("Done · EN-DE"), false);
    QVERIFY(!content->showsSpinner());
    // A long status takes two lines at most.
    content->setStatus(QString(400, QLatin1Char('x')).replace(QLatin1Char('x'), QStringLiteral("word ")), false);
    QVERIFY(content->statusLabel()->maximumHeight() <= content->statusLabel()->fontMetrics().lineSpacing() * 2 + 2);
}

void TrayTest::actions()
{
    TrayFixture f;
    f.tray->show();
    f.tray->content()->findChild<QPushButton *>(QStringLiteral("trayTranslationWindow"))->click();
    QCOMPARE(f.windows.manualShown, 1);
    QVERIFY(!f.tray->isVisible());
    f.tray->show();
    f.tray->content()->findChild<QPushButton *>(QStringLiteral("traySettings"))->click();
    QCOMPARE(f.settingsOpened, 1);
    f.tray->show();
    f.tray->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.tray.get(), kStateWaitMs));
    QTest::keyClick(f.tray.get(), Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(f.quits, 1);
}

void TrayTest::followsTheInterfaceLanguage_data()
{
    QTest::addColumn<QList<LanguagePair>>("pairs");
    QTest::addColumn<QStringList>("english");  // besides the buttons' and the spinner's texts
    QTest::addColumn<QStringList>("russian");
    QTest::newRow("a pair without a hot key")
        << QList<LanguagePair>{makePair("Japanese", "French", std::nullopt)}
        << QStringList{"No hotkey", "Japanese → French"} << QStringList{"Без горячей клавиши", "Японский → Французский"};
    QTest::newRow("no pair") << QList<LanguagePair>{} << QStringList{"No language pairs enabled"}
                             << QStringList{"Нет включённых языковых пар"};
}

void TrayTest::followsTheInterfaceLanguage()
{
    // The panel and the icon's menu are built once and kept: a language chosen later (on
    // first run, in the settings window) must reach every text they had already set.
    QFETCH(QList<LanguagePair>, pairs);
    QFETCH(QStringList, english);
    QFETCH(QStringList, russian);
    TrayFixture f;
    f.settings->setAppLanguage(AppLanguage::english);
    f.settings->setPairs(pairs);
    MenuBarController controller(*f.model, *f.settings, f.timers, nullptr, [] {});
    const QAction *quitItem = controller.trayIcon()->contextMenu()->actions().first();
    f.tray->show();
    english << "Ready" << "Translation Window" << "Settings" << "Quit" << "Translating…";
    russian << "Готово" << "Окно перевода" << "Настройки" << "Выйти" << "Идёт перевод…";
    for (const QString &text : std::as_const(english))
        QVERIFY2(shownTexts(f.tray.get()).contains(text), qPrintable(text));
    QCOMPARE(quitItem->text(), QStringLiteral("Quit"));

    // As the settings window changes it: the language, then the idle status line.
    f.settings->setAppLanguage(AppLanguage::russian);
    f.model->relocalizeIdleStatus();
    const QStringList shown = shownTexts(f.tray.get());
    for (const QString &text : std::as_const(english))
        QVERIFY2(!shown.contains(text), qPrintable(text + " is still shown"));
    for (const QString &text : std::as_const(russian))
        QVERIFY2(shown.contains(text), qPrintable(text + " is missing from: " + shown.join(" | ")));
    QCOMPARE(quitItem->text(), QStringLiteral("Выйти"));
}

void TrayTest::iconWaitsForATrayThatAppearsLater()
{
    // No tray here (offscreen). The icon is still asked to show, so that Qt docks it when a
    // tray starts after Velarix (a panel that comes up later at login).
    QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
    TrayFixture f;
    MenuBarController controller(*f.model, *f.settings, f.timers, nullptr, [] {});
    QVERIFY(controller.trayIcon()->isVisible());
}

void TrayTest::theIconShownAtLaunchIsTakenOver()
{
    // Launching puts the icon up before the shell exists; the tray item then works through
    // that icon (a second one would show twice in the tray).
    TrayFixture f;
    std::unique_ptr<QSystemTrayIcon> shown = MenuBarController::showIcon();
    QSystemTrayIcon *icon = shown.get();
    QVERIFY(icon->isVisible());
    int quits = 0;
    int panels = 0;
    MenuBarController controller(
        *f.model, *f.settings, f.timers,
        [&panels]() -> QWidget * {
            ++panels;
            return nullptr;
        },
        [&quits] { ++quits; }, std::move(shown));
    QCOMPARE(controller.trayIcon(), icon);
    QCOMPARE(icon->parent(), &controller);
    QCOMPARE(controller.findChildren<QSystemTrayIcon *>().size(), 1);
    QVERIFY(icon->isVisible());
    // Its context menu quits, and a click asks for the panel.
    QVERIFY(icon->contextMenu());
    icon->contextMenu()->actions().first()->trigger();
    QCOMPARE(quits, 1);
    Q_EMIT icon->activated(QSystemTrayIcon::Trigger);
    QCOMPARE(panels, 1);
}

QTEST_MAIN(TrayTest)
#include "tst_tray.moc"
