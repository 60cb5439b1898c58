/*
 * Presents AppSettings' pair list to the settings views. Each read goes to m_settings.pairs()
 * again, and the model keeps no copy of the pairs. Each edit copies the list, changes the one pair
 * with a matching id through edit(), and writes the whole list back with setPairs(). changed() is
 * forwarded from three AppSettings signals, so rows and section refresh when the pairs, the manual
 * translation hot key or the unread-copy path change.
 */
#include "Views/Settings/LanguagePairsModel.h"

#include "Models/AppSettings.h"
#include "Models/LanguageCatalog.h"
#include "Models/Localization.h"

#include <algorithm>

namespace velarix {

LanguagePairsModel::LanguagePairsModel(AppSettings &settings, QObject *parent) : QObject(parent), m_settings(settings)
{
    connect(&m_settings, &AppSettings::pairsChanged, this, &LanguagePairsModel::changed);
    // The manual hot key is part of reservedHotKeys(), so its change must reach open views too.
    connect(&m_settings, &AppSettings::manualTranslationHotKeyChanged, this, &LanguagePairsModel::changed);
    // The unread-copy path feeds unreadPairsNote().
    connect(&m_settings, &AppSettings::unreadPairsCopyChanged, this, &LanguagePairsModel::changed);
}

QList<QUuid> LanguagePairsModel::pairIds() const
{
    QList<QUuid> ids;
    for (const LanguagePair &pair : m_settings.pairs())
        ids.append(pair.id);
    return ids;
}

bool LanguagePairsModel::canAddPair() const
{
    // The comparison is strict, so adding is refused once the list holds kMaxPairs pairs.
    return m_settings.pairs().size() < AppSettings::kMaxPairs;
}

QString LanguagePairsModel::counterText() const
{
    // Both numbers use the app language's locale; three pairs give "3/" followed by the maximum.
    const QLocale numbers = locale(m_settings.appLanguage());
    return numbers.toString(m_settings.pairs().size()) + QLatin1Char('/') + numbers.toString(AppSettings::kMaxPairs);
}

QString LanguagePairsModel::unreadPairsNote() const
{
    const QString copy = m_settings.unreadPairsCopy();
    if (copy.isEmpty())
        return {};
    return localizedFormat(QStringLiteral("Saved language pairs that Velarix could not read are left out of this list. "
                                          "A copy of the settings file as it was is kept at “%@”."),
                           {copy});
}

void LanguagePairsModel::addPair()
{
    m_settings.addPair();
}

void LanguagePairsModel::removePair(const QUuid &id)
{
    m_settings.removePair(id);
}

std::optional<LanguagePair> LanguagePairsModel::pair(const QUuid &id) const
{
    const QList<LanguagePair> pairs = m_settings.pairs();
    // A linear search that takes the first pair with this id.
    const auto found = std::find_if(pairs.cbegin(), pairs.cend(), [&id](const LanguagePair &p) { return p.id == id; });
    if (found == pairs.cend())
        return std::nullopt;
    return *found;
}

LanguagePair LanguagePairsModel::pairOrFallback(const QUuid &id) const
{
    if (auto found = pair(id))
        return *found;
    // The fallback carries the asked id, so a row built from it still names the right pair.
    LanguagePair fallback;
    fallback.id = id;
    fallback.source = QStringLiteral("Any Language");
    fallback.target = QStringLiteral("English (US)");
    return fallback;
}

template <typename Edit>
void LanguagePairsModel::edit(const QUuid &id, Edit change)
{
    QList<LanguagePair> pairs = m_settings.pairs();
    const auto found = std::find_if(pairs.begin(), pairs.end(), [&id](const LanguagePair &p) { return p.id == id; });
    // An unknown id returns before setPairs(), so nothing is written and no signal comes from this
    // call.
    if (found == pairs.end())
        return;
    // Only the matched pair is changed; the other pairs in the copy stay as read.
    change(*found);
    // The whole list is written back in its old order, with only this pair changed.
    m_settings.setPairs(pairs);
}

void LanguagePairsModel::setEnabled(const QUuid &id, bool enabled)
{
    edit(id, [enabled](LanguagePair &pair) { pair.enabled = enabled; });
}

void LanguagePairsModel::setSource(const QUuid &id, const QString &source)
{
    edit(id, [&source](LanguagePair &pair) { pair.source = source; });
}

void LanguagePairsModel::setTarget(const QUuid &id, const QString &target)
{
    edit(id, [&target](LanguagePair &pair) { pair.target = target; });
}

void LanguagePairsModel::setUseCustomPrompt(const QUuid &id, bool on)
{
    edit(id, [on](LanguagePair &pair) { pair.useCustomPrompt = on; });
}

QSet<KeyChord> LanguagePairsModel::reservedHotKeys(const QUuid &id) const
{
    QSet<KeyChord> reserved;
    for (const LanguagePair &pair : m_settings.pairs()) {
        // Disabled pairs count too; equal chords of several pairs collapse into one set entry.
        if (pair.id != id && pair.hotKey)
            reserved.insert(*pair.hotKey);
    }
    // The manual translation hot key is reserved for every pair.
    if (const auto manual = m_settings.manualTranslationHotKey())
        reserved.insert(*manual);
    return reserved;
}

void LanguagePairsModel::saveHotKey(const QUuid &id, std::optional<KeyChord> chord)
{
    edit(id, [&chord](LanguagePair &pair) { pair.hotKey = chord; });
}

void LanguagePairsModel::clearHotKey(const QUuid &id)
{
    // Clearing is a save of no chord, so it takes the same edit path.
    saveHotKey(id, std::nullopt);
}

void LanguagePairsModel::saveCustomPrompt(const QUuid &id, const QString &prompt)
{
    edit(id, [&prompt](LanguagePair &pair) {
        pair.customPrompt = prompt;
        // Saving a prompt also switches the pair to it, even when the text is empty.
        pair.useCustomPrompt = true;
    });
}

QString LanguagePairsModel::directionTag(const LanguagePair &pair)
{
    // Each side is the language's short label joined by a hyphen, for example "ANY" and "EN-US"
    // give "ANY-EN-US".
    return languageShortLabel(pair.source) + QLatin1Char('-') + languageShortLabel(pair.target);
}

QString LanguagePairsModel::sheetLabel(const LanguagePair &pair)
{
    // Named as the row names them, in the interface language.
    const QLocale shownIn = velarix::locale(currentInterfaceLanguage());
    return languageDisplayName(pair.source, shownIn) + QStringLiteral(" \u2192 ")
        + languageDisplayName(pair.target, shownIn);
}

QString LanguagePairsModel::promptStatus(const LanguagePair &pair)
{
    if (!pair.useCustomPrompt)
        return {};
    // A prompt of only whitespace counts as empty and shows the default-text status.
    return pair.customPrompt.trimmed().isEmpty() ? L("Using default text until Set Prompt") : L("Custom prompt set");
}

} // namespace velarix
