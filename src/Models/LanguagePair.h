#pragma once

#include "Models/KeyChord.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace velarix {

// A language pair: translate from `source` to `target` (English language names), with an
// optional global hot key and an optional prompt of its own.
struct LanguagePair final {
    QUuid id;
    bool enabled = true;
    QString source;
    QString target;
    std::optional<KeyChord> hotKey;
    bool useCustomPrompt = false;
    QString customPrompt;

    bool operator==(const LanguagePair &) const = default;

    // The prompt template for this pair: the global template unless the pair uses its own;
    // a blank own prompt gives the built-in default template.
    QString effectivePrompt(const QString &globalTemplate) const;

    // JSON form: "id" (upper-case UUID), "enabled", "source", "target", "hotKey" (left out
    // when none), "useCustomPrompt", "customPrompt". When reading, the first four are
    // required; "hotKey", "useCustomPrompt" and "customPrompt" may be absent or null.
    QJsonObject toJson() const;
    // Compact JSON text with the members in the order above.
    QByteArray toJsonData() const;
    static std::optional<LanguagePair> fromJson(const QJsonValue &value);
};

// The stored list: a JSON array of pairs, members in their documented order.
QByteArray encodeLanguagePairs(const QList<LanguagePair> &pairs);
// A stored list read back: the elements that decode, in their order, and how many did not.
struct DecodedLanguagePairs final {
    QList<LanguagePair> pairs;
    qsizetype undecodable = 0;
};
// None when the data is not a JSON array; an element that does not decode is left out and
// counted, so that one bad element costs only itself.
std::optional<DecodedLanguagePairs> decodeLanguagePairs(const QByteArray &data);

} // namespace velarix
