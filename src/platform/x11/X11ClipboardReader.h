#pragma once

#include "platform/Clipboard.h"

#include <QHash>
#include <QPointer>
#include <chrono>
#include <memory>

namespace velarix {

// Reads the CLIPBOARD selection on an X connection and a thread of its own. Each read asks
// the owner for its conversions without waiting for them (all formats of a whole read at
// once, each into a property of its own, large ones in INCR chunks), gives up on an owner
// that stays silent, and hands what it got back to the thread that asked. The GUI thread
// therefore never waits for another application, however slowly it answers.
class X11ClipboardReader final : public QObject {
    Q_OBJECT
public:
    struct Limits {
        // How long the owner may stay silent while a read waits for its answer.
        std::chrono::milliseconds answerTimeout { 1000 };
        // How long a whole read may take, large transfers included.
        std::chrono::milliseconds readTimeout { 5000 };
        // The most bytes one read keeps; a format that would pass it is left out.
        qint64 maxBytes = qint64(256) * 1024 * 1024;
    };

    // The selection read: the clipboard, or the primary selection (the text selected last,
    // which is all that some programs offer).
    enum class Selection { clipboard, primary };

    // Connects to `displayName` (empty: $DISPLAY) on the reader's thread; the constructor
    // does not wait for the connection.
    explicit X11ClipboardReader(const QByteArray &displayName = {}, QObject *parent = nullptr);
    X11ClipboardReader(const QByteArray &displayName, Limits limits, QObject *parent = nullptr);
    X11ClipboardReader(const QByteArray &displayName, Limits limits, Selection selection, QObject *parent = nullptr);
    ~X11ClipboardReader() override;

    // Every format of the content.
    std::unique_ptr<ClipboardRead> readAll();
    // The plain text alone.
    std::unique_ptr<ClipboardRead> readText();

private:
    class Worker;

    std::unique_ptr<ClipboardRead> startRead(bool whole);
    void deliver(quint64 id, const ClipboardReadResult &result);

    std::unique_ptr<Worker> m_worker;
    QHash<quint64, QPointer<ClipboardRead>> m_reads;
    quint64 m_lastId = 0;
};

} // namespace velarix
