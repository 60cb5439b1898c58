#pragma once

#include "Models/LanguagePair.h"

#include <QLocale>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace velarix {

class AppModel;
class AppSettings;
class OptionClickMenuManager;
class StyleTweaker;
class BusyIndicator;

// The tray's layout: the title and the two-line status (with a spinner while a translation
// runs), the line saying that the settings cannot be saved (while they cannot), the pairs to list with their hot keys (or "—"), the Translation Window button, and
// Settings and Quit. It only shows what it is given. It is as wide as the style says, wider
// when a row needs it to show both its languages whole (up to the width of the screen).
class MenuBarTrayContent final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> onManualTranslation;
        std::function<void()> onSettings;
        std::function<void()> onQuit;
    };

    explicit MenuBarTrayContent(Actions actions, const StyleTweaker *tweaker = nullptr, QWidget *parent = nullptr);

    void setPairs(const QList<LanguagePair> &pairs, const QLocale &locale);
    void setStatus(const QString &status, bool isBusy);
    // The settings file's warning line; an empty text hides it.
    void setSettingsFileWarning(const QString &text);
    // Sets the fixed texts and accessible names again in the interface language (after it
    // changed; the rows follow through setPairs).
    void retranslate();
    // Ctrl+, and Ctrl+Q; false for other keys.
    bool handleShortcut(const QKeyCombination &keys);

    // What it shows (for tests).
    QLabel *statusLabel() const { return m_status; }
    QLabel *settingsFileWarningLabel() const { return m_fileWarning; }
    bool showsSpinner() const;
    // One per listed pair: the direction and the hot-key text, and whether a divider heads it.
    struct Row {
        QLabel *direction = nullptr;
        QLabel *hotKey = nullptr;
        bool divided = false;
    };
    QList<Row> rows() const { return m_rows; }
    QLabel *emptyLabel() const { return m_empty; }
    // The first control the keyboard reaches: the Translation Window button (the pairs above
    // it are text).
    QPushButton *firstControl() const { return m_manual; }

private:
    void fitWidthToRows();

    const StyleTweaker &m_tweaker;
    Actions m_actions;
    QPushButton *m_manual = nullptr;
    QPushButton *m_settingsButton = nullptr;
    QPushButton *m_quitButton = nullptr;
    QLabel *m_status = nullptr;
    BusyIndicator *m_spinner = nullptr;
    QWidget *m_fileWarningRow = nullptr;
    QLabel *m_fileWarning = nullptr;
    QWidget *m_pairsWell = nullptr;
    QVBoxLayout *m_pairsLayout = nullptr;
    QLabel *m_empty = nullptr;
    QList<Row> m_rows;
};

// The tray panel the tray icon toggles: a pop-up holding MenuBarTrayContent for the enabled
// pairs, the application model's status and the settings file's warning. Each time it comes on screen it registers the hot
// keys again, applies the Alt + right-click setting and refreshes the idle status, and its
// first control takes the keyboard (a screen reader announces it, the keys move from it).
class MenuBarView final : public QWidget {
    Q_OBJECT
public:
    MenuBarView(AppSettings &settings, AppModel &model, OptionClickMenuManager &optionClick,
                std::function<void()> openSettings, std::function<void()> quit, QWidget *parent = nullptr);

    // The pairs of the settings whose enabled flag is set, in stored order.
    QList<LanguagePair> enabledPairs() const;
    MenuBarTrayContent *content() const { return m_content; }

    // The per-showing refresh.
    void onAppearAction();

    // Loads ahead what the process's first window would otherwise load when it opens: the
    // desktop's font database and the text engines of the panel's fonts. Run once the
    // application is idle after launching, it keeps that work off the first click on the icon.
    static void prepareFirstOpening();

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void updatePairs();
    void updateStatus();
    void updateSettingsFileWarning();
    void retranslate();

    AppSettings &m_settings;
    AppModel &m_model;
    OptionClickMenuManager &m_optionClick;
    MenuBarTrayContent *m_content = nullptr;
};

} // namespace velarix
