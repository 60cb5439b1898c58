#pragma once

#include "platform/Clipboard.h"

#include <QObject>
#include <memory>

namespace velarix {

// Reads the content another application holds on the clipboard without ever blocking the
// caller: the owner's answer arrives later, through the read's `finished` signal.
class ClipboardReader : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Every format of the content.
    virtual std::unique_ptr<ClipboardRead> readAll() = 0;
    // The plain text alone.
    virtual std::unique_ptr<ClipboardRead> readText() = 0;
};

} // namespace velarix
