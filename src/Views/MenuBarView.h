#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QVBoxLayout;

namespace velarix {

class AppModel;
class AppSettings;

// The tray panel: the status line, the enabled pairs with their hot keys, and the actions
// Translation Window, Settings and Quit. Each time it is shown it re-registers the hot keys,
// switches the Alt + right-click menu per the settings and refreshes the idle status.
class MenuBarView final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> onShown;  // the per-showing refresh
        std::function<void()> translationWindow;
        std::function<void()> settings;
        std::function<void()> quit;
    };

    MenuBarView(AppSettings &settings, AppModel &model, Actions actions, QWidget *parent = nullptr);

    QString statusText() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateStatus();
    void rebuildPairs();

    AppSettings &m_settings;
    AppModel &m_model;
    Actions m_actions;
    QLabel *m_status = nullptr;
    QVBoxLayout *m_pairsLayout = nullptr;
    QWidget *m_pairsBox = nullptr;
};

} // namespace velarix
