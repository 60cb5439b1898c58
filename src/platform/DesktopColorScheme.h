#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QDBusVariant;

namespace velarix {

enum class ColorScheme { light, dark };

// The desktop's light or dark preference as the freedesktop appearance portal tells it
// ("org.freedesktop.appearance" "color-scheme": 1 prefers dark, 2 prefers light). Asked once,
// without waiting, then followed through the portal's SettingChanged signal. None while the
// portal has not answered, where there is none, and when the user states no preference. Main
// thread only.
class DesktopColorScheme final : public QObject {
    Q_OBJECT
public:
    static DesktopColorScheme &shared();

    std::optional<ColorScheme> portalPreference() const { return m_preference; }
    // Tests, and the portal's answers.
    void setPortalPreference(std::optional<ColorScheme> preference);

    // True once the portal has answered the first read (with a value or an error), and where
    // there is no session bus to ask.
    bool hasAnswered() const { return m_answered; }

Q_SIGNALS:
    void changed();
    // Once, when the first read has been answered.
    void answered();

private Q_SLOTS:
    // The portal's SettingChanged (namespace, key, value: "ssv").
    void onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    DesktopColorScheme();
    void askPortal();
    void markAnswered();

    std::optional<ColorScheme> m_preference;
    bool m_answered = false;
};

// The portal's value: 1 dark, 2 light, anything else no preference.
std::optional<ColorScheme> colorSchemeFromPortalValue(uint value);

} // namespace velarix
