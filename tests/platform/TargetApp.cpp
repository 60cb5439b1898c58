/*
 * Drives the target application as a child process, over a line protocol. Commands go to its
 * stdin. Each stdout line is trimmed and appended to m_lines, and waitFor consumes lines from
 * m_next, so each reply matches once. command waits for "done" and the command's first word, sync
 * counts "done sync" lines, and lastText decodes the latest hex "text" line. keysReach asks the X
 * server, on a connection of its own, where the focus and the pointer are.
 */
#include "TargetApp.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QTest>

#include <algorithm>
#include <cstdlib>

#include <xcb/xcb.h>

namespace velarix::test {

TargetApp::~TargetApp()
{
    stop();
    // m_x is opened only by keysReach, on first use.
    if (m_x)
        xcb_disconnect(m_x);
}

bool TargetApp::start(const QString &resourceName, bool accessible, const QString &className)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("RESOURCE_NAME"), resourceName);
    // Removing the variable keeps an inherited value from reaching the child.
    if (className.isEmpty())
        environment.remove(QStringLiteral("VELARIX_TARGET_CLASS"));
    else
        environment.insert(QStringLiteral("VELARIX_TARGET_CLASS"), className);
    if (accessible)
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    else
        environment.remove(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"));
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The slot runs only while the event loop turns, inside the waits of waitFor and sync, and a
    // partial line waits until it is complete.
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] {
        while (m_process.canReadLine())
            m_lines.append(m_process.readLine().trimmed());
    });
    m_process.start(QStringLiteral(VELARIX_TARGET_APP), {});
    // Succeeds only when the process started and then printed a "ready" line.
    return m_process.waitForStarted(kWaitMs) && waitFor("ready");
}

void TargetApp::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Asks the target to quit, then kills it if it has not ended within 2 s.
    send("quit");
    if (!m_process.waitForFinished(2000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

void TargetApp::send(const QByteArray &command) { m_process.write(command + '\n'); }

bool TargetApp::command(const QByteArray &line)
{
    send(line);
    const qsizetype space = line.indexOf(' ');
    // Example: command("type abc") waits for a line starting with "done type".
    return waitFor("done " + (space < 0 ? line : line.left(space)));
}

bool TargetApp::waitFor(const QByteArray &prefix, QByteArray *line, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Lines that do not match are consumed too, so later waitFor calls never see them; count
        // and lastText scan every line.
        while (m_next < m_lines.size()) {
            const QByteArray candidate = m_lines.at(m_next++);
            if (candidate.startsWith(prefix)) {
                if (line)
                    *line = candidate;
                return true;
            }
        }
        // Checked after draining, so a line that has already arrived still matches when time is
        // up.
        if (clock.elapsed() > timeoutMs)
            return false;
        QTest::qWait(5);
    }
}

int TargetApp::count(const QByteArray &prefix) const
{
    int n = 0;
    for (const QByteArray &line : m_lines)
        n += line.startsWith(prefix) ? 1 : 0;
    return n;
}

QString TargetApp::lastText() const
{
    for (qsizetype i = m_lines.size() - 1; i >= 0; --i) {
        if (m_lines.at(i).startsWith("text "))
            return QString::fromUtf8(QByteArray::fromHex(m_lines.at(i).mid(5)));
    }
    return {};
}

bool TargetApp::sync(int timeoutMs)
{
    // Counted before sending, so an earlier reply does not count. If the process ends, the wait
    // stops early and the result is false.
    const int before = count("done sync");
    send("sync");
    return QTest::qWaitFor([&] { return count("done sync") > before || m_process.state() == QProcess::NotRunning; },
                           timeoutMs)
        && count("done sync") > before;
}

QString TargetApp::settledText()
{
    if (!sync())
        qWarning("the target did not answer");
    return lastText();
}

QList<QByteArray> TargetApp::clipboardDump()
{
    send("clipboard-dump");
    QList<QByteArray> formats;
    QByteArray line;
    // Each "clipboard <format>" line adds a format until "clipboard-end"; a timeout ends the list
    // with what came so far.
    while (waitFor("clipboard", &line) && line != "clipboard-end")
        formats.append(line.mid(int(qstrlen("clipboard "))));
    return formats;
}

bool TargetApp::keysReach(quint32 window, QByteArray *where)
{
    if (!m_x)
        m_x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_x))
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_x)).data->root;
    const xcb_get_input_focus_cookie_t focusCookie = xcb_get_input_focus(m_x);
    const xcb_query_pointer_cookie_t pointerCookie = xcb_query_pointer(m_x, root);
    xcb_get_input_focus_reply_t *focus = xcb_get_input_focus_reply(m_x, focusCookie, nullptr);
    xcb_query_pointer_reply_t *pointer = xcb_query_pointer_reply(m_x, pointerCookie, nullptr);
    const xcb_window_t focused = focus ? focus->focus : XCB_NONE;
    // The child of the root that holds the pointer, or None.
    const xcb_window_t underPointer = pointer ? pointer->child : XCB_NONE;
    std::free(focus);
    std::free(pointer);
    *where = "focus " + QByteArray::number(focused) + ", pointer over " + QByteArray::number(underPointer);
    // With the focus on the root (or following the pointer), keys go to the window under the
    // pointer.
    if (focused == root || focused == XCB_INPUT_FOCUS_POINTER_ROOT)
        return underPointer == window;
    return focused == window;
}

bool TargetApp::waitForKeyboard(const QString &selection, int timeoutMs, const QByteArray &widget)
{
    QElapsedTimer clock;
    clock.start();
    const QByteArray selected = selection.toUtf8().toHex();
    QByteArray line;
    QByteArray where;
    const bool ready = QTest::qWaitFor(
        [&] {
            send("state");
            // The wait uses what is left of the overall timeout, never below zero; the state line
            // carries the window, the widget and the selection in hex as its second to fourth
            // words.
            if (!waitFor("state", &line, int(std::max<qint64>(0, timeoutMs - clock.elapsed()))))
                return false;
            const QList<QByteArray> words = line.split(' ');
            return words.value(2) == widget && (selection.isEmpty() || words.value(3) == selected)
                && keysReach(quint32(words.value(1).toULongLong()), &where);
        },
        timeoutMs);
    if (!ready)
        qWarning("the target is not ready for keys: it reports \"%s\"; X server: %s", line.constData(),
                 where.constData());
    return ready;
}

bool xdotool(const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    // True only for a normal exit with code 0 within the timeout; a program that fails to start
    // also gives false.
    return process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

} // namespace velarix::test
