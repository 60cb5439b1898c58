#pragma once

#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>

namespace velarix {

// What the searchable language picker does, apart from drawing it: the offered names narrowed
// by the query, automatic-detection entries first, the custom name, and what a choice or
// Return stores. It always stores raw language names (the catalogue's wording); with
// `localizesLanguageNames` it also shows, searches and sorts them by their display names.
class LanguagePickerModel final : public QObject {
    Q_OBJECT
public:
    LanguagePickerModel(QString selection, bool localizesLanguageNames, bool allowsCustom, QStringList options,
                        QObject *parent = nullptr);

    QString selection() const { return m_selection; }
    // Sets the stored name from outside (the caller's binding); emits nothing.
    void setSelection(const QString &selection) { m_selection = selection; }
    QStringList options() const { return m_options; }
    void setOptions(const QStringList &options) { m_options = options; }
    bool localizesLanguageNames() const { return m_localizes; }
    bool allowsCustom() const { return m_allowsCustom; }
    QLocale locale() const { return m_locale; }
    void setLocale(const QLocale &locale) { m_locale = locale; }

    QString query() const { return m_query; }
    void setQuery(const QString &query) { m_query = query; }
    QString trimmedQuery() const { return m_query.trimmed(); }

    // The name shown for an option (its display name when localising).
    QString displayName(const QString &option) const;
    // The options that match the query: automatic-detection names first, then the rest
    // (by display name when localising, else in the caller's order).
    QStringList filteredOptions() const;
    // Whether the row "Use “…”" with the trimmed query is offered.
    bool canAddCustom() const;
    // False for an automatic-detection name when the options hold none (a target picker).
    bool accepts(const QString &value) const;
    // Whether the option is the stored one (any letter case).
    bool isSelected(const QString &option) const;
    // The index in filteredOptions() of the stored name, -1 when it is not listed.
    int selectedIndex() const;

    // Closes the popup and stores the value when it is accepted.
    void choose(const QString &value);
    // Return in the search field: the option equal to the query (raw or display name); else
    // a custom name when custom names are allowed; else the first option the query matches;
    // else nothing. False when nothing was chosen (the popup stays open).
    bool submitQuery();

Q_SIGNALS:
    // A choice was made: the popup closes and keyboard focus is dropped.
    void chosen();
    void selectionChanged(const QString &selection);

private:
    bool equals(const QString &option, const QString &value) const;

    QString m_selection;
    bool m_localizes = true;
    bool m_allowsCustom = true;
    QStringList m_options;
    QLocale m_locale;
    QString m_query;
};

} // namespace velarix
