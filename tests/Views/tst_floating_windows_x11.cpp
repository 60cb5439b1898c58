// The floating windows and the settings window on an X server of the test's own, whose
// screens change under them through RANDR (xrandr: a lower resolution, a monitor removed);
// pressed and dragged by xdotool, with and without a window manager that moves windows for
// their applications.
#include "FloatingWindows.h"
#include "SelectionClient.h"
#include "X11Screen.h"
#include "X11TestSession.h"

#include "Models/AppSettings.h"
#include "ViewsFixture.h"
#include "Views/Settings/SettingsView.h"
#include "Views/ManualWindowPresenter.h"
#include "Views/ResultWindowPresenter.h"
#include "Views/WindowOrigins.h"
#include "platform/memory/MemoryDesktop.h"
#include "support/TestStores.h"
#include "support/StateWait.h"

#include <QApplication>
#include <QCursor>
#include <QScrollBar>
#include <QList>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStyleHints>
#include <QTest>
#include <QTextEdit>
#include <QWindow>

#include <memory>
#include <mutex>

using namespace velarix;
using namespace velarix::test;

namespace {

constexpr auto kWaitMs = velarix::test::kStateWaitMs;

bool xdotool(const QStringList &arguments)
{
    return runProgram(QStringLiteral("xdotool"), arguments);
}

// Where the X server has the window: its top-left corner on the root window and its size.
QRect serverGeometry(const QWidget *window)
{
    return velarix::test::serverGeometry(window->winId());
}

// A window manager that offers to move windows for their applications (_NET_WM_MOVERESIZE)
// and notes each request; it moves nothing itself. Like a desktop's, it would go on moving
// a window for as long as no button release tells it the drag is over.
class MovingWindowManager final : public SelectionClient {
public:
    struct MoveRequest {
        xcb_window_t window;
        QPoint pointer;
    };

    ~MovingWindowManager() override
    {
        stop();
        // Gone from the root window, so that applications stop asking it.
        for (const char *name : {"_NET_SUPPORTED", "_NET_SUPPORTING_WM_CHECK"})
            xcb_delete_property(m_connection, m_root, intern(name));
        xcb_flush(m_connection);
    }

    bool start()
    {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &events);
        const xcb_atom_t check = intern("_NET_SUPPORTING_WM_CHECK");
        for (const xcb_window_t window : {m_root, m_window})
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, check, XCB_ATOM_WINDOW, 32, 1, &m_window);
        const QList<xcb_atom_t> supported{intern("_NET_WM_MOVERESIZE"), check};
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, intern("_NET_SUPPORTED"), XCB_ATOM_ATOM, 32,
                            uint32_t(supported.size()), supported.constData());
        return hold("WM_S0");
    }

    QList<MoveRequest> moveRequests() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }
    void forgetRequests()
    {
        std::lock_guard lock(m_mutex);
        m_requests.clear();
    }

private:
    void handle(const xcb_generic_event_t *event) override
    {
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return;
        const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event);
        constexpr uint32_t kMove = 8; // _NET_WM_MOVERESIZE_MOVE
        if (message->type != intern("_NET_WM_MOVERESIZE") || message->data.data32[2] != kMove)
            return;
        std::lock_guard lock(m_mutex);
        m_requests.append({message->window, QPoint(int(message->data.data32[0]), int(message->data.data32[1]))});
    }

    xcb_window_t m_root = XCB_NONE;
    mutable std::mutex m_mutex;
    QList<MoveRequest> m_requests;
};

// Counts the pointer motions that reach a window at a point.
class MotionSeen final : public QObject {
public:
    MotionSeen(QWindow *window, QPoint global) : m_window(window), m_global(global) { qApp->installEventFilter(this); }
    bool seen() const { return m_seen; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::MouseMove
            && static_cast<QMouseEvent *>(event)->globalPosition().toPoint() == m_global)
            m_seen = true;
        return false;
    }

private:
    QWindow *m_window;
    QPoint m_global;
    bool m_seen = false;
};

QString number(int value)
{
    return QString::number(value);
}

QString lines(int count)
{
    QStringList all;
    for (int i = 0; i < count; ++i)
        all << QStringLiteral("Line %1 of a long text that wraps and keeps going on and on").arg(i);
    return all.join(QLatin1Char('\n'));
}

bool xrandr(const QStringList &arguments)
{
    return runProgram(QStringLiteral("xrandr"), arguments);
}

bool screensAre(const QList<QRect> &expected)
{
    QList<QRect> actual;
    for (const QScreen *screen : QGuiApplication::screens())
        actual << screen->geometry();
    return actual == expected;
}

// Whether the widget (in global coordinates) lies wholly within `area`.
bool within(const QWidget *widget, const QRect &area)
{
    return area.contains(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
}

} // namespace

Q_DECLARE_METATYPE(WindowOriginKind)
Q_DECLARE_METATYPE(TranslationWindowSize)

class FloatingWindowsX11Test final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void sizeChangeRefitsAsANewWindow_data();
    void sizeChangeRefitsAsANewWindow();
    void extraLargeFitsASmallScreen_data();
    void extraLargeFitsASmallScreen();
    void windowsMoveBackWhenTheScreensChange_data();
    void windowsMoveBackWhenTheScreensChange();
    void settingsWindowOpensCentredOnThePointersScreen();
    void clickStartsNoMoveWithoutWindowManager_data();
    void clickStartsNoMoveWithoutWindowManager();
    void slipStartsNoMoveWithoutWindowManager_data();
    void slipStartsNoMoveWithoutWindowManager();
    void clickAsksNoMoveOfTheWindowManager_data();
    void clickAsksNoMoveOfTheWindowManager();

private:
    std::unique_ptr<MovingWindowManager> m_manager;
};

namespace {

void addBothKinds()
{
    QTest::addColumn<WindowOriginKind>("kind");
    QTest::newRow("result window") << WindowOriginKind::result;
    QTest::newRow("Translation Window") << WindowOriginKind::manual;
}

// A point of the window's background: the title, which lets presses through to the drag
// surface behind it.
QPoint backgroundPoint(const VelarixKeyablePanel *panel)
{
    return panel->panelFrame().topLeft() + QPoint(30, 28);
}

} // namespace

void FloatingWindowsX11Test::cleanup()
{
    // Back to one 1920 × 1080 screen for the next test.
    xrandr({QStringLiteral("--delmonitor"), QStringLiteral("right")});
    xrandr({QStringLiteral("--delmonitor"), QStringLiteral("left")});
    QVERIFY(setScreenSize(QSize(1920, 1080)));
    QTRY_VERIFY_WITH_TIMEOUT(screensAre({QRect(0, 0, 1920, 1080)}), kWaitMs);
}

void FloatingWindowsX11Test::sizeChangeRefitsAsANewWindow_data()
{
    QTest::addColumn<WindowOriginKind>("kind");
    QTest::addColumn<TranslationWindowSize>("from");
    QTest::addColumn<TranslationWindowSize>("to");
    using Size = TranslationWindowSize;
    for (const auto &[from, to, name] : {std::tuple{Size::medium, Size::large, "medium to large"},
                                         std::tuple{Size::large, Size::small, "large to small"},
                                         std::tuple{Size::extraLarge, Size::large, "extra large to large"},
                                         std::tuple{Size::extraSmall, Size::extraLarge, "extra small to extra large"}}) {
        QTest::addRow("result window, %s", name) << WindowOriginKind::result << from << to;
        QTest::addRow("Translation Window, %s", name) << WindowOriginKind::manual << from << to;
    }
}

void FloatingWindowsX11Test::sizeChangeRefitsAsANewWindow()
{
    QFETCH(WindowOriginKind, kind);
    QFETCH(TranslationWindowSize, from);
    QFETCH(TranslationWindowSize, to);
    const QString text = lines(80);
    FloatingWindows w;
    const auto setSize = [&](TranslationWindowSize size) {
        if (kind == WindowOriginKind::result)
            w.settings.setResultWindowSize(size);
        else
            w.settings.setManualWindowSize(size);
    };
    const auto areaHeights = [&] {
        if (kind == WindowOriginKind::result)
            return QList<int>{w.result.view()->originalArea()->height(), w.result.view()->translationArea()->height()};
        return QList<int>{w.manual.view()->sourceEditor()->height(), w.manual.view()->translationArea()->height()};
    };
    const auto close = [&] {
        w.result.closeResultWindow();
        w.manual.closeManualWindow();
    };

    // A new window at the target size, with the same text.
    setSize(to);
    VelarixKeyablePanel *panel = w.open(kind, text);
    QVERIFY(panel);
    const QSize expected = panel->panelFrame().size();
    const QList<int> expectedAreas = areaHeights();
    close();

    // The same text in a window of the other size, then the setting changes under it.
    setSize(from);
    panel = w.open(kind, text);
    QVERIFY(panel);
    QVERIFY(panel->panelFrame().size() != expected);
    setSize(to);
    QTRY_COMPARE_WITH_TIMEOUT(panel->panelFrame().size(), expected, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(areaHeights(), expectedAreas, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(serverGeometry(panel).size(), expected, kWaitMs);
}

void FloatingWindowsX11Test::extraLargeFitsASmallScreen_data()
{
    QTest::addColumn<WindowOriginKind>("kind");
    QTest::addColumn<bool>("remembered");
    QTest::newRow("result window, centred") << WindowOriginKind::result << false;
    QTest::newRow("result window, remembered at the bottom") << WindowOriginKind::result << true;
    QTest::newRow("Translation Window, centred") << WindowOriginKind::manual << false;
    QTest::newRow("Translation Window, remembered at the bottom") << WindowOriginKind::manual << true;
}

void FloatingWindowsX11Test::extraLargeFitsASmallScreen()
{
    QFETCH(WindowOriginKind, kind);
    QFETCH(bool, remembered);
    const QRect screen(0, 0, 1024, 768);
    QVERIFY(setScreenSize(screen.size()));
    QTRY_VERIFY_WITH_TIMEOUT(screensAre({screen}), kWaitMs);
    FloatingWindows w;
    w.settings.setResultWindowSize(TranslationWindowSize::extraLarge);
    w.settings.setManualWindowSize(TranslationWindowSize::extraLarge);
    if (remembered) {
        // The bottom-left corner of the screen, as an earlier run left it.
        const QString prefix = kind == WindowOriginKind::result ? QStringLiteral("vx.resultWindow.")
                                                                : QStringLiteral("vx.manualWindow.");
        w.stores.defaults->setString(prefix + QStringLiteral("originX"), QStringLiteral("0"));
        w.stores.defaults->setString(prefix + QStringLiteral("originY"), QStringLiteral("0"));
    }
    VelarixKeyablePanel *panel = w.open(kind, lines(120));
    QVERIFY(panel);

    // Wholly on the screen, as the server has it: the title, pin and Close at the top, the
    // buttons at the bottom.
    QTRY_VERIFY2_WITH_TIMEOUT(screen.contains(serverGeometry(panel)),
                              qPrintable(QStringLiteral("window at %1, %2, %3 × %4")
                                             .arg(serverGeometry(panel).x())
                                             .arg(serverGeometry(panel).y())
                                             .arg(serverGeometry(panel).width())
                                             .arg(serverGeometry(panel).height())),
                              kWaitMs);
    QVERIFY(screen.contains(panel->panelFrame()));
    if (kind == WindowOriginKind::result) {
        ResultWindowPresenter &p = w.result;
        for (const QWidget *control : {static_cast<QWidget *>(p.view()->closeButton()),
                                       static_cast<QWidget *>(p.view()->copyButton())})
            QVERIFY(within(control, screen));
        // The texts scroll in what room is left; each area keeps its minimum.
        QVERIFY(p.view()->translationArea()->verticalScrollBar()->maximum() > 0);
        QVERIFY(p.view()->originalArea()->height() >= ResultWindowMetrics::kMinAreaHeight);
        QCOMPARE(panel->panelFrame().width(), 800);
    } else {
        ManualWindowPresenter &p = w.manual;
        for (const QWidget *control : {static_cast<QWidget *>(p.view()->pinButton()),
                                       static_cast<QWidget *>(p.view()->closeButton()),
                                       static_cast<QWidget *>(p.view()->copyButton()),
                                       static_cast<QWidget *>(p.view()->translateButton())})
            QVERIFY(within(control, screen));
        QVERIFY(p.view()->sourceEditor()->verticalScrollBar()->maximum() > 0);
        QCOMPARE(panel->panelFrame().width(), 940);
    }
}

void FloatingWindowsX11Test::windowsMoveBackWhenTheScreensChange_data()
{
    QTest::addColumn<bool>("monitorRemoved");
    QTest::newRow("the screen shrinks to 1024 x 768") << false;
    QTest::newRow("the right-hand monitor goes") << true;
}

void FloatingWindowsX11Test::windowsMoveBackWhenTheScreensChange()
{
    QFETCH(bool, monitorRemoved);
    QRect remaining(0, 0, 1024, 768);
    if (monitorRemoved) {
        QVERIFY(xrandr({QStringLiteral("--setmonitor"), QStringLiteral("left"), QStringLiteral("960/254x1080/286+0+0"),
                        QStringLiteral("screen")}));
        QVERIFY(xrandr({QStringLiteral("--setmonitor"), QStringLiteral("right"),
                        QStringLiteral("960/254x1080/286+960+0"), QStringLiteral("none")}));
        QTRY_VERIFY_WITH_TIMEOUT(screensAre({QRect(0, 0, 960, 1080), QRect(960, 0, 960, 1080)}), kWaitMs);
        remaining = QRect(0, 0, 960, 1080);
    }
    // Both windows open near the bottom-right corner of 1920 × 1080.
    FloatingWindows w;
    const QList<WindowOriginKind> kinds{WindowOriginKind::result, WindowOriginKind::manual};
    QList<VelarixKeyablePanel *> panels;
    for (const WindowOriginKind kind : kinds) {
        VelarixKeyablePanel *panel = w.open(kind);
        QVERIFY(panel);
        const QSize size = panel->panelFrame().size();
        const QPoint corner(1920 - size.width() - 40, 1080 - size.height() - 30);
        panel->setPanelFrameOrigin(corner);
        QTRY_COMPARE_WITH_TIMEOUT(serverGeometry(panel).topLeft(), corner, kWaitMs);
        panels << panel;
    }

    if (monitorRemoved)
        QVERIFY(xrandr({QStringLiteral("--delmonitor"), QStringLiteral("right")}));
    else
        QVERIFY(setScreenSize(remaining.size()));
    QTRY_VERIFY_WITH_TIMEOUT(screensAre({remaining}), kWaitMs);

    for (qsizetype i = 0; i < kinds.size(); ++i) {
        VelarixKeyablePanel *panel = panels.at(i);
        // Wholly on what is left of the screens, as the server has it.
        QTRY_VERIFY_WITH_TIMEOUT(remaining.contains(serverGeometry(panel)), kWaitMs);
        const QRect frame = panel->panelFrame();
        QVERIFY(remaining.contains(frame));
        // Remembered where it is now: the bottom-left corner, y counted up from the bottom
        // of the (remaining) primary screen.
        const QString prefix = kinds.at(i) == WindowOriginKind::result ? QStringLiteral("vx.resultWindow.")
                                                                       : QStringLiteral("vx.manualWindow.");
        const auto stored = [&](const char *key) {
            return w.stores.defaults->value(prefix + QLatin1String(key)).toString().toDouble();
        };
        QTRY_COMPARE_WITH_TIMEOUT(stored("originX"), double(frame.x()), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(stored("originY"), double(remaining.height() - (frame.y() + frame.height())),
                                  kWaitMs);
    }
}

void FloatingWindowsX11Test::settingsWindowOpensCentredOnThePointersScreen()
{
    // Two monitors, no window manager, the pointer on the right-hand monitor.
    QVERIFY(xrandr({QStringLiteral("--setmonitor"), QStringLiteral("left"), QStringLiteral("960/254x1080/286+0+0"),
                    QStringLiteral("screen")}));
    QVERIFY(xrandr({QStringLiteral("--setmonitor"), QStringLiteral("right"), QStringLiteral("960/254x1080/286+960+0"),
                    QStringLiteral("none")}));
    QTRY_VERIFY_WITH_TIMEOUT(screensAre({QRect(0, 0, 960, 1080), QRect(960, 0, 960, 1080)}), kWaitMs);
    QVERIFY(xdotool({QStringLiteral("mousemove"), QStringLiteral("1500"), QStringLiteral("300")}));
    QTRY_COMPARE_WITH_TIMEOUT(QCursor::pos(), QPoint(1500, 300), kWaitMs);

    ViewsFixture f;
    SettingsView view({*f.settings, *f.model, *f.permission, f.optionClick, f.controller, f.timers});
    f.controller.setWindowFactory([&view]() -> QWidget * { return &view; });
    QCoro::Task<void> opening = f.controller.openSettings(SettingsSectionRequest::none);
    f.timers.advanceBy(std::chrono::milliseconds(400));
    QVERIFY(QTest::qWaitForWindowExposed(&view, kStateWaitMs));
    const QRect area(960, 0, 960, 1080);
    QTRY_COMPARE_WITH_TIMEOUT(serverGeometry(&view).size(), view.size(), kWaitMs);
    const QRect placed = serverGeometry(&view);
    QVERIFY2(std::abs(placed.center().x() - area.center().x()) <= 1
                 && std::abs(placed.center().y() - area.center().y()) <= 1,
             qPrintable(QStringLiteral("opened at %1, %2").arg(placed.x()).arg(placed.y())));
    view.hide();
    f.timers.advanceBy(std::chrono::minutes(1));
}

void FloatingWindowsX11Test::clickStartsNoMoveWithoutWindowManager_data()
{
    addBothKinds();
}

void FloatingWindowsX11Test::clickStartsNoMoveWithoutWindowManager()
{
    QFETCH(WindowOriginKind, kind);
    FloatingWindows w;
    VelarixKeyablePanel *panel = w.open(kind);
    QVERIFY(panel);
    const QPoint start = panel->panelFrame().topLeft();
    QTRY_COMPARE_WITH_TIMEOUT(serverGeometry(panel).topLeft(), start, kWaitMs);

    // A press and release at one instant, then the pointer moves on with no button held.
    const QPoint press = backgroundPoint(panel);
    QVERIFY(xdotool({QStringLiteral("mousemove"), number(press.x()), number(press.y()), QStringLiteral("click"),
                     QStringLiteral("1")}));
    const QPoint away = press + QPoint(90, 60);
    MotionSeen motion(panel->windowHandle(), away);
    QVERIFY(xdotool({QStringLiteral("mousemove"), number(away.x()), number(away.y())}));
    QTRY_VERIFY_WITH_TIMEOUT(motion.seen(), kWaitMs);
    QCOMPARE(panel->panelFrame().topLeft(), start);
    QCOMPARE(serverGeometry(panel).topLeft(), start);

    // A press followed by motion with the button held moves the window with the pointer, and
    // the release ends it.
    HeldButton button;
    QVERIFY(button.press({QStringLiteral("mousemove"), number(press.x()), number(press.y()),
                          QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"),
                          number(press.x() + 40), number(press.y() + 25)}));
    QTRY_COMPARE_WITH_TIMEOUT(serverGeometry(panel).topLeft(), start + QPoint(40, 25), kWaitMs);
    QVERIFY(button.release());
    const QPoint after = press + QPoint(40, 25) + QPoint(70, 50);
    MotionSeen released(panel->windowHandle(), after);
    QVERIFY(xdotool({QStringLiteral("mousemove"), number(after.x()), number(after.y())}));
    QTRY_VERIFY_WITH_TIMEOUT(released.seen(), kWaitMs);
    QCOMPARE(serverGeometry(panel).topLeft(), start + QPoint(40, 25));
}

void FloatingWindowsX11Test::slipStartsNoMoveWithoutWindowManager_data()
{
    QTest::addColumn<WindowOriginKind>("kind");
    QTest::addColumn<QPoint>("slip");
    QTest::addColumn<bool>("moves");
    const int distance = QGuiApplication::styleHints()->startDragDistance();
    for (const auto &[kind, title] : {std::pair{WindowOriginKind::result, "result window"},
                                      std::pair{WindowOriginKind::manual, "Translation Window"}}) {
        QTest::addRow("%s, 1 px", title) << kind << QPoint(1, 0) << false;
        QTest::addRow("%s, 1 px up and left", title) << kind << QPoint(-1, -1) << false;
        QTest::addRow("%s, just short of the drag distance", title) << kind << QPoint(distance - 2, 1) << false;
        QTest::addRow("%s, the drag distance", title) << kind << QPoint(0, distance) << true;
    }
}

// With the button held, the pointer slips a little and comes to rest (a tap on a touchpad):
// the window moves only once the pointer went the platform's drag distance.
void FloatingWindowsX11Test::slipStartsNoMoveWithoutWindowManager()
{
    QFETCH(WindowOriginKind, kind);
    QFETCH(QPoint, slip);
    QFETCH(bool, moves);
    FloatingWindows w;
    VelarixKeyablePanel *panel = w.open(kind);
    QVERIFY(panel);
    const QPoint start = panel->panelFrame().topLeft();
    QTRY_COMPARE_WITH_TIMEOUT(serverGeometry(panel).topLeft(), start, kWaitMs);
    const QPoint press = backgroundPoint(panel);
    const QPoint slipped = press + slip;
    MotionSeen motion(panel->windowHandle(), slipped);
    HeldButton button;
    QVERIFY(button.press({QStringLiteral("mousemove"), number(press.x()), number(press.y()),
                          QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"),
                          number(slipped.x()), number(slipped.y())}));
    QTRY_VERIFY_WITH_TIMEOUT(motion.seen(), kWaitMs);
    // Released, and the pointer moves on: the window has taken every event by the time it sees
    // that motion.
    const QPoint away = slipped + QPoint(70, 45);
    MotionSeen released(panel->windowHandle(), away);
    QVERIFY(button.release({QStringLiteral("mousemove"), number(away.x()), number(away.y())}));
    QTRY_VERIFY_WITH_TIMEOUT(released.seen(), kWaitMs);
    const QPoint expected = moves ? start + slip : start;
    QCOMPARE(panel->panelFrame().topLeft(), expected);
    QTRY_COMPARE_WITH_TIMEOUT(serverGeometry(panel).topLeft(), expected, kWaitMs);
}

void FloatingWindowsX11Test::clickAsksNoMoveOfTheWindowManager_data()
{
    addBothKinds();
}

void FloatingWindowsX11Test::clickAsksNoMoveOfTheWindowManager()
{
    QFETCH(WindowOriginKind, kind);
    if (!m_manager) {
        m_manager = std::make_unique<MovingWindowManager>();
        QVERIFY(m_manager->start());
    }
    m_manager->forgetRequests();
    FloatingWindows w;
    VelarixKeyablePanel *panel = w.open(kind);
    QVERIFY(panel);
    const QPoint press = backgroundPoint(panel);
    const auto drag = [&](QPoint to) {
        return xdotool({QStringLiteral("mousemove"), number(press.x()), number(press.y()), QStringLiteral("mousedown"),
                        QStringLiteral("1"), QStringLiteral("mousemove"), number(to.x()), number(to.y()),
                        QStringLiteral("mouseup"), QStringLiteral("1")});
    };
    // A drag asks the window manager to move the window. (The window came on screen after the
    // manager announced itself, so the application has seen it.)
    QVERIFY(drag(press + QPoint(20, 10)));
    QTRY_VERIFY_WITH_TIMEOUT(!m_manager->moveRequests().isEmpty(), kWaitMs);
    QCOMPARE(m_manager->moveRequests().constLast().window, xcb_window_t(panel->winId()));
    m_manager->forgetRequests();

    // A press and release at one instant asks for no move; a drag after it is the only one
    // the manager hears of (it comes after anything the click would have asked).
    QVERIFY(xdotool({QStringLiteral("mousemove"), number(press.x()), number(press.y()), QStringLiteral("click"),
                     QStringLiteral("1")}));
    const QPoint to = press + QPoint(35, 15);
    QVERIFY(drag(to));
    QTRY_VERIFY_WITH_TIMEOUT(!m_manager->moveRequests().isEmpty(), kWaitMs);
    const QList<MovingWindowManager::MoveRequest> requests = m_manager->moveRequests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.constFirst().pointer, to);
}

int main(int argc, char *argv[])
{
    X11TestSession session;
    if (!session.isRunning()) {
        fprintf(stderr, "cannot start the X11 test session: %s\n", qPrintable(session.error()));
        return 1;
    }
    // A screen as large as the largest the tests shrink from (RANDR cannot grow past it).
    const QByteArray display = session.startDisplay({"-screen", "0", "1920x1080x24"});
    if (display.isEmpty()) {
        fprintf(stderr, "cannot start the 1920x1080 X server\n");
        return 1;
    }
    qputenv("DISPLAY", display);
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("VELARIX_PLATFORM");
    QApplication app(argc, argv);
    FloatingWindowsX11Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_floating_windows_x11.moc"
