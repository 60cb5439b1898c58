/*
 * Drives ResultWindowPresenter through a Fixture that owns in-memory stores, AppSettings over them
 * and a presenter whose show callback shows and activates each panel. The tests check that the
 * window width and the text-area heights follow the size setting, and that only one panel exists
 * at a time and it keeps the last position. They check that Copy and Ctrl+C copy whatever the
 * button reads, and how Escape and the close hint follow the keyboard. They also check that size
 * and language changes reach an open window, that closing stores the origin, and that a huge
 * answer shows without being laid out in full.
 */
#include "LaidOutText.h"
#include "ShownTexts.h"
#include "Models/AppSettings.h"
#include "Models/Localization.h"
#include "support/TestStores.h"
#include "Views/ResultWindowPresenter.h"
#include "Views/StyleTweaker.h"
#include "Views/TranslationResultView.h"
#include "Views/WindowOrigins.h"
#include "support/StateWait.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QScrollBar>
#include <QTextEdit>

using namespace velarix;

namespace {

// Members initialize in declaration order, so stores must come before settings, which reads from
// them, and settings before the presenter that is built on it.
struct Fixture {
    test::TestStores stores;
    AppSettings settings{*stores.defaults, *stores.secrets};
    // Activating as well as showing lets tests wait for the panel to be the active window, which
    // the keyboard tests rely on.
    ResultWindowPresenter presenter{settings, [](VelarixKeyablePanel *panel) {
                                        panel->show();
                                        panel->activateWindow();
                                    }};
};

// A widget that counts the Escape presses that reach it.
struct EscapeRecorder final : QWidget {
    int escapes = 0;
    // The comparison adds 1 for each Escape press and 0 for any other key, so escapes counts only
    // Escape presses that arrive here.
    void keyPressEvent(QKeyEvent *event) override { escapes += event->key() == Qt::Key_Escape; }
};

// Joins count wrapping lines with newlines, with no trailing newline; lines(40) and lines(60) are
// long enough to pass every area maximum in the size table.
QString lines(int count)
{
    QStringList all;
    for (int i = 0; i < count; ++i)
        all << QStringLiteral("Line %1 of a long text that wraps and keeps going on").arg(i);
    return all.join(QLatin1Char('\n'));
}

} // namespace

class ResultWindowTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // init runs before every test function, so each test starts in English whatever language an
    // earlier test left set.
    void init() { setCurrentInterfaceLanguage(AppLanguage::english); }
    void sizesFollowTheSetting_data();
    void sizesFollowTheSetting();
    void oneWindowAtATime();
    void copyPutsTheTranslationOnTheClipboard();
    void copyKeyOutlivesTheLabel_data();
    void copyKeyOutlivesTheLabel();
    void theLargestAnswerShowsWithoutLayingItAllOut_data();
    void theLargestAnswerShowsWithoutLayingItAllOut();
    void escapeRouting_data();
    void escapeRouting();
    void escapeClosesOnlyWhenMeantForIt();
    void closeHintShowsOnlyWithTheKeyboard();
    void sizeChangeRefitsTheOpenWindow();
    void closingRemembersThePosition();
    void windowManagerCloseClosesTheWindow();
    void followsTheInterfaceLanguage();
};

// One row per size: the window width and the height caps of the original and translation areas.
// For example, medium gives 520 wide, with the areas stopping at 140 and 180.
void ResultWindowTest::sizesFollowTheSetting_data()
{
    QTest::addColumn<TranslationWindowSize>("size");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("originalMax");
    QTest::addColumn<int>("translationMax");
    QTest::newRow("extraSmall") << TranslationWindowSize::extraSmall << 400 << 90 << 110;
    QTest::newRow("small") << TranslationWindowSize::small << 460 << 115 << 145;
    QTest::newRow("medium") << TranslationWindowSize::medium << 520 << 140 << 180;
    QTest::newRow("large") << TranslationWindowSize::large << 660 << 190 << 240;
    QTest::newRow("extraLarge") << TranslationWindowSize::extraLarge << 800 << 250 << 320;
}

void ResultWindowTest::sizesFollowTheSetting()
{
    QFETCH(TranslationWindowSize, size);
    QFETCH(int, width);
    QFETCH(int, originalMax);
    QFETCH(int, translationMax);
    Fixture f;
    f.settings.setResultWindowSize(size);

    // Short texts: the areas keep their minimum and the window its minimum height.
    f.presenter.showResultWindow(QStringLiteral("Hi"), QStringLiteral("Hallo"));
    QVERIFY(f.presenter.panel());
    QCOMPARE(f.presenter.panel()->panelFrame().width(), width);
    const int shortHeight = f.presenter.panel()->panelFrame().height();
    // The window is never shorter than 280; it is taller only when the view's fitting height needs
    // more.
    QCOMPARE(shortHeight, std::max(280, f.presenter.view()->fittingHeight()));
    QCOMPARE(f.presenter.view()->height(), shortHeight);
    // 64 is the minimum area height that short texts leave the original area at.
    QCOMPARE(f.presenter.view()->originalArea()->height(), 64);

    // Long texts: each area stops at its maximum and scrolls; the window does not grow past.
    f.presenter.showResultWindow(lines(40), lines(60));
    TranslationResultView *view = f.presenter.view();
    QCOMPARE(view->originalArea()->height(), originalMax);
    QCOMPARE(view->translationArea()->height(), translationMax);
    QVERIFY(view->translationArea()->verticalScrollBar()->maximum() > 0);
    QCOMPARE(f.presenter.panel()->panelFrame().width(), width);
    // The window grows by exactly what the two areas gained over 64. For medium that is
    // shortHeight + 76 + 116.
    QCOMPARE(f.presenter.panel()->panelFrame().height(),
             shortHeight + (originalMax - 64) + (translationMax - 64));

    // The token moves every width by its distance from 500.
    StyleTweaker wider;
    // 540 is 40 over the 500 base, so every size's width shifts by 40; medium goes from 520 to
    // 560.
    wider.sheets.resultWidth = 540;
    QCOMPARE(resultWindowWidth(size, wider), width + 40);
}

void ResultWindowTest::oneWindowAtATime()
{
    Fixture f;
    f.presenter.showResultWindow(QStringLiteral("one"), QStringLiteral("eins"));
    // A QPointer turns null once the first panel is deleted, which the later QTRY_VERIFY waits
    // for.
    QPointer<VelarixKeyablePanel> first = f.presenter.panel();
    // Copying first makes the later !copied() check show that the new window starts fresh and not
    // in the copied state.
    f.presenter.view()->copyResultTranslation();
    // An odd offset, so that a match of the second window's origin can only come from carrying
    // over this move.
    first->move(first->pos() + QPoint(-37, 21));
    const QRect moved = first->panelFrame();

    f.presenter.showResultWindow(QStringLiteral("two"), QStringLiteral("zwei"));
    // The first panel may already be deleted or only hidden at this point; either way it must not
    // be visible.
    QVERIFY(!first || !first->isVisible());
    QTRY_VERIFY(!first);
    QCOMPARE(f.presenter.view()->translatedText(), QStringLiteral("zwei"));
    QVERIFY(!f.presenter.view()->copied());
    QCOMPARE(f.presenter.panel()->panelFrame().topLeft(), moved.topLeft());
    int panels = 0;
    // Counts visible top-level widgets that are VelarixKeyablePanel; exactly one must remain.
    for (QWidget *window : QApplication::topLevelWidgets())
        panels += qobject_cast<VelarixKeyablePanel *>(window) && window->isVisible();
    QCOMPARE(panels, 1);
}

void ResultWindowTest::copyPutsTheTranslationOnTheClipboard()
{
    Fixture f;
    // Presetting the clipboard makes sure the later text can only have come from the copy.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    f.presenter.showResultWindow(QStringLiteral("Bonjour"), QStringLiteral("Hello there"));
    TranslationResultView *view = f.presenter.view();
    QCOMPARE(view->copyButton()->text(), QStringLiteral("Copy"));
    view->copyButton()->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Hello there"));
    QCOMPARE(view->copyButton()->text(), QStringLiteral("Copied"));
    const auto labels = view->findChildren<QLabel *>();
    QVERIFY(std::any_of(labels.cbegin(), labels.cend(), [](QLabel *label) {
        return label->text() == QLatin1String("Copied") && label->isVisible();
    }));

    // The close button closes the window.
    view->closeButton()->click();
    // Clicking close leaves the presenter holding no panel.
    QVERIFY(!f.presenter.panel());
}

void ResultWindowTest::copyKeyOutlivesTheLabel_data()
{
    QTest::addColumn<bool>("copiedFirst");
    QTest::addColumn<QList<AppLanguage>>("languages");
    QTest::addColumn<QString>("focused");
    // Ctrl+C presses Copy whatever its label says now: as opened, once it reads "Copied", in
    // another interface language, and back; with the button or the translation focused.
    const QList<AppLanguage> none;
    const QList<AppLanguage> russian{AppLanguage::russian};
    const QList<AppLanguage> back{AppLanguage::russian, AppLanguage::english};
    QTest::newRow("as opened") << false << none << "copy";
    QTest::newRow("after Copied") << true << none << "copy";
    QTest::newRow("after a language change") << false << russian << "copy";
    QTest::newRow("after Copied and a language change") << true << russian << "copy";
    QTest::newRow("after two language changes") << false << back << "copy";
    QTest::newRow("after Copied, the translation focused") << true << none << "translation";
    QTest::newRow("after a language change, the translation focused") << false << russian << "translation";
}

void ResultWindowTest::copyKeyOutlivesTheLabel()
{
    QFETCH(bool, copiedFirst);
    QFETCH(QList<AppLanguage>, languages);
    QFETCH(QString, focused);
    Fixture f;
    f.settings.setAppLanguage(AppLanguage::english);
    f.presenter.showResultWindow(QStringLiteral("Bonjour"), QStringLiteral("Hello there"));
    VelarixKeyablePanel *panel = f.presenter.panel();
    QVERIFY(QTest::qWaitForWindowActive(panel));
    TranslationResultView *view = f.presenter.view();
    if (copiedFirst) {
        view->copyButton()->click();
        QVERIFY(view->copied());
    }
    // The label as shown before any language change; it is "Copy" or "Copied" depending on
    // copiedFirst.
    const QString label = view->copyButton()->text();
    for (AppLanguage language : languages)
        f.settings.setAppLanguage(language);
    // The label stays unchanged only when no language was chosen or the last one was English. The
    // russian rows expect a different label, the back row the same one.
    QCOMPARE(view->copyButton()->text() == label, languages.isEmpty() || languages.last() == AppLanguage::english);

    // Finds the focus target by object name, either "copy" or "translation" from the data row.
    auto *target = view->findChild<QWidget *>(focused);
    QVERIFY(target);
    target->setFocus();
    // QTRY, because the focus change can need event processing before it shows.
    QTRY_COMPARE(QApplication::focusWidget(), target);
    // Resetting the clipboard means only this key press can put the translation there.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Hello there"));
    QVERIFY(view->copied());

    // The key still copies once its own press turned the label to "Copied".
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // Pressed on whichever widget now has focus, after the first press has already switched the
    // label to "Copied".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Hello there"));
}

void ResultWindowTest::escapeRouting_data()
{
    QTest::addColumn<int>("active");   // 0 none, 1 the result window, 2 another window
    QTest::addColumn<bool>("popup");
    QTest::addColumn<bool>("closes");
    QTest::newRow("result window active") << 1 << false << true;
    QTest::newRow("no window of ours active") << 0 << false << true;
    QTest::newRow("another window active") << 2 << false << false;
    QTest::newRow("popup open over the result window") << 1 << true << false;
}

void ResultWindowTest::escapeRouting()
{
    QFETCH(int, active);
    QFETCH(bool, popup);
    QFETCH(bool, closes);
    QWidget result;
    QWidget other;
    QWidget menu;
    // Maps the data code to a window: 1 is the result window, 2 is another window, and 0 means no
    // active window.
    const QWidget *activeWindow = active == 1 ? &result : active == 2 ? &other : nullptr;
    // Escape is taken when the result window is active or no window is active. It is not taken
    // when another window is active or a popup is open over the result window.
    QCOMPARE(resultWindowTakesEscape(&result, activeWindow, popup ? &menu : nullptr), closes);
}

void ResultWindowTest::escapeClosesOnlyWhenMeantForIt()
{
    Fixture f;
    f.presenter.showResultWindow(QStringLiteral("a"), QStringLiteral("b"));
    QVERIFY(QTest::qWaitForWindowExposed(f.presenter.panel(), test::kStateWaitMs));

    // Another window of ours has the keyboard (a settings sheet): its Escape is its own.
    QDialog sheet;
    // The spy counts rejections, so the check below shows that the sheet handled its own Escape
    // exactly once.
    QSignalSpy rejected(&sheet, &QDialog::rejected);
    sheet.show();
    sheet.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&sheet, test::kStateWaitMs));
    QTest::keyClick(&sheet, Qt::Key_Escape);
    QCOMPARE(rejected.size(), 1);
    // The result panel still existing shows that Escape was not also taken by the result window.
    QVERIFY(f.presenter.panel());

    // The result window has the keyboard: Escape closes it and goes nowhere else.
    f.presenter.panel()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.presenter.panel(), test::kStateWaitMs));
    // Sends Escape to the focused widget if there is one, otherwise to the panel itself.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f.presenter.panel(), Qt::Key_Escape);
    QVERIFY(!f.presenter.panel());
}

void ResultWindowTest::closeHintShowsOnlyWithTheKeyboard()
{
    // "Esc to close" shows while the result window has the keyboard, where Escape goes; it
    // follows the keyboard away and back, and the header keeps its layout meanwhile.
    Fixture f;
    f.presenter.showResultWindow(QStringLiteral("a"), QStringLiteral("b"));
    VelarixKeyablePanel *panel = f.presenter.panel();
    TranslationResultView *view = f.presenter.view();
    QVERIFY(QTest::qWaitForWindowActive(panel, test::kStateWaitMs));
    QVERIFY(view->closeHint()->isVisible());
    // Records the close button geometry and the fitting height so the checks can show that hiding
    // the hint does not shift the header layout.
    const QRect close = view->closeButton()->geometry();
    const int height = view->fittingHeight();

    // Another window takes the keyboard.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other, test::kStateWaitMs));
    QVERIFY(!view->closeHint()->isVisible());
    QCOMPARE(view->closeButton()->geometry(), close);
    QCOMPARE(view->fittingHeight(), height);

    // The result window has it again.
    panel->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(panel, test::kStateWaitMs));
    QVERIFY(view->closeHint()->isVisible());
    QCOMPARE(view->closeButton()->geometry(), close);
}

void ResultWindowTest::sizeChangeRefitsTheOpenWindow()
{
    Fixture f;
    f.presenter.showResultWindow(QStringLiteral("a"), QStringLiteral("b"));
    VelarixKeyablePanel *panel = f.presenter.panel();
    panel->setPanelFrameOrigin(QPoint(10, 100));
    // The bottom-left corner is kept because the refit must leave it in place when the width
    // changes.
    const QPoint corner = panel->panelFrame().bottomLeft();
    f.settings.setResultWindowSize(TranslationWindowSize::small);
    // QTRY, since the open window refits after the setting changes rather than at once; small is
    // 460 wide.
    QTRY_COMPARE(panel->panelFrame().width(), 460);
    QCOMPARE(panel->panelFrame().bottomLeft(), corner);
    QCOMPARE(f.presenter.view()->width(), 460);
}

void ResultWindowTest::closingRemembersThePosition()
{
    Fixture f;
    f.presenter.showResultWindow(QStringLiteral("a"), QStringLiteral("b"));
    f.presenter.panel()->setPanelFrameOrigin(QPoint(40, 50));
    const QRect frame = f.presenter.panel()->panelFrame();
    f.presenter.closeResultWindow();
    // The origin is stored under this key in the defaults store when the window closes.
    QVERIFY(f.stores.defaults->contains(QStringLiteral("vx.resultWindow.originX")));
    // Loading with the frame size gives back the top-left the window had when it closed.
    QCOMPARE(loadWindowOrigin(WindowOriginKind::result, frame.size()), frame.topLeft());
    f.presenter.showResultWindow(QStringLiteral("c"), QStringLiteral("d"));
    QCOMPARE(f.presenter.panel()->panelFrame().topLeft(), QPoint(40, 50));
}

void ResultWindowTest::windowManagerCloseClosesTheWindow()
{
    // Alt+F4 or the window manager's close: the window goes as with its close button, its
    // position is remembered and Escape is no longer taken from other windows.
    Fixture f;
    f.presenter.showResultWindow(QStringLiteral("a"), QStringLiteral("b"));
    QPointer<VelarixKeyablePanel> panel = f.presenter.panel();
    QVERIFY(QTest::qWaitForWindowExposed(panel, test::kStateWaitMs));
    panel->setPanelFrameOrigin(QPoint(70, 80));
    const QSize size = panel->panelFrame().size();
    // The write count before closing; the check below expects exactly one more write.
    const int writes = f.stores.defaults->writeCount();
    // Closing through the window handle stands in for Alt+F4 or the window manager's close, not
    // for the close button.
    QVERIFY(panel->windowHandle()->close());
    QVERIFY(!panel->isVisible());
    QTRY_VERIFY(!f.presenter.panel());
    // The panel object itself is deleted as well, not only released by the presenter.
    QTRY_VERIFY(!panel);
    QCOMPARE(f.stores.defaults->writeCount(), writes + 1); // both coordinates, one write
    QCOMPARE(loadWindowOrigin(WindowOriginKind::result, size), QPoint(70, 80));

    EscapeRecorder other;
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&other, &escape);
    // An Escape sent straight to another widget still reaches it, so nothing left over from the
    // closed window takes it.
    QCOMPARE(other.escapes, 1);
}

void ResultWindowTest::followsTheInterfaceLanguage()
{
    // A window open while the interface language changes (in the settings window) takes
    // the new language at once.
    Fixture f;
    f.settings.setAppLanguage(AppLanguage::english);
    f.presenter.showResultWindow(QStringLiteral("Guten Morgen"), QStringLiteral("Good morning"));
    VelarixKeyablePanel *panel = f.presenter.panel();
    const QStringList english{"Translation", "Esc to close", "Close", "Original", "Copy", "Copied"};
    for (const QString &text : english)
        QVERIFY2(test::shownTexts(panel).contains(text), qPrintable(text));

    f.settings.setAppLanguage(AppLanguage::russian);
    // The shown texts are collected once after the switch, so every check below reads the same
    // snapshot.
    const QStringList shown = test::shownTexts(panel);
    for (const QString &text : english)
        QVERIFY2(!shown.contains(text), qPrintable(text + " is still shown"));
    const QStringList russian{"Перевод", "Esc — закрыть", "Закрыть", "Оригинал", "Копировать", "Скопировано"};
    for (const QString &text : russian)
        QVERIFY2(shown.contains(text), qPrintable(text + " is missing from: " + shown.join(" | ")));
    // The window title and the accessible names switch language as well as the visible labels.
    QCOMPARE(panel->windowTitle(), QStringLiteral("Перевод"));
    QCOMPARE(f.presenter.view()->originalArea()->accessibleName(), QStringLiteral("Оригинал"));
    // Copying afterwards speaks the new language as well; the window still fits its content.
    f.presenter.view()->copyButton()->click();
    QCOMPARE(f.presenter.view()->copyButton()->accessibleName(), QStringLiteral("Скопировано"));
    // After the copy changes the label, the panel height again equals the larger of 280 and the
    // fitting height.
    QTRY_COMPARE(panel->panelFrame().height(), std::max(280, f.presenter.view()->fittingHeight()));
}

void ResultWindowTest::theLargestAnswerShowsWithoutLayingItAllOut_data()
{
    // The most a short request's answer may bring.
    test::addLongTranslationRows(1024 * 1024);
}

void ResultWindowTest::theLargestAnswerShowsWithoutLayingItAllOut()
{
    QFETCH(QString, text);
    Fixture f;
    f.presenter.showResultWindow(text, text);
    QVERIFY(QTest::qWaitForWindowExposed(f.presenter.panel(), test::kStateWaitMs));
    TranslationResultView *view = f.presenter.view();
    for (LongTextArea *area : {view->originalArea(), view->translationArea()}) {
        QScrollBar *bar = area->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        // Scrolls to the bottom and then back to the top, repainting each time, so the layout work
        // for both ends has been done before the count below.
        for (int value : {bar->maximum(), 0}) {
            bar->setValue(value);
            area->viewport()->repaint();
        }
        // Fewer than 64 × 1024 characters may be laid out, even though the whole text is held.
        QVERIFY2(test::laidOutCharacters(*area->document()) < 64 * 1024,
                 qPrintable(QString::number(test::laidOutCharacters(*area->document()))));
        // Laying out only part of the text must not cut it short: the area still holds all of it.
        QCOMPARE(area->text(), text);
    }
    view->copyResultTranslation();
    // Copying hands over the full translation, not just its laid-out part.
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
}

QTEST_MAIN(ResultWindowTest)
#include "tst_result_window.moc"
