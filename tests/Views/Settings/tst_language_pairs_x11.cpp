// The pair list on a private X server with the real hot-key grabber: a pair whose chord
// another X client grabbed first says so in its row, and stops saying so once it has a chord
// of its own.
#include "X11TestSession.h"

#include "Models/AppSettings.h"
#include "Shell/HotKeyManager.h"
#include "Views/Settings/LanguagePairRow.h"
#include "Views/Settings/LanguagePairsModel.h"
#include "Views/Settings/LanguagePairsSection.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11HotKeyGrabber.h"
#include "platform/x11/X11KeyTable.h"
#include "support/TestStores.h"
#include "PairFixtures.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <X11/Xlib.h>

using namespace velarix;
using namespace velarix::test;

namespace {

constexpr quint32 kG = 5, kH = 4, kJ = 38;
const KeyChord kCtrlAltG{kG, KeyChord::control | KeyChord::option};
const KeyChord kCtrlAltH{kH, KeyChord::control | KeyChord::option};
const KeyChord kCtrlAltJ{kJ, KeyChord::control | KeyChord::option};
const QString kTaken =
    QStringLiteral("Another program already uses this shortcut, so it does not work here. Choose other keys with Bind Keys.");

// Another X client of the display, holding Ctrl+Alt+G on the root window as a desktop's own
// shortcut does, with and without Num Lock.
class ShortcutHolder final {
public:
    ShortcutHolder() : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display)
            return;
        X11KeyMap keys;
        keys.reload(m_display);
        m_keycode = keys.keycodeForMacKey(kG).value_or(0);
        for (unsigned locks : kLocks)
            XGrabKey(m_display, int(m_keycode), ControlMask | Mod1Mask | locks, DefaultRootWindow(m_display), False,
                     GrabModeAsync, GrabModeAsync);
        XSync(m_display, False);
    }
    void release()
    {
        for (unsigned locks : kLocks)
            XUngrabKey(m_display, int(m_keycode), ControlMask | Mod1Mask | locks, DefaultRootWindow(m_display));
        XSync(m_display, False);
    }
    ~ShortcutHolder()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    ShortcutHolder(const ShortcutHolder &) = delete;
    ShortcutHolder &operator=(const ShortcutHolder &) = delete;

    bool holds() const { return m_display && m_keycode != 0; }

private:
    static constexpr unsigned kLocks[] = {0, Mod2Mask};
    Display *m_display;
    unsigned m_keycode = 0;
};

} // namespace

class LanguagePairsX11Test final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowSaysWhenAnotherProgramHoldsItsChord();
};

void LanguagePairsX11Test::rowSaysWhenAnotherProgramHoldsItsChord()
{
    const std::shared_ptr<X11Connection> connection = X11Connection::open();
    QVERIFY(connection);
    ShortcutHolder holder;
    QVERIFY(holder.holds());

    TestStores stores;
    AppSettings settings(*stores.defaults, *stores.secrets);
    const LanguagePair first = makePair(QStringLiteral("English (US)"), QStringLiteral("German"), kCtrlAltG);
    const LanguagePair second = makePair(QStringLiteral("German"), QStringLiteral("French"), kCtrlAltH);
    settings.setPairs({first, second});
    X11HotKeyGrabber grabber(connection);
    HotKeyManager hotKeys(grabber);
    // As the settings window does: every change of the pairs registers the hot keys again.
    const auto reload = [&] { hotKeys.registerHotKeys(settings.pairs(), std::nullopt); };
    QObject::connect(&settings, &AppSettings::pairsChanged, &hotKeys, reload);
    reload();

    LanguagePairsModel model(settings);
    LanguagePairsSection section(model, &hotKeys);
    section.show();
    QVERIFY(QTest::qWaitForWindowExposed(&section));
    QCOMPARE(section.rows().size(), 2);
    QLabel *firstProblem = section.rows().at(0)->hotKeyProblemLabel();
    QLabel *secondProblem = section.rows().at(1)->hotKeyProblemLabel();
    QCOMPARE(firstProblem->text(), kTaken);
    QVERIFY(firstProblem->isVisible());
    QVERIFY(!secondProblem->isVisible());
    QCOMPARE(hotKeys.registeredIds(), QList<quint32>{2});

    // A free chord saved from the binding sheet works, and the row says nothing more.
    model.saveHotKey(first.id, kCtrlAltJ);
    QCOMPARE(hotKeys.registeredIds(), (QList<quint32>{1, 2}));
    QVERIFY(!firstProblem->isVisible());

    // Bound to the held chord again: said again.
    model.saveHotKey(first.id, kCtrlAltG);
    QVERIFY(firstProblem->isVisible());
    QCOMPARE(hotKeys.registeredIds(), QList<quint32>{2});

    // Once the other program lets go, the next registration takes the chord.
    holder.release();
    model.setEnabled(second.id, false);
    QCOMPARE(hotKeys.registeredIds(), QList<quint32>{1});
    QVERIFY(!firstProblem->isVisible());
}

int main(int argc, char *argv[])
{
    X11TestSession session;
    if (!session.isRunning()) {
        fprintf(stderr, "cannot start the X11 test session: %s\n", qPrintable(session.error()));
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    LanguagePairsX11Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_language_pairs_x11.moc"
