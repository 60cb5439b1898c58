#pragma once

#include "platform/KeyValueStore.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>
#include <functional>

namespace velarix {

// The user-defaults store as an INI file that a person may edit by hand.
//
// Reads what a person writes (key=value: true/false a boolean, other text a string, a quoted
// JSON string a string, JSON text in braces or brackets data) and what Qt's own INI format
// writes ([General] and other sections, its escapes, @ByteArray(...)). Writes booleans as
// true/false, strings as JSON string literals, data that is JSON as that JSON text and other
// data as "@data:" plus base64. Every line it does not own stays as it is, byte for byte and
// with its line end (LF, CRLF, a CR before it): comments, lines it cannot read, sections; a
// key's line is rewritten in place when Velarix writes that key, and the lines it adds end as
// the file's lines do.
//
// A write never leaves less than the file held: the new content goes to a copy beside the file,
// which is flushed to the disk, checked for its size and only then renamed over the file. A
// write that fails at any step (a full disk, a folder or file that may not be changed) leaves
// the file as it was; the values stay in force, writeFailure() says why, and the next write
// that succeeds writes every value, those of the failed writes too. A file or folder whose
// permissions do not let the user change it is never written (by root neither): it fails as
// a file that may not be changed. A copy that a write cut short left beside the file is
// removed when the store opens.
class IniKeyValueStore final : public KeyValueStore {
public:
    // Test seam: asked before each step of a write; an error number fails that step as the
    // system would (a write fails after half of the content, a size check finds another size).
    using StepFault = std::function<int(KeyValueStoreWriteFailure::Step)>;

    explicit IniKeyValueStore(const QString &path, StepFault fault = {});

    QVariant value(const QString &key) const override;
    void setValue(const QString &key, const QVariant &value) override;
    void remove(const QString &key) override;
    // The whole batch in one write of the file.
    void setValues(const QList<std::pair<QString, QVariant>> &values) override;
    // Picks up changes made to the file by someone else.
    void sync() override;
    // "settings-kept-2026-12-16-040506.ini" beside "settings.ini", the file as it stands on
    // the disk; an empty path while there is no file.
    std::optional<QString> keepCopy() override;

    QString path() const { return m_path; }
    // False when the last write of the file failed.
    bool writable() const;
    std::optional<KeyValueStoreWriteFailure> writeFailure() const override;

    // $XDG_CONFIG_HOME/app.quorbel.velarix/settings.ini
    static QString defaultPath();

private:
    void removeStaleCopies() const;
    void reloadIfChanged();
    void load();
    void put(const QString &key, const QVariant &value);
    void drop(const QString &key);
    void apply(const QString &key, const std::optional<QVariant> &value);
    void replaceKey(const QString &key, const std::optional<QByteArray> &line);
    // Writes the lines; true when the outcome differs from the last write's.
    bool save();
    std::optional<KeyValueStoreWriteFailure> writeFile(const QByteArray &content) const;

    QString m_path;
    StepFault m_fault;
    mutable QMutex m_mutex;
    QList<QByteArray> m_lines;
    QHash<QString, QVariant> m_values;
    QDateTime m_fileModified;
    qint64 m_fileSize = -1;
    std::optional<KeyValueStoreWriteFailure> m_failure;
    // What was set since the last write that succeeded, in order (none: removed): set again
    // when the file is read anew meanwhile, so that an edit made by someone else does not undo it.
    QList<std::pair<QString, std::optional<QVariant>>> m_unsaved;
};

} // namespace velarix
