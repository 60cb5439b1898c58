/*
 * Checks where windows are placed and how the shared chrome looks. Window origins are clamped into
 * screen work areas, saved to a key-value store as a bottom-left corner measured from the primary
 * screen's bottom edge, and loaded back, with a partial, non-numeric or far-out stored value
 * treated as no origin at all. The remaining tests cover the priority and animation of list-row
 * fills, the lower bounds applied to style tokens, the choice of surface look, the font roles, and
 * how pinning changes a panel's level and flags. twoScreens supplies the layout that every
 * placement test shares. The reduced-motion test changes a process-wide setting and sets it back
 * to false at its end.
 */
#include "Views/StyleTweaker.h"
#include "Views/VelarixKeyablePanel.h"
#include "Views/VelarixStyles.h"
#include "Views/WindowOrigins.h"
#include "platform/DesktopAppearance.h"
#include "platform/memory/MemoryKeyValueStore.h"
#include "support/StateWait.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QTest>

using namespace velarix;

namespace {

// A 1600 × 1000 primary screen with a 30 px top panel, and a second screen to its right.
WindowScreens twoScreens()
{
    WindowScreens screens;
    // The first work area begins at y 30 and is 970 tall, so it ends at y 1000, the same as the
    // primary geometry; the second starts at x 1600 and has no panel.
    screens.workAreas = {QRect(0, 30, 1600, 970), QRect(1600, 0, 1280, 1024)};
    // Index 0 makes the first work area the one that windows found on no screen are pulled onto.
    screens.mainIndex = 0;
    // Saved y values are measured up from this rectangle's bottom edge at y 1000.
    screens.primaryGeometry = QRect(0, 0, 1600, 1000);
    return screens;
}

// Whether narrow and wide glyphs of the font advance alike. Qt's pitch flag is no guide: it
// reads false for some monospaced families (Noto Sans Mono among them).
bool advancesAlike(const QFont &font)
{
    const QFontMetricsF metrics(font);
    // The advance of 'i' is the reference; a wide letter, another letter and a punctuation mark
    // must all match it.
    const qreal narrow = metrics.horizontalAdvance(QLatin1Char('i'));
    for (QChar glyph : {QLatin1Char('W'), QLatin1Char('m'), QLatin1Char('.')}) {
        if (!qFuzzyCompare(metrics.horizontalAdvance(glyph), narrow))
            return false;
    }
    // Requiring a positive advance stops a font whose glyphs all measure zero from counting as one
    // whose glyphs advance alike.
    return narrow > 0;
}

} // namespace

class WindowChromeTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clampKeepsWindowsOnScreen_data();
    void clampKeepsWindowsOnScreen();
    void originsAreSavedLoadedAndForgotten();
    void originWithOneKeyMissingCountsAsNone_data();
    void originWithOneKeyMissingCountsAsNone();
    void absurdOriginCountsAsNone_data();
    void absurdOriginCountsAsNone();
    void rowFillFollowsPriority_data();
    void rowFillFollowsPriority();
    void rowChangesAnimateUnlessMotionIsReduced_data();
    void rowChangesAnimateUnlessMotionIsReduced();
    void tokensAreBoundedWhereUsed();
    void surfaceLook_data();
    void surfaceLook();
    void fontRoles();
    void pinningChangesLevel();
};

void WindowChromeTest::clampKeepsWindowsOnScreen_data()
{
    QTest::addColumn<WindowScreens>("screens");
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("expected");

    const WindowScreens two = twoScreens();
    const QSize window(500, 400);
    QTest::newRow("inside") << two << QPoint(100, 100) << window << QPoint(100, 100);
    // The right edge would be 1200 + 490 = 1690, past 1600, so x moves to 1600 − 490 = 1110.
    QTest::newRow("past the right edge") << two << QPoint(1200, 100) << QSize(1600 - 1200 + 90, 400)
                                          << QPoint(1600 - 490, 100);
    QTest::newRow("past the left edge") << two << QPoint(-50, 100) << window << QPoint(0, 100);
    QTest::newRow("under the top panel") << two << QPoint(100, 10) << window << QPoint(100, 30);
    // The bottom would be 800 + 400 = 1200, past 1000, so y becomes 1000 − 400 = 600.
    QTest::newRow("past the bottom edge") << two << QPoint(100, 800) << window << QPoint(100, 600);
    // Taller than the work area: the top edge (title, close and pin buttons) stays inside.
    QTest::newRow("taller than the work area") << two << QPoint(100, 50) << QSize(500, 1200) << QPoint(100, 30);
    // A window 1200 tall cannot fit in the 970-pixel work area, so its top is held at 30 wherever
    // it was placed.
    QTest::newRow("taller, placed high") << two << QPoint(100, -300) << QSize(500, 1200) << QPoint(100, 30);
    // Wider than the work area: the left edge stays inside.
    QTest::newRow("wider than the work area") << two << QPoint(100, 100) << QSize(2000, 400) << QPoint(0, 100);
    // x 2000 lies within the second area (1600 to 2880), so the origin is kept as it is.
    QTest::newRow("on the second screen") << two << QPoint(2000, 100) << window << QPoint(2000, 100);
    // (5000, 5000) is on no screen, so the window is clamped into the main area: x 1600 − 500 =
    // 1100, y 1000 − 400 = 600.
    QTest::newRow("off every screen: main screen") << two << QPoint(5000, 5000) << window << QPoint(1100, 600);
    QTest::newRow("off every screen, left and above") << two << QPoint(-3000, -3000) << window << QPoint(0, 30);

    WindowScreens noMain = two;
    noMain.mainIndex = -1;
    // With no main screen there is nowhere to pull the window, so the origin comes back unchanged.
    QTest::newRow("off every screen, no main screen") << noMain << QPoint(5000, 5000) << window << QPoint(5000, 5000);
    QTest::newRow("no screens") << WindowScreens{} << QPoint(-70, 9000) << window << QPoint(-70, 9000);
}

void WindowChromeTest::clampKeepsWindowsOnScreen()
{
    QFETCH(WindowScreens, screens);
    QFETCH(QPoint, origin);
    QFETCH(QSize, size);
    QFETCH(QPoint, expected);
    QCOMPARE(clampWindowOrigin(origin, size, screens), expected);
}

void WindowChromeTest::originsAreSavedLoadedAndForgotten()
{
    MemoryKeyValueStore store;
    const WindowScreens screens = twoScreens();
    // An unrelated key, kept to check that forgetting the origins removes only their own keys.
    store.setString(QStringLiteral("vx.other"), QStringLiteral("kept"));

    QVERIFY(!loadWindowOrigin(WindowOriginKind::result, QSize(500, 400), store, screens));

    // Stored as the bottom-left corner, y counted up from the primary screen's bottom edge.
    saveWindowOrigin(WindowOriginKind::result, QRect(100, 200, 500, 400), store, screens);
    QCOMPARE(store.value(QStringLiteral("vx.resultWindow.originX")).toString().toDouble(), 100.0);
    // The rectangle's bottom is 200 + 400 = 600, and 1000 − 600 = 400 is stored.
    QCOMPARE(store.value(QStringLiteral("vx.resultWindow.originY")).toString().toDouble(), 400.0);
    QCOMPARE(loadWindowOrigin(WindowOriginKind::result, QSize(500, 400), store, screens), QPoint(100, 200));
    // A taller window keeps its bottom edge where it was.
    QCOMPARE(loadWindowOrigin(WindowOriginKind::result, QSize(500, 500), store, screens), QPoint(100, 100));
    // Each kind has its own keys, so saving the result window leaves the manual one without an
    // origin.
    QVERIFY(!loadWindowOrigin(WindowOriginKind::manual, QSize(500, 400), store, screens));

    // A position written by hand (or by an earlier version) as a bare number works too,
    // and a position off every screen comes back pulled onto the main screen.
    store.setString(QStringLiteral("vx.manualWindow.originX"), QStringLiteral("9000.5"));
    store.setString(QStringLiteral("vx.manualWindow.originY"), QStringLiteral("-4000"));
    // y counted up from 1000 puts the top at 1000 + 4000 − 560 = 4440, on no screen, so the window
    // lands in the main area at (1600 − 640, 1000 − 560) = (960, 440).
    QCOMPARE(loadWindowOrigin(WindowOriginKind::manual, QSize(640, 560), store, screens), QPoint(960, 440));

    forgetWindowOrigins(store);
    for (const char *key : {"vx.resultWindow.originX", "vx.resultWindow.originY", "vx.manualWindow.originX",
                            "vx.manualWindow.originY"})
        QVERIFY2(!store.contains(QLatin1String(key)), key);
    QCOMPARE(store.stringValue(QStringLiteral("vx.other")), QStringLiteral("kept"));
    QVERIFY(!loadWindowOrigin(WindowOriginKind::result, QSize(500, 400), store, screens));
}

void WindowChromeTest::originWithOneKeyMissingCountsAsNone_data()
{
    QTest::addColumn<QString>("present");
    QTest::addColumn<QString>("missing");
    QTest::newRow("x only") << "vx.manualWindow.originX" << "vx.manualWindow.originY";
    QTest::newRow("y only") << "vx.manualWindow.originY" << "vx.manualWindow.originX";
}

void WindowChromeTest::originWithOneKeyMissingCountsAsNone()
{
    QFETCH(QString, present);
    QFETCH(QString, missing);
    MemoryKeyValueStore store;
    const WindowScreens screens = twoScreens();
    saveWindowOrigin(WindowOriginKind::manual, QRect(10, 20, 640, 560), store, screens);
    store.remove(missing);
    QVERIFY(store.contains(present));
    // One saved coordinate on its own is not enough to restore a position.
    QVERIFY(!loadWindowOrigin(WindowOriginKind::manual, QSize(640, 560), store, screens));
    // A value that is not a number counts as missing as well.
    store.setString(missing, QStringLiteral("left"));
    QVERIFY(!loadWindowOrigin(WindowOriginKind::manual, QSize(640, 560), store, screens));
}

void WindowChromeTest::absurdOriginCountsAsNone_data()
{
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    // Near the ends of int: converting and moving them by the window's height overflowed.
    QTest::newRow("y near the least int") << "100" << "-2147483000";
    QTest::newRow("x near the greatest int") << "2147483600" << "100";
    QTest::newRow("y near the greatest int") << "100" << "2147483600";
    QTest::newRow("x past int") << "1e12" << "100";
    // Finite and within int, but beyond any screen a desktop can have.
    QTest::newRow("x beyond any screen") << "5000000" << "100";
    QTest::newRow("y beyond any screen") << "100" << "-1000001";
    QTest::newRow("x not a number") << "nan" << "100";
    QTest::newRow("y not a number") << "100" << "NaN";
    QTest::newRow("x infinite") << "inf" << "100";
    QTest::newRow("y minus infinite") << "100" << "-inf";
    QTest::newRow("y overflowing double") << "100" << "1e400";
    QTest::newRow("x a word") << "abc" << "100";
}

void WindowChromeTest::absurdOriginCountsAsNone()
{
    QFETCH(QString, x);
    QFETCH(QString, y);
    MemoryKeyValueStore store;
    const WindowScreens screens = twoScreens();
    // The same strings are written for both kinds, so the manual and the result windows are held
    // to the same rules.
    for (const WindowOriginKind kind : {WindowOriginKind::manual, WindowOriginKind::result}) {
        const QString prefix = kind == WindowOriginKind::manual ? QStringLiteral("vx.manualWindow.")
                                                                 : QStringLiteral("vx.resultWindow.");
        store.setString(prefix + QStringLiteral("originX"), x);
        store.setString(prefix + QStringLiteral("originY"), y);
        const std::optional<QPoint> origin = loadWindowOrigin(kind, QSize(640, 560), store, screens);
        QVERIFY2(!origin, qPrintable(QStringLiteral("opened at %1, %2").arg(origin->x()).arg(origin->y())));
    }
    // The far edge of the sane range still counts, pulled onto the main screen.
    store.setString(QStringLiteral("vx.manualWindow.originX"), QStringLiteral("-1000000"));
    store.setString(QStringLiteral("vx.manualWindow.originY"), QStringLiteral("1000000"));
    // A magnitude of one million is still accepted, while 5000000 and −1000001 above are rejected;
    // this far-out origin is clamped to the main area's top-left corner, (0, 30).
    QCOMPARE(loadWindowOrigin(WindowOriginKind::manual, QSize(640, 560), store, screens), QPoint(0, 30));
}

void WindowChromeTest::rowFillFollowsPriority_data()
{
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("hovering");
    QTest::addColumn<QString>("colour");   // "accent", "selection" or "clear"
    QTest::addColumn<double>("opacity");
    // Pressed outranks selected, which outranks hovering: each row with pressed set gets 0.22
    // whatever the other two flags are.
    QTest::newRow("idle") << false << false << false << "clear" << 0.0;
    QTest::newRow("hovered") << false << false << true << "selection" << 0.12;
    QTest::newRow("selected") << false << true << false << "accent" << 0.16;
    QTest::newRow("selected and hovered") << false << true << true << "accent" << 0.16;
    QTest::newRow("pressed") << true << false << false << "accent" << 0.22;
    QTest::newRow("selected and pressed") << true << true << true << "accent" << 0.22;
}

void WindowChromeTest::rowFillFollowsPriority()
{
    QFETCH(bool, pressed);
    QFETCH(bool, selected);
    QFETCH(bool, hovering);
    QFETCH(QString, colour);
    QFETCH(double, opacity);
    QPalette palette;
    palette.setColor(QPalette::Highlight, QColor(10, 100, 200));
    const QColor fill = VelarixListRowButtonStyle{pressed, selected, hovering}.fill(palette);
    if (colour == QLatin1String("clear")) {
        QCOMPARE(fill.alpha(), 0);
        return;
    }
    // Every fill that is not clear uses the palette's highlight colour; only the alpha tells the
    // states apart.
    QCOMPARE(fill.rgb(), QColor(10, 100, 200).rgb());
    QVERIFY2(qAbs(fill.alphaF() - opacity) < 0.01, qPrintable(QString::number(fill.alphaF())));
}

void WindowChromeTest::rowChangesAnimateUnlessMotionIsReduced_data()
{
    QTest::addColumn<bool>("reduceMotion");
    QTest::newRow("motion") << false;
    QTest::newRow("reduced motion") << true;
}

void WindowChromeTest::rowChangesAnimateUnlessMotionIsReduced()
{
    QFETCH(bool, reduceMotion);
    // The appearance object is shared by the whole process, which is why the test sets it back to
    // false at its end.
    DesktopAppearance::shared().setReduceMotion(reduceMotion);
    QWidget list;
    auto *row = new VelarixListRowButton(QStringLiteral("German"), &list);
    row->resize(200, 30);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list, test::kStateWaitMs));
    // The enter event at (5, 5) puts the row into its hovered state, which gives it a visible
    // target fill.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(row, &enter);
    QVERIFY(row->targetFill().alpha() > 0);
    // Without reduced motion the fill eases in over 0.12 s; with it, it is there at once.
    QCOMPARE(row->currentFill().rgba() == row->targetFill().rgba(), reduceMotion);
    QTRY_COMPARE(row->currentFill().rgba(), row->targetFill().rgba());
    // A press starts a second change, to the pressed fill, which follows the same rule as
    // hovering.
    QTest::mousePress(row, Qt::LeftButton);
    QCOMPARE(row->currentFill().rgba() == row->targetFill().rgba(), reduceMotion);
    QTRY_COMPARE(row->currentFill().rgba(), row->targetFill().rgba());
    // Releasing the button leaves the row idle before the shared setting is restored.
    QTest::mouseRelease(row, Qt::LeftButton);
    DesktopAppearance::shared().setReduceMotion(false);
}

void WindowChromeTest::tokensAreBoundedWhereUsed()
{
    const StyleTweaker &shared = StyleTweaker::shared();
    // The defaults are already inside their bounds, so the bounded getters return them unchanged.
    QCOMPARE(shared.usedPanelRadius(), 20.0);
    QCOMPARE(shared.sheets.resultWidth, 500.0);
    QCOMPARE(shared.usedTrayWidth(), 320.0);

    StyleTweaker negative;
    negative.panelRadius = -4;
    negative.wellRadius = -1;
    negative.listRowRadius = -8;
    negative.tray.padding = -2;
    negative.tray.width = 100;
    negative.tray.contentSpacing = 0;
    QCOMPARE(negative.usedPanelRadius(), 0.0);
    QCOMPARE(negative.usedWellRadius(), 0.0);
    QCOMPARE(negative.usedListRowRadius(), 0.0);
    // Values below the bounds are raised: negative radii become 0, tray padding −2 becomes 8,
    // width 100 becomes 260 and spacing 0 becomes 4.
    QCOMPARE(negative.usedTrayPadding(), 8.0);
    QCOMPARE(negative.usedTrayWidth(), 260.0);
    QCOMPARE(negative.usedTrayContentSpacing(), 4.0);
    QCOMPARE(negative.panelRadius, -4.0);  // never written back

    // The styles read the bound tokens; a radius given explicitly is used unchanged.
    QCOMPARE(VelarixFloatingSurface(nullptr, std::nullopt, &negative).cornerRadius(), 0.0);
    QCOMPARE(VelarixFloatingSurface(nullptr, 6.0, &negative).cornerRadius(), 6.0);
    QCOMPARE(VelarixContentWell(nullptr, std::nullopt, &negative).cornerRadius(), 0.0);
    // Without a style pointer, the shared style's well radius of 12 is used.
    QCOMPARE(VelarixContentWell(nullptr, std::nullopt).cornerRadius(), 12.0);
    QCOMPARE(VelarixContentWell(nullptr, -3.0, &negative).cornerRadius(), -3.0);
}

void WindowChromeTest::surfaceLook_data()
{
    QTest::addColumn<bool>("reduceTransparency");
    QTest::addColumn<bool>("compositing");
    QTest::addColumn<FloatingSurfaceLook>("look");
    // Reduced transparency wins whether or not a compositor runs; translucency needs both
    // compositing and no reduced transparency.
    QTest::newRow("reduced, compositing") << true << true << FloatingSurfaceLook::opaqueForReducedTransparency;
    QTest::newRow("reduced, no compositor") << true << false << FloatingSurfaceLook::opaqueForReducedTransparency;
    QTest::newRow("compositing") << false << true << FloatingSurfaceLook::translucent;
    QTest::newRow("no compositor") << false << false << FloatingSurfaceLook::opaque;
}

void WindowChromeTest::surfaceLook()
{
    QFETCH(bool, reduceTransparency);
    QFETCH(bool, compositing);
    QFETCH(FloatingSurfaceLook, look);
    QCOMPARE(floatingSurfaceLook(reduceTransparency, compositing), look);
}

void WindowChromeTest::fontRoles()
{
    const QFont body = font(StyleFontRole::body);
    // title2 is the only role checked for bold; the semibold and heading roles must be DemiBold.
    QCOMPARE(font(StyleFontRole::title2).weight(), QFont::Bold);
    for (StyleFontRole role : {StyleFontRole::title3, StyleFontRole::calloutSemibold, StyleFontRole::captionSemibold,
                               StyleFontRole::bodySemibold, StyleFontRole::headline})
        QVERIFY2(font(role).weight() == QFont::DemiBold, qPrintable(rawValue(role)));
    // Sizes must fall in order: title2 above title3, title3 above body, body above callout,
    // callout above caption.
    QVERIFY(font(StyleFontRole::title2).pointSizeF() > font(StyleFontRole::title3).pointSizeF());
    QVERIFY(font(StyleFontRole::title3).pointSizeF() > body.pointSizeF());
    QVERIFY(font(StyleFontRole::caption).pointSizeF() < font(StyleFontRole::callout).pointSizeF());
    QVERIFY(font(StyleFontRole::callout).pointSizeF() < body.pointSizeF());
    for (StyleFontRole role : {StyleFontRole::monospacedBody, StyleFontRole::monospacedCaption})
        QVERIFY2(advancesAlike(font(role)), qPrintable(rawValue(role) + QLatin1String(": ") + QFontInfo(font(role)).family()));
    // The body font must fail the same check, so the check cannot pass for every font.
    QVERIFY(!advancesAlike(body));
}

void WindowChromeTest::pinningChangesLevel()
{
    // Passing false gives a floating panel at level 3 that stays on top without a frame.
    VelarixKeyablePanel floating(false);
    QVERIFY(floating.isFloatingPanel());
    QCOMPARE(floating.level(), 3);
    QVERIFY(floating.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(floating.windowFlags().testFlag(Qt::FramelessWindowHint));

    // Passing true gives a window that promotes the dock icon and sits at level 0, not on top.
    VelarixKeyablePanel manual(true);
    QVERIFY(manual.promotesDockIcon());
    QCOMPARE(manual.level(), 0);
    QVERIFY(!manual.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    manual.setFloatingPanel(true);
    QCOMPARE(manual.level(), 3);
    QVERIFY(manual.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Changing window flags in Qt hides a shown widget, so the toggle is made on a visible window
    // and the check at the end confirms it is still shown.
    manual.show();
    manual.setFloatingPanel(false);
    QCOMPARE(manual.level(), 0);
    QVERIFY(!manual.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(manual.isVisible());
}

QTEST_MAIN(WindowChromeTest)
#include "tst_window_chrome.moc"
