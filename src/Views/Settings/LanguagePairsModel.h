#pragma once

#include "Models/KeyChord.h"
#include "Models/LanguagePair.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <optional>

namespace velarix {

class AppSettings;

// The language pairs list of the Languages category. Every edit names its pair by id, never
// by position, and assigns a copy of the whole list in which only that pair differs; an edit
// of a pair that is no longer in the list changes nothing (no other pair is written).
class LanguagePairsModel final : public QObject {
    Q_OBJECT
public:
    explicit LanguagePairsModel(AppSettings &settings, QObject *parent = nullptr);

    AppSettings &settings() const { return m_settings; }

    QList<QUuid> pairIds() const;
    bool canAddPair() const;
    // "3/10".
    QString counterText() const;
    // Once stored pairs that could not be read were kept in a copy of the settings file: that
    // they are not in the list, and where the copy is; else empty.
    QString unreadPairsNote() const;
    void addPair();
    void removePair(const QUuid &id);

    // The pair with this id; none once it was removed.
    std::optional<LanguagePair> pair(const QUuid &id) const;
    // The pair, or a new pair's values when it was removed.
    LanguagePair pairOrFallback(const QUuid &id) const;

    void setEnabled(const QUuid &id, bool enabled);
    void setSource(const QUuid &id, const QString &source);
    void setTarget(const QUuid &id, const QString &target);
    void setUseCustomPrompt(const QUuid &id, bool on);

    // The chords the pair's binding sheet refuses: every other pair's (enabled or not) and
    // the Translation Window's, never the pair's own.
    QSet<KeyChord> reservedHotKeys(const QUuid &id) const;
    // The binding sheet's Save (none removes the hot key).
    void saveHotKey(const QUuid &id, std::optional<KeyChord> chord);
    void clearHotKey(const QUuid &id);
    // The prompt sheet's Save: the prompt as typed, and the pair uses it from now on.
    void saveCustomPrompt(const QUuid &id, const QString &prompt);

    // "ANY-EN-US".
    static QString directionTag(const LanguagePair &pair);
    // "Any Language → English (US)" for the sheets: the languages' names in the interface
    // language ("Любой язык → Английский (US)").
    static QString sheetLabel(const LanguagePair &pair);
    // The status beside "Set Prompt" while the pair uses its own prompt, else empty.
    static QString promptStatus(const LanguagePair &pair);

Q_SIGNALS:
    void changed();

private:
    template <typename Edit>
    void edit(const QUuid &id, Edit change);

    AppSettings &m_settings;
};

} // namespace velarix
