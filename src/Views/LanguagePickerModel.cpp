/*
 * The picker's stored name, its options and its query meet here. filteredOptions narrows and
 * orders what is listed, canAddCustom and submitQuery decide what typed text becomes, and choose
 * stores an accepted value. Names compare without regard to letter case, and when localising they
 * also compare by display name in the interface locale taken at construction.
 */
#include "Views/LanguagePickerModel.h"

#include "Models/AppLanguage.h"
#include "Models/LanguageCatalog.h"
#include "Models/Localization.h"

#include <QCollator>
#include <algorithm>

namespace velarix {

namespace {

bool sameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

LanguagePickerModel::LanguagePickerModel(QString selection, bool localizesLanguageNames, bool allowsCustom,
                                         QStringList options, QObject *parent)
    : QObject(parent),
      m_selection(std::move(selection)),
      m_localizes(localizesLanguageNames),
      m_allowsCustom(allowsCustom),
      m_options(std::move(options)),
      m_locale(velarix::locale(currentInterfaceLanguage()))
{
}

QString LanguagePickerModel::displayName(const QString &option) const
{
    return m_localizes ? languageDisplayName(option, m_locale) : option;
}

bool LanguagePickerModel::equals(const QString &option, const QString &value) const
{
    // Typing "german" matches the option "German", and so does its display name when localising.
    return sameText(option, value) || (m_localizes && sameText(displayName(option), value));
}

QStringList LanguagePickerModel::filteredOptions() const
{
    const QString query = trimmedQuery();
    QStringList automatic;
    QList<std::pair<QString, QString>> rest; // option, display name
    for (const QString &option : m_options) {
        const bool automaticName = isAutoDetectLanguage(option);
        // An empty query keeps every option; otherwise the query must appear in the raw or the
        // shown name.
        if (!query.isEmpty() && !option.contains(query, Qt::CaseInsensitive)
            && !(m_localizes && displayName(option).contains(query, Qt::CaseInsensitive)))
            continue;
        // Automatic-detection entries keep the caller's order ahead of the rest.
        if (automaticName)
            automatic << option;
        else
            rest.append({option, m_localizes ? displayName(option) : QString()});
    }
    if (m_localizes) {
        QCollator collator(m_locale);
        collator.setNumericMode(true);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // A stable sort keeps the caller's order among equal display names; without localising the
        // rest stays unsorted.
        std::stable_sort(rest.begin(), rest.end(),
                         [&collator](const auto &a, const auto &b) { return collator.compare(a.second, b.second) < 0; });
    }
    QStringList result = automatic;
    for (const auto &entry : rest)
        result << entry.first;
    return result;
}

bool LanguagePickerModel::accepts(const QString &value) const
{
    if (!isAutoDetectLanguage(value))
        return true;
    // An automatic-detection name is refused unless the options offer one.
    return std::any_of(m_options.cbegin(), m_options.cend(), [](const QString &o) { return isAutoDetectLanguage(o); });
}

bool LanguagePickerModel::canAddCustom() const
{
    const QString query = trimmedQuery();
    if (!m_allowsCustom || query.isEmpty())
        return false;
    // A query already matching an option gets no custom row.
    if (std::any_of(m_options.cbegin(), m_options.cend(), [&](const QString &o) { return equals(o, query); }))
        return false;
    return accepts(query);
}

bool LanguagePickerModel::isSelected(const QString &option) const
{
    return sameText(option, m_selection);
}

int LanguagePickerModel::selectedIndex() const
{
    const QStringList listed = filteredOptions();
    // Indexing the filtered list gives -1 when the query hides the stored name.
    for (int i = 0; i < listed.size(); ++i) {
        if (isSelected(listed.at(i)))
            return i;
    }
    return -1;
}

void LanguagePickerModel::choose(const QString &value)
{
    // A different letter case counts as a change and emits; chosen is emitted even when the value
    // is refused.
    if (accepts(value) && value != m_selection) {
        m_selection = value;
        Q_EMIT selectionChanged(m_selection);
    }
    Q_EMIT chosen();
}

bool LanguagePickerModel::submitQuery()
{
    const QString query = trimmedQuery();
    if (query.isEmpty())
        return false;
    for (const QString &option : m_options) {
        // The first equal option wins and is stored in its raw spelling, so a typed display name
        // stores the catalogue's name.
        if (equals(option, query)) {
            choose(option);
            return true;
        }
    }
    if (m_allowsCustom) {
        // A refused custom name returns false and leaves the popup open.
        if (!accepts(query))
            return false;
        choose(query);
        return true;
    }
    // Without custom names a typed text is never stored: the first listed match is taken.
    const QStringList listed = filteredOptions();
    if (listed.isEmpty())
        return false;
    choose(listed.first());
    return true;
}

} // namespace velarix
