#pragma once

#include <QDBusContext>
#include <QDBusVariant>
#include <QObject>

#include <chrono>

namespace velarix::test {

// The desktop's settings portal as an application meets it on the session bus: the name
// org.freedesktop.portal.Desktop, the object /org/freedesktop/portal/desktop and its
// org.freedesktop.portal.Settings interface, holding one setting, the appearance's
// "color-scheme" (0 no preference, 1 dark, 2 light). Read (a value wrapped in a second variant,
// as older portals answer) and ReadOne answer it after the answer delay; every other setting is
// not found. setColorScheme() changes it and emits SettingChanged, as the portal does when the
// user switches the desktop between light and dark.
class FakeAppearancePortal final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
    Q_PROPERTY(uint version READ version)
public:
    explicit FakeAppearancePortal(uint colorScheme) : m_colorScheme(colorScheme) {}
    ~FakeAppearancePortal() override;

    // Takes the portal's name on the session bus; false when it is taken or there is no bus.
    bool start();

    uint version() const { return 2; }
    void setAnswerDelay(std::chrono::milliseconds delay) { m_answerDelay = delay; }
    void setColorScheme(uint colorScheme);
    // How many reads of the colour scheme were answered.
    int answeredReads() const { return m_answeredReads; }

public Q_SLOTS:
    QDBusVariant Read(const QString &group, const QString &key);
    QDBusVariant ReadOne(const QString &group, const QString &key);

Q_SIGNALS:
    void SettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    QDBusVariant answer(const QString &group, const QString &key, bool wrapped);

    uint m_colorScheme;
    std::chrono::milliseconds m_answerDelay{0};
    int m_answeredReads = 0;
    bool m_registered = false;
};

} // namespace velarix::test
