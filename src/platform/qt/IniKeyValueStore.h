#pragma once

#include "platform/KeyValueStore.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>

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
class IniKeyValueStore final : public KeyValueStore {
public:
    explicit IniKeyValueStore(const QString &path);

    QVariant value(const QString &key) const override;
    void setValue(const QString &key, const QVariant &value) override;
    void remove(const QString &key) override;
    // The whole batch in one write of the file.
    void setValues(const QList<std::pair<QString, QVariant>> &values) override;
    // Picks up changes made to the file by someone else.
    void sync() override;

    QString path() const { return m_path; }
    // False when the last write of the file failed.
    bool writable() const;

    // $XDG_CONFIG_HOME/app.quorbel.velarix/settings.ini
    static QString defaultPath();

private:
    void reloadIfChanged();
    void load();
    void put(const QString &key, const QVariant &value);
    void drop(const QString &key);
    void replaceKey(const QString &key, const std::optional<QByteArray> &line);
    void save();

    QString m_path;
    mutable QMutex m_mutex;
    QList<QByteArray> m_lines;
    QHash<QString, QVariant> m_values;
    QDateTime m_fileModified;
    qint64 m_fileSize = -1;
    bool m_writable = true;
};

} // namespace velarix
