#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QListWidget;
class QStackedWidget;

namespace velarix {

class AccessibilityPermission;
class AppModel;
class AppSettings;
class OptionClickMenuManager;
class SettingsWindowController;

// The settings window. For now it holds the behaviour switches and the Accessibility
// section; the full window replaces it.
class SettingsView final : public QWidget {
    Q_OBJECT
public:
    enum Section { behaviourSection = 0, accessibilitySection = 1 };

    SettingsView(AppSettings &settings, AppModel &model, OptionClickMenuManager &optionClick,
                 AccessibilityPermission &permission, SettingsWindowController &controller, QWidget *parent = nullptr);

    int currentSection() const;
    // What runs each time the view is shown.
    void handleAppear();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateAccessibilityState();

    AppSettings &m_settings;
    AppModel &m_model;
    OptionClickMenuManager &m_optionClick;
    AccessibilityPermission &m_permission;
    SettingsWindowController &m_controller;
    QListWidget *m_sections = nullptr;
    QStackedWidget *m_pages = nullptr;
    QLabel *m_accessState = nullptr;
};

} // namespace velarix
