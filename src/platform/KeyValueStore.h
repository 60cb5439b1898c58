#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <utility>

namespace velarix {

// A write of a store's file that did not happen: the file as it stood before is left whole.
struct KeyValueStoreWriteFailure {
    // Where the write stopped: creating the new copy beside the file, writing it, flushing it
    // to the disk, checking its size, closing it, putting it in the file's place.
    enum class Step { open, write, sync, verify, close, rename };

    QString path;
    Step step = Step::open;
    // The system's error number; 0 when the copy came out another size than was written.
    int error = 0;

    bool operator==(const KeyValueStoreWriteFailure &) const = default;
};

// Tells when the outcome of a store's writes changes: from written to failed, from one cause
// of failure to another, back to written. Emitted on the thread that wrote.
class KeyValueStoreNotifier final : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void writeFailureChanged();
};

// The user-defaults store: one flat namespace of keys holding a boolean, a string or data.
// Values keep their type, so a reader can tell a stored string "true" from a stored boolean
// and fall back to its default on a value of the wrong type.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    // The raw value (QMetaType::Bool, QString or QByteArray), invalid when the key is missing.
    virtual QVariant value(const QString &key) const = 0;
    virtual void setValue(const QString &key, const QVariant &value) = 0;
    virtual void remove(const QString &key) = 0;
    // Sets several keys as one write, in the given order; an invalid value removes its key.
    // A store kept in a file writes the file once for the whole batch.
    virtual void setValues(const QList<std::pair<QString, QVariant>> &values);
    virtual bool contains(const QString &key) const { return value(key).isValid(); }
    virtual void sync() {}

    // Why the last write of the store's file failed; none once a write succeeded, and for a
    // store without a file. The values set meanwhile stay in force, and the next write that
    // succeeds writes them all.
    virtual std::optional<KeyValueStoreWriteFailure> writeFailure() const { return std::nullopt; }
    KeyValueStoreNotifier *notifier() const { return m_notifier.get(); }

    // Keeps a copy of the store's file as it stands, beside it under a name that tells the
    // time, so that the user finds a value that a write is about to replace. The copy's path;
    // an empty path for a store without a file (nothing to keep); none when the copy could
    // not be made.
    virtual std::optional<QString> keepCopy() { return QString(); }

    // Typed reads: std::nullopt when the key is missing or holds another type.
    std::optional<bool> boolValue(const QString &key) const;
    std::optional<QString> stringValue(const QString &key) const;
    std::optional<QByteArray> dataValue(const QString &key) const;

    void setBool(const QString &key, bool v) { setValue(key, QVariant(v)); }
    void setString(const QString &key, const QString &v) { setValue(key, QVariant(v)); }
    void setData(const QString &key, const QByteArray &v) { setValue(key, QVariant(v)); }

    // The process-wide store. The first call picks the backend: the INI file under
    // $XDG_CONFIG_HOME/app.quorbel.velarix/settings.ini, or an in-memory store when
    // VELARIX_PLATFORM=memory. Tests may install their own with setShared().
    static KeyValueStore &shared();
    static void setShared(std::shared_ptr<KeyValueStore> store);

private:
    std::unique_ptr<KeyValueStoreNotifier> m_notifier = std::make_unique<KeyValueStoreNotifier>();
};

} // namespace velarix
