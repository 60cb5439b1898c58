// The desktop's light or dark scheme as the real executable meets it: a stand-in for the
// desktop's settings portal on the session bus of a private X server answers Velarix's first
// read late (yet within Velarix's wait for it) and later switches between light and dark
// through its SettingChanged signal. What is judged is what the windows show on the screen:
// the onboarding, open from the start, and the tray panel, opened after a change.

#include "PrivateHome.h"
#include "X11TestSession.h"
#include "support/FakeAppearancePortal.h"
#include "support/FakeStatusNotifierHost.h"
#include "support/ProcessLog.h"
#include "support/StateWait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

using namespace velarix::test;
using namespace std::chrono_literals;

namespace {

constexpr auto kWaitMs = velarix::test::kStateWaitMs;
// The portal's first answer comes this late: well within the time Velarix waits for it before
// its first window, well beyond what opening that window takes.
constexpr auto kFirstAnswerDelay = 200ms;
constexpr uint kPortalDark = 1;
constexpr uint kPortalLight = 2;
// What shows through a window that has not painted yet: the root window's colour, a grey of
// lightness 128, which is neither scheme.
constexpr unsigned long kRootGrey = 0x808080;
// Windows smaller than this are not Velarix's windows (helper windows, the tray's own).
constexpr int kSmallestWindow = 100;

// HSL lightness (0 to 255) of a 24-bit pixel.
int lightnessOf(unsigned long pixel)
{
    const int red = int((pixel >> 16) & 0xff);
    const int green = int((pixel >> 8) & 0xff);
    const int blue = int(pixel & 0xff);
    return (std::max({red, green, blue}) + std::min({red, green, blue})) / 2;
}

enum class Shown { unpainted, light, dark };

const char *shownName(Shown shown)
{
    switch (shown) {
    case Shown::light: return "light";
    case Shown::dark: return "dark";
    case Shown::unpainted: break;
    }
    return "unpainted";
}

// Velarix's mapped top-level windows on the test's X server, read from the screen itself.
class ScreenReader final {
public:
    ScreenReader() : m_display(XOpenDisplay(nullptr)) {}
    ~ScreenReader()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    ScreenReader(const ScreenReader &) = delete;
    ScreenReader &operator=(const ScreenReader &) = delete;

    bool isOpen() const { return m_display != nullptr; }

    void paintRootGrey()
    {
        const Window root = DefaultRootWindow(m_display);
        XSetWindowBackground(m_display, root, kRootGrey);
        XClearWindow(m_display, root);
        XSync(m_display, False);
    }

    // The viewable top-level windows of the process, at least kSmallestWindow on each side.
    std::vector<Window> windowsOf(qint64 pid)
    {
        std::vector<Window> found;
        Window root = 0;
        Window parent = 0;
        Window *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
            return found;
        const Atom pidAtom = XInternAtom(m_display, "_NET_WM_PID", False);
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes attributes{};
            if (!XGetWindowAttributes(m_display, children[i], &attributes) || attributes.map_state != IsViewable
                || attributes.width < kSmallestWindow || attributes.height < kSmallestWindow)
                continue;
            Atom type = 0;
            int format = 0;
            unsigned long items = 0;
            unsigned long after = 0;
            unsigned char *data = nullptr;
            if (XGetWindowProperty(m_display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                                   &after, &data) == Success
                && data) {
                if (format == 32 && items == 1 && qint64(*reinterpret_cast<unsigned long *>(data)) == pid)
                    found.push_back(children[i]);
                XFree(data);
            }
        }
        if (children)
            XFree(children);
        return found;
    }

    // The window's typical lightness (the median of a grid of its pixels) as a scheme.
    Shown shown(Window window)
    {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(m_display, window, &attributes) || attributes.map_state != IsViewable)
            return Shown::unpainted;
        XImage *image = XGetImage(m_display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                                  AllPlanes, ZPixmap);
        if (!image)
            return Shown::unpainted;
        std::vector<int> lightness;
        for (int y = 2; y < attributes.height - 2; y += 4) {
            for (int x = 2; x < attributes.width - 2; x += 4) {
                // Without a compositor, what a translucent window leaves unpainted reads as black,
                // which neither scheme paints.
                const unsigned long pixel = XGetPixel(image, x, y) & 0xffffff;
                if (pixel != 0)
                    lightness.push_back(lightnessOf(pixel));
            }
        }
        XDestroyImage(image);
        if (lightness.empty())
            return Shown::unpainted;
        std::nth_element(lightness.begin(), lightness.begin() + qsizetype(lightness.size() / 2), lightness.end());
        const int median = lightness[lightness.size() / 2];
        if (median < 100)
            return Shown::dark;
        if (median > 160)
            return Shown::light;
        return Shown::unpainted;
    }

private:
    Display *m_display;
};

} // namespace

class ColorSchemeX11Test final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void windowsFollowTheDesktopScheme();
    void cleanupTestCase();

private:
    // Every window of Velarix on the screen shows the scheme (waited for).
    bool allShow(Shown wanted, size_t windows);

    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
    ScreenReader m_screen;
    std::unique_ptr<FakeAppearancePortal> m_portal;
    std::unique_ptr<FakeStatusNotifierHost> m_tray;
    QProcess m_velarix;
};

void ColorSchemeX11Test::initTestCase()
{
    QVERIFY(m_screen.isOpen());
    m_screen.paintRootGrey();
    // Empty folders: a first launch, which opens the onboarding.
    const std::optional<QProcessEnvironment> home = privateHomeEnvironment(m_home);
    QVERIFY(home);
    m_environment = *home;
    // The platform's own palette is light: a dark window can only come from the portal.
    for (const char *name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE",
                             "VELARIX_PLATFORM"})
        m_environment.remove(QString::fromLatin1(name));
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    m_environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));

    m_portal = std::make_unique<FakeAppearancePortal>(kPortalDark);
    m_portal->setAnswerDelay(kFirstAnswerDelay);
    QVERIFY(m_portal->start());
    m_tray = std::make_unique<FakeStatusNotifierHost>();
    QVERIFY(m_tray->start());
}

bool ColorSchemeX11Test::allShow(Shown wanted, size_t windows)
{
    std::vector<Shown> last;
    const bool shown = QTest::qWaitFor(
        [&] {
            last.clear();
            for (const Window window : m_screen.windowsOf(m_velarix.processId()))
                last.push_back(m_screen.shown(window));
            return last.size() == windows && std::all_of(last.begin(), last.end(), [&](Shown s) { return s == wanted; });
        },
        kWaitMs);
    if (!shown) {
        QByteArray seen;
        for (const Shown s : last)
            seen += QByteArray(" ") + shownName(s);
        qWarning("wanted %zu windows %s; seen:%s", windows, shownName(wanted), seen.constData());
    }
    return shown;
}

void ColorSchemeX11Test::windowsFollowTheDesktopScheme()
{
    m_velarix.setProcessEnvironment(m_environment);
    ProcessLog log(m_velarix);
    m_velarix.start(QStringLiteral(VELARIX_EXECUTABLE), {});
    QVERIFY(m_velarix.waitForStarted(kWaitMs));

    // The onboarding opens dark from its first paint: Velarix waited for the portal's answer.
    // Each look at the screen finds it unpainted or in one scheme.
    std::vector<Shown> seen;
    const bool opened = QTest::qWaitFor(
        [&] {
            const std::vector<Window> windows = m_screen.windowsOf(m_velarix.processId());
            if (windows.size() == 1) {
                const Shown now = m_screen.shown(windows.front());
                if (now != Shown::unpainted && (seen.empty() || seen.back() != now))
                    seen.push_back(now);
            }
            return (m_portal->answeredReads() > 0 && !seen.empty() && seen.back() == Shown::dark)
                   || m_velarix.state() != QProcess::Running;
        },
        kWaitMs);
    QVERIFY2(opened, "the onboarding did not open dark");
    QByteArray order;
    for (const Shown s : seen)
        order += QByteArray(" ") + shownName(s);
    QVERIFY2(seen.size() == 1, qPrintable(QStringLiteral("the onboarding showed:%1").arg(QString::fromLatin1(order))));

    // The desktop turns light: the open window follows, and one opened afterwards (the tray
    // panel) opens light.
    m_portal->setColorScheme(kPortalLight);
    QVERIFY(allShow(Shown::light, 1));
    QTRY_VERIFY_WITH_TIMEOUT(m_tray->itemCount() > 0, kWaitMs);
    QVERIFY(m_tray->activate(0, 20, 10));
    QVERIFY(allShow(Shown::light, 2));

    // And dark again, both of them.
    m_portal->setColorScheme(kPortalDark);
    QVERIFY(allShow(Shown::dark, 2));
    QCOMPARE(m_velarix.state(), QProcess::Running);
}

void ColorSchemeX11Test::cleanupTestCase()
{
    if (m_velarix.state() != QProcess::NotRunning) {
        m_velarix.terminate();
        if (!m_velarix.waitForFinished(5000))
            m_velarix.kill();
    }
}

int main(int argc, char *argv[])
{
    X11TestSession session;
    if (!session.isRunning()) {
        fprintf(stderr, "cannot start the X11 test session: %s\n", qPrintable(session.error()));
        return 1;
    }
    qunsetenv("VELARIX_PLATFORM");
    QCoreApplication app(argc, argv);
    ColorSchemeX11Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_color_scheme_x11.moc"
