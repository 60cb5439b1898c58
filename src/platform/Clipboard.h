#pragma once

#include "platform/PendingOperation.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace velarix {

// Every format of the clipboard content at one moment, in the order the owner offered them.
struct ClipboardSnapshot final {
    struct Format {
        QString mimeType;
        QByteArray data;
        bool operator==(const Format &) const = default;
    };
    QList<Format> formats;

    bool isEmpty() const { return formats.isEmpty(); }
    bool operator==(const ClipboardSnapshot &) const = default;
};

// The general clipboard.
class Clipboard : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual ClipboardSnapshot snapshot() const = 0;
    // Puts every saved format back; an empty snapshot leaves the clipboard cleared.
    virtual void restore(const ClipboardSnapshot &snapshot) = 0;
    virtual void clear() = 0;
    // The plain text, none when the content has no text form.
    virtual std::optional<QString> text() const = 0;
    // Offers the text for one paste. The text is marked as transient so that clipboard
    // managers do not record it. The operation succeeds when another application has taken
    // the text, and fails when our content was replaced before that or `timeoutMs` passed.
    virtual std::unique_ptr<PendingOperation> setTextForPaste(const QString &text, int timeoutMs) = 0;
    // True while the clipboard holds content this process put there.
    virtual bool ownsContent() const = 0;

Q_SIGNALS:
    void changed();
};

} // namespace velarix
