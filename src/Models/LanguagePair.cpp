/*
 * Reads and writes language pairs as JSON for the stored pair list, and picks the prompt template
 * a pair uses. Writing goes two ways: toJson builds a QJsonObject, while toJsonData and
 * encodeLanguagePairs assemble the text by hand so members keep their documented order. Reading is
 * strict about types: fromJson rejects a pair whose required members are missing or mistyped, and
 * decodeLanguagePairs skips and counts such elements instead of failing the whole list.
 */
#include "Models/LanguagePair.h"

#include "Models/LanguageCatalog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>

namespace velarix {

namespace {

constexpr QLatin1String kId("id");
constexpr QLatin1String kEnabled("enabled");
constexpr QLatin1String kSource("source");
constexpr QLatin1String kTarget("target");
constexpr QLatin1String kHotKey("hotKey");
constexpr QLatin1String kUseCustomPrompt("useCustomPrompt");
constexpr QLatin1String kCustomPrompt("customPrompt");

// Written without braces and in upper case, e.g. "3F2504E0-4F89-11D3-9A0C-0305E82C3301"; parseUuid
// accepts either letter case when reading.
QString uuidText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// Only the plain 8-4-4-4-12 form is accepted (no braces, no other spellings).
std::optional<QUuid> parseUuid(const QString &text)
{
    // Static so the pattern is compiled once; the anchors make braces, surrounding spaces and the
    // 32-digit form without hyphens fail.
    static const QRegularExpression pattern(QStringLiteral(
        "^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    return QUuid::fromString(text);
}

// Serialises the string inside a one-element array so QJsonDocument does the quoting and escaping,
// then strips the brackets: ["a\"b"] becomes "a\"b".
QByteArray jsonString(const QString &text)
{
    const QByteArray wrapped = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2); // drop the brackets
}

QByteArray jsonBool(bool value)
{
    return value ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
}

QByteArray member(const QString &name, const QByteArray &value)
{
    return jsonString(name) + ':' + value;
}

} // namespace

QString LanguagePair::effectivePrompt(const QString &globalTemplate) const
{
    if (!useCustomPrompt)
        return globalTemplate;
    // A blank own prompt falls back to the built-in default, not to the global template: with
    // useCustomPrompt on and customPrompt "  ", the result is defaultPromptTemplate() whatever
    // globalTemplate holds.
    if (customPrompt.trimmed().isEmpty())
        return defaultPromptTemplate();
    return customPrompt;
}

QJsonObject LanguagePair::toJson() const
{
    // customPrompt is written even when useCustomPrompt is off, so the text is kept across turning
    // the option off and on.
    QJsonObject object{{kId, uuidText(id)},
                       {kEnabled, enabled},
                       {kSource, source},
                       {kTarget, target},
                       {kUseCustomPrompt, useCustomPrompt},
                       {kCustomPrompt, customPrompt}};
    if (hotKey)
        object.insert(kHotKey, hotKey->toJson());
    return object;
}

QByteArray LanguagePair::toJsonData() const
{
    // Built by hand because a QJsonObject keeps its keys in sorted order; here hotKey sits between
    // target and useCustomPrompt and is left out entirely when unset.
    QByteArrayList members{member(kId, jsonString(uuidText(id))), member(kEnabled, jsonBool(enabled)),
                           member(kSource, jsonString(source)), member(kTarget, jsonString(target))};
    if (hotKey)
        members << member(kHotKey, hotKey->toJsonData());
    members << member(kUseCustomPrompt, jsonBool(useCustomPrompt))
            << member(kCustomPrompt, jsonString(customPrompt));
    return '{' + members.join(',') + '}';
}

std::optional<LanguagePair> LanguagePair::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();

    const QJsonValue id = object.value(kId);
    const QJsonValue enabled = object.value(kEnabled);
    const QJsonValue source = object.value(kSource);
    const QJsonValue target = object.value(kTarget);
    // Required members need their exact JSON types: "enabled": 1 or a numeric id rejects the whole
    // pair.
    if (!id.isString() || !enabled.isBool() || !source.isString() || !target.isString())
        return std::nullopt;
    const auto uuid = parseUuid(id.toString());
    if (!uuid)
        return std::nullopt;

    LanguagePair pair;
    pair.id = *uuid;
    pair.enabled = enabled.toBool();
    pair.source = source.toString();
    pair.target = target.toString();

    // Optional members: absent or null mean "not set"; any other type spoils the pair.
    const QJsonValue hotKey = object.value(kHotKey);
    if (!hotKey.isUndefined() && !hotKey.isNull()) {
        // A hot key that KeyChord cannot read rejects the whole pair rather than dropping only the
        // key.
        pair.hotKey = KeyChord::fromJson(hotKey);
        if (!pair.hotKey)
            return std::nullopt;
    }
    const QJsonValue useCustomPrompt = object.value(kUseCustomPrompt);
    if (!useCustomPrompt.isUndefined() && !useCustomPrompt.isNull()) {
        if (!useCustomPrompt.isBool())
            return std::nullopt;
        pair.useCustomPrompt = useCustomPrompt.toBool();
    }
    const QJsonValue customPrompt = object.value(kCustomPrompt);
    if (!customPrompt.isUndefined() && !customPrompt.isNull()) {
        if (!customPrompt.isString())
            return std::nullopt;
        pair.customPrompt = customPrompt.toString();
    }
    return pair;
}

QByteArray encodeLanguagePairs(const QList<LanguagePair> &pairs)
{
    QByteArrayList elements;
    elements.reserve(pairs.size());
    for (const LanguagePair &pair : pairs)
        elements << pair.toJsonData();
    // An empty list gives "[]".
    return '[' + elements.join(',') + ']';
}

std::optional<DecodedLanguagePairs> decodeLanguagePairs(const QByteArray &data)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    // Invalid JSON and a top-level value that is not an array both give none, unlike "[]", which
    // decodes to no pairs and a count of zero.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    DecodedLanguagePairs decoded;
    const QJsonArray array = document.array();
    decoded.pairs.reserve(array.size());
    // An array of a good pair, the number 5 and another good pair gives the two pairs in order and
    // undecodable 1.
    for (const QJsonValue &element : array) {
        if (auto pair = LanguagePair::fromJson(element))
            decoded.pairs << *pair;
        else
            ++decoded.undecodable;
    }
    return decoded;
}

} // namespace velarix
