/*
 * Builds a top-level settings window in which a section list on the left picks one of two stacked
 * pages: the behaviour switches and the Accessibility state. The checkboxes write straight to
 * AppSettings, and the right-click menu switch also updates the option-click manager and the idle
 * status. The view relays settings signals to AppModel, so hot keys and the idle status follow
 * changes. Each time it is shown it takes the controller's open request, picks the page and may
 * schedule the permission prompt; each activation re-reads the accessibility state.
 */
#include "Views/SettingsView.h"

#include "Models/AppSettings.h"
#include "Models/Localization.h"
#include "Shell/AccessibilityPermission.h"
#include "Shell/AppModel.h"
#include "Shell/OptionClickMenuManager.h"
#include "Shell/SettingsWindowController.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velarix {

SettingsView::SettingsView(AppSettings &settings, AppModel &model, OptionClickMenuManager &optionClick,
                           AccessibilityPermission &permission, SettingsWindowController &controller, QWidget *parent)
    : QWidget(parent, Qt::Window),
      m_settings(settings),
      m_model(model),
      m_optionClick(optionClick),
      m_permission(permission),
      m_controller(controller)
{
    setWindowTitle(L("Velarix Settings"));
    setMinimumSize(820, 580);
    auto *layout = new QHBoxLayout(this);
    m_sections = new QListWidget(this);
    // The rows must stay in the same order as the pages in m_pages and the Section values, because
    // a row number is used directly as the page index.
    m_sections->addItem(L("Behaviour"));
    m_sections->addItem(L("Accessibility"));
    m_sections->setFixedWidth(200);
    layout->addWidget(m_sections);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages, 1);

    auto *behaviour = new QWidget(m_pages);
    auto *behaviourLayout = new QVBoxLayout(behaviour);
    auto *autoReplace = new QCheckBox(L("Replace the selection with the translation"), behaviour);
    autoReplace->setChecked(m_settings.autoReplace());
    connect(autoReplace, &QCheckBox::toggled, &m_settings, &AppSettings::setAutoReplace);
    auto *doublePress = new QCheckBox(L("Press the hot key twice to also show the result window"), behaviour);
    doublePress->setChecked(m_settings.doubleHotKeyWindow());
    connect(doublePress, &QCheckBox::toggled, &m_settings, &AppSettings::setDoubleHotKeyWindow);
    auto *menu = new QCheckBox(L("Alt + right-click opens the translation menu"), behaviour);
    menu->setChecked(m_settings.optionRightClickMenu());
    // Besides storing the choice, the switch turns the option-click manager on or off at once and
    // refreshes the idle status.
    connect(menu, &QCheckBox::toggled, this, [this](bool on) {
        m_settings.setOptionRightClickMenu(on);
        m_optionClick.setEnabled(on);
        m_model.refreshIdleStatus();
    });
    behaviourLayout->addWidget(autoReplace);
    behaviourLayout->addWidget(doublePress);
    behaviourLayout->addWidget(menu);
    behaviourLayout->addStretch();
    m_pages->addWidget(behaviour);

    auto *access = new QWidget(m_pages);
    access->setObjectName(QStringLiteral("accessibilityPage"));
    auto *accessLayout = new QVBoxLayout(access);
    m_accessState = new QLabel(access);
    m_accessState->setWordWrap(true);
    accessLayout->addWidget(m_accessState);
    auto *request = new QPushButton(L("Request Permission…"), access);
    // The model re-reads the accessibility state straight after the prompt is requested.
    connect(request, &QPushButton::clicked, this, [this] {
        m_permission.requestPrompt();
        m_model.refreshAccessibilityState();
    });
    auto *relaunch = new QPushButton(L("Relaunch Velarix"), access);
    connect(relaunch, &QPushButton::clicked, this, [this] { m_permission.relaunch(); });
    accessLayout->addWidget(request);
    accessLayout->addWidget(relaunch);
    accessLayout->addStretch();
    m_pages->addWidget(access);

    connect(m_sections, &QListWidget::currentRowChanged, m_pages, &QStackedWidget::setCurrentIndex);
    // This is set after the connection above, so the stack follows the selected row from the
    // start.
    m_sections->setCurrentRow(behaviourSection);
    connect(&m_model, &AppModel::accessibilityStateChanged, this, &SettingsView::updateAccessibilityState);
    // Hot keys are reloaded after the language pairs or the manual hot key change, and the idle
    // status is translated again after a language change.
    connect(&m_settings, &AppSettings::pairsChanged, &m_model, &AppModel::reloadHotKeys);
    connect(&m_settings, &AppSettings::manualTranslationHotKeyChanged, &m_model, &AppModel::reloadHotKeys);
    connect(&m_settings, &AppSettings::appLanguageChanged, &m_model, &AppModel::relocalizeIdleStatus);
    // Fills the label now, since the signal only covers later changes.
    updateAccessibilityState();
    resize(820, 580);
}

int SettingsView::currentSection() const
{
    return m_pages->currentIndex();
}

void SettingsView::updateAccessibilityState()
{
    switch (m_model.accessibilityState()) {
    case AccessibilityPermission::State::Granted:
        m_accessState->setText(L("Velarix can copy and paste in other applications."));
        break;
    case AccessibilityPermission::State::Denied:
        m_accessState->setText(L("Velarix cannot send keyboard input in this session."));
        break;
    case AccessibilityPermission::State::Stale:
        m_accessState->setText(L("Input access looks granted but does not work. Relaunch Velarix to pick it up."));
        break;
    }
}

void SettingsView::handleAppear()
{
    // Drops any keyboard focus left over from the last time the window was shown.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    // An explicit request for the Accessibility section, or a permission prompt still pending,
    // selects that page; otherwise the page last shown stays.
    const SettingsSectionRequest request = m_controller.takeSettingsOpenRequest();
    if (request == SettingsSectionRequest::accessibility || m_permission.promptPending())
        m_sections->setCurrentRow(accessibilitySection);
    // A prompt is scheduled only when access is not granted and no prompt is pending, so showing
    // the window while one is pending schedules no other.
    if (m_model.accessibilityState() != AccessibilityPermission::State::Granted && !m_permission.promptPending())
        m_permission.schedulePrompt();
}

void SettingsView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Runs after the base handler, on every show and not only the first.
    handleAppear();
}

void SettingsView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Only gaining activation triggers a refresh, not losing it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_model.refreshAccessibilityState();
}

} // namespace velarix
