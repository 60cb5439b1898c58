/*
 * Shows the Behavior switches and their notes. Each checkbox writes its AppSettings field through
 * a direct connection. refresh redraws every control from AppSettings and BehaviorSettings
 * whenever BehaviorSettings emits changed, which also covers changes made elsewhere.
 */
#include "Views/Settings/BehaviorSection.h"

#include "Models/AppSettings.h"
#include "Models/Localization.h"
#include "Views/Settings/BehaviorSettings.h"
#include "Views/Settings/SectionText.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

namespace velarix {

namespace {
constexpr int kSpacing = 8;
constexpr int kInfoIconSize = 14;
constexpr int kNoteSpacing = 2;
} // namespace

BehaviorSection::BehaviorSection(BehaviorSettings &behavior, QWidget *parent) : QWidget(parent), m_behavior(behavior)
{
    AppSettings &settings = behavior.settings();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kSpacing);

    m_autoReplace = new QCheckBox(L("Auto-replace translated text"), this);
    m_doublePress = new QCheckBox(L("Double-press hotkey also opens the window"), this);
    layout->addWidget(m_autoReplace);
    layout->addWidget(m_doublePress);

    auto *hintRow = new QHBoxLayout;
    hintRow->setSpacing(kSpacing);
    auto *icon = new QLabel(this);
    // A standard information icon at 14 px, top-aligned so it stays level with the first line when
    // the hint wraps.
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(kInfoIconSize, kInfoIconSize));
    icon->setAlignment(Qt::AlignTop);
    icon->setAccessibleName(L("Information"));
    // Left empty here; refresh fills it from behaviorHint.
    m_hint = makeSecondaryText(QString(), this);
    m_hint->setObjectName(QStringLiteral("behaviorHint"));
    hintRow->addWidget(icon, 0, Qt::AlignTop);
    hintRow->addWidget(m_hint, 1);
    layout->addLayout(hintRow);

    // The switch and its note belong together.
    auto *optionClick = new QVBoxLayout;
    optionClick->setSpacing(kNoteSpacing);
    m_optionClick = new QCheckBox(L("Alt + right-click translation menu"), this);
    optionClick->addWidget(m_optionClick);
    optionClick->addWidget(makeSecondaryText(L("Needs Accessibility. Ordinary right-click is unchanged."), this));
    // Said where the setting is, as a pair's row says it of its chord.
    m_optionClickProblem = makeSecondaryText(QString(), this);
    m_optionClickProblem->setObjectName(QStringLiteral("optionClickProblem"));
    setWarningColor(m_optionClickProblem);
    optionClick->addWidget(m_optionClickProblem);
    layout->addLayout(optionClick);

    connect(m_autoReplace, &QCheckBox::toggled, &settings, &AppSettings::setAutoReplace);
    connect(m_doublePress, &QCheckBox::toggled, &settings, &AppSettings::setDoubleHotKeyWindow);
    connect(m_optionClick, &QCheckBox::toggled, &settings, &AppSettings::setOptionRightClickMenu);
    connect(&behavior, &BehaviorSettings::changed, this, &BehaviorSection::refresh);
    // Called once so the controls show the stored values before any change signal arrives.
    refresh();
}

void BehaviorSection::refresh()
{
    const AppSettings &settings = m_behavior.settings();
    // Blocking the three checkboxes keeps setChecked from emitting toggled, which would write the
    // same value back to AppSettings.
    const QSignalBlocker a(m_autoReplace), b(m_doublePress), c(m_optionClick);
    m_autoReplace->setChecked(settings.autoReplace());
    m_doublePress->setChecked(settings.doubleHotKeyWindow());
    // The double-press box is greyed out while auto-replace is off, but it keeps its stored check.
    m_doublePress->setEnabled(m_behavior.isDoublePressAvailable());
    m_optionClick->setChecked(settings.optionRightClickMenu());
    m_hint->setText(m_behavior.behaviorHint());
    // The accessible name follows the text, so screen readers read the current hint.
    m_hint->setAccessibleName(m_hint->text());
    const QString problem = m_behavior.optionClickProblem();
    m_optionClickProblem->setText(problem);
    // Hidden when empty, so no blank row remains under the switch's note.
    m_optionClickProblem->setVisible(!problem.isEmpty());
}

} // namespace velarix
