#pragma once

#include "Views/Settings/SettingsCategory.h"
#include "Views/Settings/SettingsSection.h"
#include "Views/Settings/SettingsWindowFit.h"
#include "Views/Settings/SettingsWindowState.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

class QComboBox;
class QDialog;
class QLabel;
class QListWidget;
class QPushButton;
class QScreen;
class QStackedWidget;
class QWindow;

namespace velarix {

class SettingsFileBanner;

// The settings window: a fixed-width sidebar (the Translation Window button, the five
// categories, the interface-language pop-up) beside the selected category's scrollable
// form (sideways too, on a narrow screen), headed by the permission banner while the permission is missing, and the whole detail
// side headed by the settings file's banner while the file cannot be written. Each category's
// form is built when it is first shown; the whole content is built anew when the interface
// language changes. The logic and the view state live in `state()`. A window that was closed
// opens again as a new one: its sheets closed, a fresh state (the Translation category, no
// sheet, no "Done") and the categories' forms built anew as they are shown. A minimised
// window is still open: restored, it goes on as it was, without the opening's work. Its size,
// minimum included, stays within the work area of its screen (SettingsWindowFit), also when
// the screen changes under it.
class SettingsView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int sidebarWidth = 220;

    explicit SettingsView(SettingsContext context, SettingsWindowState::Hooks hooks = {}, QWidget *parent = nullptr);
    ~SettingsView() override;

    // Replaced when the window opens again after it was closed: look it up afresh.
    SettingsWindowState &state() { return *m_state; }
    const SettingsContext &context() const { return m_state->context(); }

    // Presents `make()`'s dialog as a window-modal sheet each time `isRequested()` turns true
    // (checked when the state's sheet flags change), and runs `dismissed` once it closes.
    void registerSheet(std::function<bool()> isRequested, std::function<QDialog *()> make,
                       std::function<void()> dismissed);

    // Builds the whole content anew, in the current interface language.
    void rebuild();

    // What the window shows now (for tests and screenshots).
    QWidget *currentForm() const;
    QWidget *currentBanner() const;
    // The settings file's banner (hidden while the file is written).
    SettingsFileBanner *fileBanner() const { return m_fileBanner; }
    QListWidget *categoryList() const { return m_categories; }
    QComboBox *languagePopUp() const { return m_languagePopUp; }
    QPushButton *translationWindowButton() const { return m_translationWindowButton; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *subtitleLabel() const { return m_subtitle; }

    void setVisible(bool visible) override;

protected:
    // Tab and Shift+Tab follow the reading order (ReadingTabOrder).
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Sheet {
        std::function<bool()> isRequested;
        std::function<QDialog *()> make;
        std::function<void()> dismissed;
        QPointer<QDialog> open;
    };
    struct Page {
        QWidget *page = nullptr;
        QWidget *banner = nullptr;
        SettingsSections sections;
    };

    void connectState();
    // After a close: closes the sheets left open and replaces the state and the forms.
    void startAfresh();
    void buildContent();
    QWidget *buildSidebar();
    QWidget *buildDetail();
    Page buildPage(SettingsCategory category);
    void showSelectedCategory();
    void updateBanners();
    void updateFileBanner();
    void presentRequestedSheets();
    // Keeps the window, minimum included, within the work area of its screen.
    void fitToScreen();
    void scheduleFit();
    void watchScreen();

    SettingsWindowState::Hooks m_hooks;
    std::unique_ptr<SettingsWindowState> m_state;
    // Closed since it was last shown: the next opening starts afresh.
    bool m_closed = false;
    QPointer<QWidget> m_content;
    QListWidget *m_categories = nullptr;
    QComboBox *m_languagePopUp = nullptr;
    QPushButton *m_translationWindowButton = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_fileBannerRow = nullptr;
    SettingsFileBanner *m_fileBanner = nullptr;
    QHash<int, Page> m_built;
    QList<Sheet> m_sheets;
    SettingsWindowFit m_fit;
    QPointer<QWindow> m_watchedWindow;
    QPointer<QScreen> m_watchedScreen;
    bool m_fitPending = false;
};

// The sections of `category` for `view`, in order.
SettingsSections settingsCategorySections(SettingsCategory category, SettingsView &view);
// The sidebar's background in a palette: a shade darker than its window colour.
QColor settingsSidebarColour(const QPalette &palette);

} // namespace velarix
