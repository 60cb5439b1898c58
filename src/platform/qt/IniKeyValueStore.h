#pragma once

#include "platform/KeyValueStore.h"

#include <QMutex>
#include <QSettings>

namespace velarix {

// The user-defaults store as an INI file. Each value keeps its type in the file:
// booleans as true/false, strings as JSON string literals, data as "@data:" plus base64.
class IniKeyValueStore final : public KeyValueStore {
public:
    explicit IniKeyValueStore(const QString &path);

    QVariant value(const QString &key) const override;
    void setValue(const QString &key, const QVariant &value) override;
    void remove(const QString &key) override;
    void sync() override;

    QString path() const { return m_path; }
    QSettings::Status status() const;

    // $XDG_CONFIG_HOME/app.quorbel.velarix/settings.ini
    static QString defaultPath();

private:
    QString m_path;
    mutable QMutex m_mutex;
    std::unique_ptr<QSettings> m_settings;
};

} // namespace velarix
