#include "Views/WindowOrigins.h"

#include "platform/KeyValueStore.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <utility>

namespace velarix {

namespace {

struct OriginKeys {
    QString x;
    QString y;
};

OriginKeys keys(WindowOriginKind kind)
{
    if (kind == WindowOriginKind::result)
        return {QStringLiteral("vx.resultWindow.originX"), QStringLiteral("vx.resultWindow.originY")};
    return {QStringLiteral("vx.manualWindow.originX"), QStringLiteral("vx.manualWindow.originY")};
}

// No desktop reaches this far from its origin (X11 counts in 16 bits), and a coordinate
// this size still leaves room for any window's width and height in an int.
constexpr double kMaxStoredCoordinate = 1'000'000;

// A stored coordinate; none when it is missing, not a number, not finite ("nan", "inf") or
// beyond any screen, so that no arithmetic on it can overflow.
std::optional<int> coordinate(const KeyValueStore &store, const QString &key)
{
    const QVariant value = store.value(key);
    if (!value.isValid() || value.typeId() == QMetaType::Bool)
        return std::nullopt;
    bool ok = false;
    const double result = value.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(result) || std::abs(result) > kMaxStoredCoordinate)
        return std::nullopt;
    return int(std::lround(result));
}

// The stored y is the window's bottom edge counted upwards from the primary screen's bottom.
int baseline(const WindowScreens &screens)
{
    return screens.primaryGeometry.y() + screens.primaryGeometry.height();
}

} // namespace

WindowScreens WindowScreens::current()
{
    WindowScreens screens;
    const QList<QScreen *> all = QGuiApplication::screens();
    QScreen *primary = QGuiApplication::primaryScreen();
    screens.mainIndex = primary ? int(all.indexOf(primary)) : -1;
    for (QScreen *screen : all)
        screens.workAreas << screen->availableGeometry();
    if (primary)
        screens.primaryGeometry = primary->geometry();
    return screens;
}

std::optional<QRect> windowWorkArea(const QRect &window, const WindowScreens &screens)
{
    for (const QRect &candidate : screens.workAreas) {
        if (candidate.intersects(window))
            return candidate;
    }
    if (screens.mainIndex < 0 || screens.mainIndex >= screens.workAreas.size())
        return std::nullopt;
    return screens.workAreas.at(screens.mainIndex);
}

std::optional<QRect> windowWorkArea(const QRect &window)
{
    return windowWorkArea(window, WindowScreens::current());
}

std::optional<QRect> pointerWorkArea()
{
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    return screen->availableGeometry();
}

QSize fittedWindowSize(QSize size, const std::optional<QRect> &area)
{
    return area ? size.boundedTo(area->size()) : size;
}

QPoint clampWindowOrigin(QPoint topLeft, QSize size, const WindowScreens &screens)
{
    if (screens.workAreas.isEmpty())
        return topLeft;
    const std::optional<QRect> area = windowWorkArea(QRect(topLeft, size), screens);
    if (!area)
        return topLeft;
    // In 64 bits: a position far out plus the window's size stays exact.
    const qint64 areaRight = qint64(area->x()) + area->width();
    const qint64 areaBottom = qint64(area->y()) + area->height();
    qint64 x = topLeft.x();
    qint64 y = topLeft.y();
    // Far edges first, then near ones: a window larger than the area keeps its left and
    // top edges (title, close and pin buttons) inside.
    if (x + size.width() > areaRight)
        x = areaRight - size.width();
    if (x < area->x())
        x = area->x();
    if (y + size.height() > areaBottom)
        y = areaBottom - size.height();
    if (y < area->y())
        y = area->y();
    return {int(x), int(y)};
}

QPoint clampWindowOrigin(QPoint topLeft, QSize size)
{
    return clampWindowOrigin(topLeft, size, WindowScreens::current());
}

std::optional<QPoint> loadWindowOrigin(WindowOriginKind kind, QSize size, KeyValueStore &store,
                                       const WindowScreens &screens)
{
    const OriginKeys key = keys(kind);
    const auto x = coordinate(store, key.x);
    const auto y = coordinate(store, key.y);
    if (!x || !y)
        return std::nullopt;
    const QPoint topLeft(*x, baseline(screens) - *y - size.height());
    return clampWindowOrigin(topLeft, size, screens);
}

std::optional<QPoint> loadWindowOrigin(WindowOriginKind kind, QSize size)
{
    return loadWindowOrigin(kind, size, KeyValueStore::shared(), WindowScreens::current());
}

void saveWindowOrigin(WindowOriginKind kind, const QRect &frame, KeyValueStore &store, const WindowScreens &screens)
{
    // Both coordinates in one write: a half-written origin counts as none.
    const OriginKeys key = keys(kind);
    store.setValues({{key.x, QVariant(QString::number(frame.x()))},
                     {key.y, QVariant(QString::number(baseline(screens) - (frame.y() + frame.height())))}});
}

void saveWindowOrigin(WindowOriginKind kind, const QRect &frame)
{
    saveWindowOrigin(kind, frame, KeyValueStore::shared(), WindowScreens::current());
}

void forgetWindowOrigins(KeyValueStore &store)
{
    const OriginKeys manual = keys(WindowOriginKind::manual);
    const OriginKeys result = keys(WindowOriginKind::result);
    store.setValues({{manual.x, QVariant()}, {manual.y, QVariant()}, {result.x, QVariant()}, {result.y, QVariant()}});
}

void forgetWindowOrigins()
{
    forgetWindowOrigins(KeyValueStore::shared());
}

WindowOriginRecorder::WindowOriginRecorder(WindowOriginKind kind, std::function<std::optional<QRect>()> frame,
                                           QObject *parent, std::chrono::milliseconds quietTime)
    : QObject(parent),
      m_kind(kind),
      m_frame(std::move(frame))
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(quietTime);
    connect(&m_quiet, &QTimer::timeout, this, &WindowOriginRecorder::flush);
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &WindowOriginRecorder::flush);
}

WindowOriginRecorder::~WindowOriginRecorder()
{
    flush();
}

void WindowOriginRecorder::windowMoved()
{
    m_pending = true;
    m_quiet.start();
}

void WindowOriginRecorder::flush()
{
    m_quiet.stop();
    if (!std::exchange(m_pending, false))
        return;
    if (const std::optional<QRect> frame = m_frame ? m_frame() : std::nullopt)
        saveWindowOrigin(m_kind, *frame);
}

void WindowOriginRecorder::discard()
{
    m_quiet.stop();
    m_pending = false;
}

} // namespace velarix
