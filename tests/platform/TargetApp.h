#pragma once

#include "support/StateWait.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

struct xcb_connection_t;

namespace velarix::test {

// The small Qt window (target_app) that plays the application in front in the X11 tests:
// commands go to its standard input, reports come back on its output, one per line.
class TargetApp final {
public:
    static constexpr auto kWaitMs = velarix::test::kStateWaitMs;

    ~TargetApp();

    // `resourceName` and `className` are the window's WM_CLASS (the class: the program's own
    // when empty).
    bool start(const QString &resourceName = QStringLiteral("velarix-target"), bool accessible = false,
               const QString &className = {});
    void stop();

    void send(const QByteArray &command);
    // Sends a command and waits for its "done <command>" report.
    bool command(const QByteArray &line);
    // Waits until a line starting with `prefix` arrives after the lines already consumed;
    // consumes up to it.
    bool waitFor(const QByteArray &prefix, QByteArray *line = nullptr, int timeoutMs = kWaitMs);
    // How many lines so far start with `prefix`.
    int count(const QByteArray &prefix) const;
    // The last text the line edit reported.
    QString lastText() const;
    // Waits until the program has taken up every event the X server sent it before now (the
    // keys typed, a paste's answer, news of a new clipboard owner) and carried out the commands
    // sent before; consumes no line.
    bool sync(int timeoutMs = kWaitMs);
    // The line edit's text once the program has taken up what reached it before now: the
    // settled answer to "what did the keys and pastes so far leave there".
    QString settledText();
    // The formats on the clipboard as the target sees them: "<mime type> <hex data>" each.
    QList<QByteArray> clipboardDump();
    // Waits until a keystroke would reach the line edit (or the widget named `widget`): the X
    // server sends keys to the target's window (it has the input focus, or the focus is on the
    // root and the pointer over the window), and that widget is the window's focus widget with
    // `selection` selected (not checked when empty). "done focus" says only that the target
    // asked for the focus; a window manager gives it later.
    bool waitForKeyboard(const QString &selection = {}, int timeoutMs = kWaitMs, const QByteArray &widget = "edit");
    // The target's process.
    qint64 processId() const { return m_process.processId(); }

private:
    // Whether the X server sends keys typed now to `window`; `where` tells what it said.
    bool keysReach(quint32 window, QByteArray *where);

    QProcess m_process;
    xcb_connection_t *m_x = nullptr;
    QList<QByteArray> m_lines;
    qsizetype m_next = 0;
};

// Runs xdotool with the arguments; true when it ran and succeeded.
bool xdotool(const QStringList &arguments, int timeoutMs = TargetApp::kWaitMs);

} // namespace velarix::test
