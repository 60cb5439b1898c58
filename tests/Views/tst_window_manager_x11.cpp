// The settings window and the floating windows under a real window manager (openbox) on an X
// server of the test's own: the settings window framed on small screens (800 × 600, and
// 960 × 540 as 1920 × 1080 at scale 2 gives it), and the floating windows pressed, slipped and
// dragged by xdotool. Run at scale 1 and, through QT_SCALE_FACTOR, at scale 2.
#include "FloatingWindows.h"
#include "X11Screen.h"
#include "X11TestSession.h"

#include "Models/AppSettings.h"
#include "ViewsFixture.h"
#include "Views/ManualWindowPresenter.h"
#include "Views/ResultWindowPresenter.h"
#include "Views/Settings/SettingsView.h"
#include "Views/WindowOrigins.h"
#include "platform/memory/MemoryDesktop.h"
#include "support/TestStores.h"
#include "support/StateWait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QScopeGuard>
#include <QStyleHints>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTest>
#include <QWindow>

#include <xcb/xcb.h>

#include <chrono>
#include <cmath>
#include <thread>

using namespace velarix;
using namespace velarix::test;

namespace {

constexpr auto kWaitMs = velarix::test::kStateWaitMs;
// The X server's screen as it starts: as large as the largest screen the tests set (RANDR
// cannot grow past it).
constexpr QSize kServerSize(1920, 1200);
// Openbox's own configuration, as it comes.
const char *const kOpenboxDefaults = "/etc/xdg/openbox/rc.xml";

bool xdotool(const QStringList &arguments)
{
    return runProgram(QStringLiteral("xdotool"), arguments);
}

QString number(int value)
{
    return QString::number(value);
}

// The scale Qt draws at (QT_SCALE_FACTOR): the X server counts device pixels.
double scale()
{
    const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
    return factor > 0 ? factor : 1.0;
}

QPoint device(QPointF logical)
{
    return (logical * scale()).toPoint();
}

// Where the X server has the window: its top-left corner on the root window, in device pixels.
QPoint serverPosition(const QWidget *window)
{
    return serverGeometry(window->winId()).topLeft();
}

// Notes whether a pointer motion near a point (in logical coordinates) reached one of the
// application's windows (the panel, or a tool tip over it): only while no other client holds
// the pointer does one.
class MotionSeen final : public QObject {
public:
    explicit MotionSeen(QPointF global) : m_global(global) { qApp->installEventFilter(this); }
    bool seen() const { return m_seen; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched->isWindowType() && event->type() == QEvent::MouseMove
            && (static_cast<QMouseEvent *>(event)->globalPosition() - m_global).manhattanLength() <= 1.0)
            m_seen = true;
        return false;
    }

private:
    QPointF m_global;
    bool m_seen = false;
};

// A point of the window's background, from its top-left corner: the title, which lets presses
// through to the drag surface behind it.
constexpr QPointF kBackgroundPoint(30, 28);

// The pointer moves on over the window with no button held; true once the window saw it move
// (no other client holds the pointer, as a window manager does for a move) and the window
// stayed at `position` (device pixels) while the pointer went on.
bool staysWhenThePointerMovesOn(VelarixKeyablePanel *panel, QPoint position)
{
    int step = 0;
    const auto moveOn = [&] {
        // Over the middle of the window where the X server has it.
        const QPoint target = serverPosition(panel) + device(QPointF(panel->width() / 2 + 3 * step, panel->height() / 2 + (step % 2) * 10));
        ++step;
        MotionSeen motion(QPointF(target) / scale());
        return xdotool({QStringLiteral("mousemove"), number(target.x()), number(target.y())})
            && QTest::qWaitFor([&] { return motion.seen(); }, 500);
    };
    if (!QTest::qWaitFor(moveOn, kWaitMs)) {
        qWarning("the window saw no motion: another client holds the pointer");
        return false;
    }
    for (int more = 0; more < 2; ++more) {
        if (serverPosition(panel) != position) {
            qWarning("the window is at %d, %d, not %d, %d", serverPosition(panel).x(), serverPosition(panel).y(),
                     position.x(), position.y());
            return false;
        }
        if (!moveOn())
            return false;
    }
    return serverPosition(panel) == position;
}

// Every control of a widget that a user works: buttons, pop-ups, fields, lists.
QList<QWidget *> controlsOf(QWidget *root)
{
    QList<QWidget *> controls;
    for (QWidget *child : root->findChildren<QWidget *>()) {
        if (!child->isVisibleTo(root))
            continue;
        if (qobject_cast<QAbstractButton *>(child) || qobject_cast<QComboBox *>(child)
            || qobject_cast<QLineEdit *>(child) || qobject_cast<QAbstractItemView *>(child)
            || qobject_cast<QPlainTextEdit *>(child))
            controls << child;
    }
    return controls;
}

QRect globalRect(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// The window manager's frame around a window: the frame's reach past the window on each side.
QMargins frameMargins(const QWidget &window)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

QString describe(const QWidget *widget)
{
    const QString name = widget->accessibleName().isEmpty() ? widget->objectName() : widget->accessibleName();
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(widget->metaObject()->className()), name);
}

} // namespace

Q_DECLARE_METATYPE(WindowOriginKind)

class WindowManagerX11Test final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void settingsWindowFitsSmallScreens_data();
    void settingsWindowFitsSmallScreens();
    void settingsWindowFollowsAShrinkingScreen_data();
    void settingsWindowFollowsAShrinkingScreen();
    void slipStartsNoMove_data();
    void slipStartsNoMove();
    void releaseRightAfterADragEndsTheMove_data();
    void releaseRightAfterADragEndsTheMove();
    void dragMovesTheWindow_data();
    void dragMovesTheWindow();
};

void WindowManagerX11Test::settingsWindowFitsSmallScreens_data()
{
    // Screens as the application sees them (logical pixels); the X server's are as many times
    // larger as the scale.
    QTest::addColumn<QSize>("screen");
    QTest::newRow("800 x 600") << QSize(800, 600);
    QTest::newRow("960 x 540 (1920 x 1080 at scale 2)") << QSize(960, 540);
}

// The settings window opens framed within the screen, minimum included, with every control
// of every category inside the screen or brought into sight by its form's scrolling.
void WindowManagerX11Test::settingsWindowFitsSmallScreens()
{
    QFETCH(QSize, screen);
    const QSize deviceSize = (QSizeF(screen) * scale()).toSize();
    // The next case starts on the large screen, whatever became of this one.
    const auto restore = qScopeGuard([] { setScreenSize(kServerSize); });
    QVERIFY(setScreenSize(deviceSize));
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::primaryScreen()->geometry(), QRect(QPoint(0, 0), screen), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::primaryScreen()->availableGeometry().isValid(), kWaitMs);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();

    ViewsFixture f;
    SettingsView view({*f.settings, *f.model, *f.permission, f.optionClick, f.controller, f.timers});
    f.controller.setWindowFactory([&view]() -> QWidget * { return &view; });
    QCoro::Task<void> opening = f.controller.openSettings(SettingsSectionRequest::none);
    f.timers.advanceBy(std::chrono::milliseconds(400));
    QVERIFY(QTest::qWaitForWindowExposed(&view, kStateWaitMs));
    // Framed by the window manager, the whole frame within the work area.
    QTRY_VERIFY_WITH_TIMEOUT(view.frameGeometry() != view.geometry(), kWaitMs);
    QTRY_VERIFY2_WITH_TIMEOUT(area.contains(view.frameGeometry()),
                              qPrintable(QStringLiteral("frame %1, %2, %3 x %4 on %5 x %6")
                                             .arg(view.frameGeometry().x())
                                             .arg(view.frameGeometry().y())
                                             .arg(view.frameGeometry().width())
                                             .arg(view.frameGeometry().height())
                                             .arg(area.width())
                                             .arg(area.height())),
                              kWaitMs);
    const QMargins frame = frameMargins(view);
    // Nor can the user make it larger than fits.
    QVERIFY(area.size().expandedTo(view.minimumSize().grownBy(frame)) == area.size());

    for (const QWidget *control : {static_cast<QWidget *>(view.translationWindowButton()),
                                   static_cast<QWidget *>(view.categoryList()),
                                   static_cast<QWidget *>(view.languagePopUp())})
        QVERIFY2(area.contains(globalRect(control)), qPrintable(describe(control)));

    for (int row = 0; row < view.categoryList()->count(); ++row) {
        view.categoryList()->setCurrentRow(row);
        auto *scroll = qobject_cast<QScrollArea *>(view.currentForm());
        QVERIFY(scroll);
        QTRY_VERIFY(scroll->isVisible());
        QVERIFY2(area.contains(globalRect(scroll->viewport())), qPrintable(scroll->objectName()));
        QWidget *form = scroll->widget();
        // A form wider or taller than its room shows the bar that scrolls it.
        if (form->width() > scroll->viewport()->width())
            QVERIFY2(scroll->horizontalScrollBar()->isVisible(), qPrintable(scroll->objectName()));
        if (form->height() > scroll->viewport()->height())
            QVERIFY2(scroll->verticalScrollBar()->isVisible(), qPrintable(scroll->objectName()));
        const QList<QWidget *> controls = controlsOf(form);
        QVERIFY(!controls.isEmpty());
        for (QWidget *control : controls) {
            scroll->ensureWidgetVisible(control, 0, 0);
            const QRect shown(control->mapTo(scroll->viewport(), QPoint(0, 0)), control->size());
            QVERIFY2(scroll->viewport()->rect().contains(shown),
                     qPrintable(QStringLiteral("%1 in %2 at %3, %4").arg(describe(control), scroll->objectName())
                                    .arg(shown.x()).arg(shown.y())));
        }
    }
    view.hide();
    f.timers.advanceBy(std::chrono::minutes(1));
}

void WindowManagerX11Test::settingsWindowFollowsAShrinkingScreen_data()
{
    // The screen the window is left on (logical pixels), and whether the user made the window
    // larger before.
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("enlarged");
    QTest::newRow("800 x 600, as opened") << QSize(800, 600) << false;
    QTest::newRow("800 x 600, enlarged") << QSize(800, 600) << true;
    QTest::newRow("960 x 540, as opened") << QSize(960, 540) << false;
}

// The settings window open on a large screen whose resolution is lowered while it is open:
// the window follows, its whole frame within the smaller screen's work area.
void WindowManagerX11Test::settingsWindowFollowsAShrinkingScreen()
{
    QFETCH(QSize, screen);
    QFETCH(bool, enlarged);
    const QRect large(QPoint(0, 0), (QSizeF(kServerSize) / scale()).toSize());
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::primaryScreen()->geometry(), large, kWaitMs);
    const auto restore = qScopeGuard([] { setScreenSize(kServerSize); });

    ViewsFixture f;
    SettingsView view({*f.settings, *f.model, *f.permission, f.optionClick, f.controller, f.timers});
    f.controller.setWindowFactory([&view]() -> QWidget * { return &view; });
    QCoro::Task<void> opening = f.controller.openSettings(SettingsSectionRequest::none);
    f.timers.advanceBy(std::chrono::milliseconds(400));
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_VERIFY_WITH_TIMEOUT(view.frameGeometry() != view.geometry(), kWaitMs);
    if (enlarged) {
        // As large as the large screen's work area holds, frame included.
        const QMargins margins = frameMargins(view);
        const QSize larger = QGuiApplication::primaryScreen()->availableGeometry().size().shrunkBy(margins);
        view.resize(larger);
        QTRY_COMPARE_WITH_TIMEOUT(view.size(), larger, kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(serverGeometry(view.winId()).size(), (QSizeF(larger) * scale()).toSize(), kWaitMs);
    }
    const QRect small(QPoint(0, 0), screen);
    QVERIFY2(!small.contains(view.frameGeometry()), "the window already fits the smaller screen");

    // The resolution lowered while the window is open.
    QVERIFY(setScreenSize((QSizeF(screen) * scale()).toSize()));
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::primaryScreen()->geometry(), small, kWaitMs);
    const auto describeFit = [&view] {
        const QRect frame = view.frameGeometry();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        return QStringLiteral("frame %1, %2, %3 x %4 in the work area %5, %6, %7 x %8")
            .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
            .arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
    };
    const auto fits = [&view, &small] {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // The size as the X server has the window too (device pixels), not only as Qt asked.
        return area.isValid() && small.contains(area) && area.contains(view.frameGeometry())
               && serverGeometry(view.winId()).size() == (QSizeF(view.size()) * scale()).toSize();
    };
    QTRY_VERIFY2_WITH_TIMEOUT(fits(), qPrintable(describeFit()), kWaitMs);
    // Still framed, and the user cannot make it larger than fits.
    QVERIFY(view.frameGeometry() != view.geometry());
    const QMargins frame = frameMargins(view);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(area.size().expandedTo(view.minimumSize().grownBy(frame)) == area.size());
    view.hide();
    f.timers.advanceBy(std::chrono::minutes(1));
}

namespace {

void addKinds(const char *name, const std::function<void(QTestData &)> &rest)
{
    for (const auto &[kind, title] : {std::pair{WindowOriginKind::result, "result window"},
                                      std::pair{WindowOriginKind::manual, "Translation Window"}}) {
        QTestData &row = QTest::addRow("%s, %s", title, name) << kind;
        rest(row);
    }
}

} // namespace

void WindowManagerX11Test::slipStartsNoMove_data()
{
    QTest::addColumn<WindowOriginKind>("kind");
    QTest::addColumn<QPoint>("slip");   // device pixels
    QTest::addColumn<bool>("held");     // the release waits until the window saw the slip
    for (const auto &[name, slip, held] : {std::tuple{"1 px to the right", QPoint(1, 0), false},
                                           std::tuple{"1 px down and left", QPoint(-1, 1), false},
                                           std::tuple{"1 px up, held", QPoint(0, -1), true},
                                           std::tuple{"2 px, held", QPoint(1, 1), true}})
        addKinds(name, [&](QTestData &row) { row << slip << held; });
}

// A tap whose pointer slips a pixel (as touchpads send them) moves nothing, and after it the
// window stays where it is while the pointer moves on.
void WindowManagerX11Test::slipStartsNoMove()
{
    QFETCH(WindowOriginKind, kind);
    QFETCH(QPoint, slip);
    QFETCH(bool, held);
    FloatingWindows w;
    VelarixKeyablePanel *panel = w.open(kind);
    QVERIFY(panel);
    const QPoint start = serverPosition(panel);
    // The window manager has placed the window and holds no pointer grab of its own.
    QVERIFY(staysWhenThePointerMovesOn(panel, start));
    const QPoint press = start + device(kBackgroundPoint);
    const QPoint slipped = press + slip;
    HeldButton button;
    QVERIFY(button.press({QStringLiteral("mousemove"), number(press.x()), number(press.y()), QStringLiteral("mousedown"),
                          QStringLiteral("1"), QStringLiteral("mousemove"), number(slipped.x()), number(slipped.y())}));
    if (held) {
        MotionSeen motion(QPointF(slipped) / scale());
        QTRY_VERIFY_WITH_TIMEOUT(motion.seen(), kWaitMs);
    }
    QVERIFY(button.release());
    QVERIFY(staysWhenThePointerMovesOn(panel, start));
}

void WindowManagerX11Test::releaseRightAfterADragEndsTheMove_data()
{
    QTest::addColumn<WindowOriginKind>("kind");
    QTest::addColumn<QPoint>("drag"); // device pixels
    for (const auto &[name, drag] : {std::tuple{"30 px", QPoint(30, 20)}, std::tuple{"the drag distance", QPoint()}})
        addKinds(name, [&](QTestData &row) { row << drag; });
}

// Press, a drag and the release at once (the release reaches the X server before the window
// manager was asked to move the window): the move ends with the button all the same.
void WindowManagerX11Test::releaseRightAfterADragEndsTheMove()
{
    QFETCH(WindowOriginKind, kind);
    QFETCH(QPoint, drag);
    if (drag.isNull())
        drag = device(QPointF(QGuiApplication::styleHints()->startDragDistance(), 0));
    FloatingWindows w;
    VelarixKeyablePanel *panel = w.open(kind);
    QVERIFY(panel);
    const QPoint start = serverPosition(panel);
    QVERIFY(staysWhenThePointerMovesOn(panel, start));
    const QPoint press = start + device(kBackgroundPoint);
    const QPoint to = press + drag;
    QVERIFY(xdotool({QStringLiteral("mousemove"), number(press.x()), number(press.y()), QStringLiteral("mousedown"),
                     QStringLiteral("1"), QStringLiteral("mousemove"), number(to.x()), number(to.y()),
                     QStringLiteral("mouseup"), QStringLiteral("1")}));
    // Where the move was cancelled, the window stays.
    QVERIFY(staysWhenThePointerMovesOn(panel, start));
}

void WindowManagerX11Test::dragMovesTheWindow_data()
{
    QTest::addColumn<WindowOriginKind>("kind");
    addKinds("drag", [](QTestData &) {});
}

// A drag with the button held moves the window with the pointer; the release ends the move.
void WindowManagerX11Test::dragMovesTheWindow()
{
    QFETCH(WindowOriginKind, kind);
    FloatingWindows w;
    VelarixKeyablePanel *panel = w.open(kind);
    QVERIFY(panel);
    const QPoint start = serverPosition(panel);
    QVERIFY(staysWhenThePointerMovesOn(panel, start));
    const QPoint press = start + device(kBackgroundPoint);
    const QPoint beyond = press + device(QPointF(QGuiApplication::styleHints()->startDragDistance() + 20, 10));
    HeldButton button;
    QVERIFY(button.press({QStringLiteral("mousemove"), number(press.x()), number(press.y()), QStringLiteral("mousedown"),
                          QStringLiteral("1"), QStringLiteral("mousemove"), number(beyond.x()), number(beyond.y())}));
    // The pointer goes on with the button held until the window manager moves the window. The
    // move may begin at any of these steps, and the window then follows the pointer from there:
    // one more step (back by the nudge) could put it where it started, so the outcome of the
    // step that saw it move is the one checked, not a step made after it.
    int nudge = 0;
    QPoint pointer = beyond;
    const auto movesWithThePointer = [&] {
        pointer = beyond + QPoint(60 + (nudge++ % 2), 40);
        return xdotool({QStringLiteral("mousemove"), number(pointer.x()), number(pointer.y())})
            && serverPosition(panel) != start;
    };
    QVERIFY2(QTest::qWaitFor(movesWithThePointer, kWaitMs), "the window manager did not move the window");
    // The grab point follows the pointer: the last step moved the window as far as the pointer.
    const QPoint moved = serverPosition(panel);
    QVERIFY(xdotool({QStringLiteral("mousemove"), number(pointer.x() + 25), number(pointer.y() + 15)}));
    QTRY_COMPARE_WITH_TIMEOUT(serverPosition(panel), moved + QPoint(25, 15), kWaitMs);
    QVERIFY(button.release());
    QVERIFY(staysWhenThePointerMovesOn(panel, moved + QPoint(25, 15)));
}

namespace {

// Whether a window manager has announced itself on the display's root window.
bool windowManagerRuns(const QByteArray &display)
{
    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
    bool found = false;
    if (atom && atom->atom != XCB_NONE) {
        xcb_get_property_reply_t *property = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
        found = property && xcb_get_property_value_length(property) == 4;
        free(property);
    }
    free(atom);
    xcb_disconnect(connection);
    return found;
}

} // namespace

int main(int argc, char *argv[])
{
    X11TestSession session;
    if (!session.isRunning()) {
        fprintf(stderr, "cannot start the X11 test session: %s\n", qPrintable(session.error()));
        return 1;
    }
    const QByteArray display = session.startDisplay(
        {"-screen", "0", QStringLiteral("%1x%2x24").arg(kServerSize.width()).arg(kServerSize.height()).toStdString()});
    if (display.isEmpty()) {
        fprintf(stderr, "cannot start the 1920x1200 X server\n");
        return 1;
    }
    qputenv("DISPLAY", display);
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("VELARIX_PLATFORM");
    // Openbox as it comes, but without resistance at the screen's edges, which would hold a
    // dragged window short of where the pointer takes it.
    QFile defaults(QString::fromLatin1(kOpenboxDefaults));
    QTemporaryFile config;
    if (!defaults.open(QIODevice::ReadOnly) || !config.open()) {
        fprintf(stderr, "cannot read %s (is the openbox package installed?)\n", kOpenboxDefaults);
        return 1;
    }
    QByteArray rc = defaults.readAll();
    static const QRegularExpression strength(QStringLiteral("<(strength|screen_edge_strength)>\\d+</"));
    rc = QString::fromUtf8(rc).replace(strength, QStringLiteral("<\\1>0</")).toUtf8();
    if (config.write(rc) < 0 || !config.flush()) {
        fprintf(stderr, "cannot write the openbox configuration\n");
        return 1;
    }
    QProcess openbox;
    openbox.start(QStringLiteral("openbox"),
                  {QStringLiteral("--sm-disable"), QStringLiteral("--config-file"), config.fileName()});
    if (!openbox.waitForStarted(kWaitMs)) {
        fprintf(stderr, "cannot start openbox (is the openbox package installed?)\n");
        return 1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (!windowManagerRuns(display)) {
        if (std::chrono::steady_clock::now() > deadline || openbox.state() != QProcess::Running) {
            fprintf(stderr, "openbox did not take the display\n");
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        WindowManagerX11Test test;
        result = QTest::qExec(&test, argc, argv);
    }
    openbox.terminate();
    openbox.waitForFinished(kWaitMs);
    return result;
}

#include "tst_window_manager_x11.moc"
