#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>

namespace velarix {

class KeyValueStore;

// Which window a remembered position belongs to.
enum class WindowOriginKind { manual, result };

// The screens a window may be placed on: each screen's work area (without panels and docks),
// the one to fall back on, and the geometry of the primary screen, whose bottom edge is the
// baseline of the stored positions.
struct WindowScreens final {
    QList<QRect> workAreas;
    int mainIndex = 0;       // into workAreas; -1 when there is no main screen
    QRect primaryGeometry;

    // The screens of the running application (QGuiApplication::screens()).
    static WindowScreens current();
};

// The work area that keeps a window (its frame in global coordinates): the first screen's
// that the window touches, else the main screen's; none without screens, or when the window
// is off every screen and there is no main screen.
std::optional<QRect> windowWorkArea(const QRect &window, const WindowScreens &screens);
std::optional<QRect> windowWorkArea(const QRect &window);
// The work area of the screen under the pointer, else of the primary screen: where a window
// without a remembered position opens. None without screens.
std::optional<QRect> pointerWorkArea();
// `size` made to fit into `area` (unchanged without one).
QSize fittedWindowSize(QSize size, const std::optional<QRect> &area);

// A top-left position for a window of `size` that keeps it on a screen: on the first screen
// whose work area it touches, else on the main screen, it is pulled inside edge by edge. A
// window larger than the work area keeps its top and left edges inside, so its title and
// buttons stay within reach. Without screens the position comes back unchanged.
QPoint clampWindowOrigin(QPoint topLeft, QSize size, const WindowScreens &screens);
QPoint clampWindowOrigin(QPoint topLeft, QSize size);

// The remembered top-left position of a window of `size`, clamped to the screens; none when
// either stored coordinate is missing, not a finite number, or farther than any screen
// reaches (a million pixels from the origin).
//
// Stored under "vx.resultWindow.originX"/"originY" and "vx.manualWindow.originX"/"originY"
// as the window's bottom-left corner, y counted upwards from the primary screen's bottom
// edge, so a position written by any version of Velarix means the same place.
std::optional<QPoint> loadWindowOrigin(WindowOriginKind kind, QSize size, KeyValueStore &store,
                                       const WindowScreens &screens);
std::optional<QPoint> loadWindowOrigin(WindowOriginKind kind, QSize size);
// Remembers where the window (its frame in global coordinates) is: both coordinates in one
// write of the store.
void saveWindowOrigin(WindowOriginKind kind, const QRect &frame, KeyValueStore &store, const WindowScreens &screens);
void saveWindowOrigin(WindowOriginKind kind, const QRect &frame);
// Forgets both windows' positions (one write).
void forgetWindowOrigins(KeyValueStore &store);
void forgetWindowOrigins();

// Remembers a window's position once it has come to rest. A drag moves a window dozens of
// times a second; each move only restarts a short quiet time, and the position is stored
// (one write) when it runs out, or at once by flush(): when the window closes, when the
// application quits (flushed on QCoreApplication::aboutToQuit) or when the recorder goes.
class WindowOriginRecorder final : public QObject {
    Q_OBJECT
public:
    // Moves closer together than this belong to one drag.
    static constexpr std::chrono::milliseconds kQuietTime{400};

    // `frame` is the window's frame in global coordinates, none once the window is gone.
    WindowOriginRecorder(WindowOriginKind kind, std::function<std::optional<QRect>()> frame, QObject *parent = nullptr,
                         std::chrono::milliseconds quietTime = kQuietTime);
    ~WindowOriginRecorder() override;

    // The window moved: its position is stored after the quiet time.
    void windowMoved();
    // Stores a position still waiting for its quiet time, now.
    void flush();
    // Forgets a waiting position (the caller stores the position itself).
    void discard();
    bool isPending() const { return m_pending; }

private:
    WindowOriginKind m_kind;
    std::function<std::optional<QRect>()> m_frame;
    QTimer m_quiet;
    bool m_pending = false;
};

} // namespace velarix
