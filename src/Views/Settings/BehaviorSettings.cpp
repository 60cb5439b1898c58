/*
 * Gathers the Behavior rules over AppSettings. The listed setting signals and the option-click
 * listener's state are forwarded as one changed signal, and the option-right-click change also
 * runs the reactions. Texts and checks are derived on demand from AppSettings, and every reaction
 * is optional.
 */
#include "Views/Settings/BehaviorSettings.h"

#include "Models/AppSettings.h"
#include "Models/Localization.h"
#include "Shell/OptionClickMenuManager.h"

namespace velarix {

QString chordOrNotSet(const std::optional<KeyChord> &chord)
{
    return chord ? chord->desktopString() : L("Not set");
}

BehaviorSettings::BehaviorSettings(AppSettings &settings, Reactions reactions, QObject *parent)
    : QObject(parent), m_settings(settings), m_reactions(std::move(reactions))
{
    for (auto signal : {&AppSettings::autoReplaceChanged, &AppSettings::doubleHotKeyWindowChanged,
                        &AppSettings::optionRightClickMenuChanged, &AppSettings::manualTranslationHotKeyChanged,
                        &AppSettings::manualWindowSizeChanged, &AppSettings::resultWindowSizeChanged,
                        &AppSettings::pairsChanged})
        connect(&m_settings, signal, this, &BehaviorSettings::changed);
    connect(&m_settings, &AppSettings::optionRightClickMenuChanged, this,
            &BehaviorSettings::optionRightClickMenuDidChange);
    // Without a listener, its state changes are not followed and optionClickProblem stays empty.
    if (m_reactions.optionClick)
        connect(m_reactions.optionClick, &OptionClickMenuManager::stateChanged, this, &BehaviorSettings::changed);
}

// Three cases. With replacing off, the copy-window text is given whatever the double press says.
// With replacing on, it is the double-press text or the immediate-replace text.
QString BehaviorSettings::behaviorHint(bool autoReplace, bool doubleHotKeyWindow)
{
    if (!autoReplace)
        return L("Hotkey always opens the translation window with a Copy button — the selected text is never "
                 "replaced.");
    if (doubleHotKeyWindow)
        return L("Press once to replace the selected text; press twice within 1 second to replace it and also "
                 "open the translation window. A single press waits ~1 second before acting.");
    return L("Hotkey replaces the selected text immediately. Use the tray icon to show a translation in a window "
             "instead.");
}

QString BehaviorSettings::behaviorHint() const
{
    return behaviorHint(m_settings.autoReplace(), m_settings.doubleHotKeyWindow());
}

bool BehaviorSettings::isDoublePressAvailable() const
{
    return m_settings.autoReplace();
}

// Empty unless the menu is switched on, a listener is given and that listener reports the chord as
// taken by another program.
QString BehaviorSettings::optionClickProblem() const
{
    if (!m_settings.optionRightClickMenu() || !m_reactions.optionClick || !m_reactions.optionClick->isTakenByOther())
        return {};
    return localizedFormat(QString::fromLatin1(OptionClickMenuManager::grabFailedText));
}

// Passes the new value to the listener's switch, then refreshes the tray's idle status; either
// step is skipped when its reaction is empty.
void BehaviorSettings::optionRightClickMenuDidChange()
{
    if (m_reactions.setOptionClickMenuEnabled)
        m_reactions.setOptionClickMenuEnabled(m_settings.optionRightClickMenu());
    if (m_reactions.refreshIdleStatus)
        m_reactions.refreshIdleStatus();
}

QString BehaviorSettings::manualHotKeyText() const
{
    return chordOrNotSet(m_settings.manualTranslationHotKey());
}

// Pairs without a chord add nothing; a chord used by several pairs appears once in the set.
QSet<KeyChord> BehaviorSettings::manualReservedHotKeys() const
{
    QSet<KeyChord> reserved;
    for (const LanguagePair &pair : m_settings.pairs()) {
        if (pair.hotKey)
            reserved.insert(*pair.hotKey);
    }
    return reserved;
}

// Passing nullopt removes the chord, the same as clearManualHotKey.
void BehaviorSettings::saveManualHotKey(std::optional<KeyChord> chord)
{
    m_settings.setManualTranslationHotKey(chord);
}

void BehaviorSettings::clearManualHotKey()
{
    m_settings.setManualTranslationHotKey(std::nullopt);
}

void BehaviorSettings::showManualWindow()
{
    if (m_reactions.showManualWindow)
        m_reactions.showManualWindow();
}

} // namespace velarix
