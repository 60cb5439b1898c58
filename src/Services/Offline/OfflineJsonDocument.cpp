#include "Services/Offline/OfflineJsonDocument.h"

#include "Services/Offline/OfflineText.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

namespace velarix {

namespace {

bool needsQuotedPath(const QString &name)
{
    if (name.isEmpty())
        return true;
    for (QChar c : name) {
        if (c == u'.' || c == u'[' || c == u']' || c == u'"' || c == u'\\')
            return true;
    }
    return false;
}

} // namespace

QString jsonMemberPath(const QString &parent, const QString &name)
{
    if (!needsQuotedPath(name))
        return parent + u'.' + name;
    QString escaped = name;
    escaped.replace(u'\\', u"\\\\"_qs);
    escaped.replace(u'"', u"\\\""_qs);
    return parent + u"[\""_qs + escaped + u"\"]"_qs;
}

QString jsonElementPath(const QString &parent, qsizetype index)
{
    return parent + u'[' + QString::number(index) + u']';
}

std::optional<QJsonDocument> parseJSONDocument(const QString &text)
{
    static const QRegularExpression openingFence(u"^```(?:json|JSON)?\\s*"_qs);
    static const QRegularExpression closingFence(u"\\s*```$"_qs);

    QString body = text.trimmed();
    if (body.startsWith(u"```"_qs)) {
        body.remove(openingFence);
        body.remove(closingFence);
        body = body.trimmed();
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || (!document.isObject() && !document.isArray()))
        return std::nullopt;
    return document;
}

bool isTranslatableLeaf(const QString &string)
{
    const QString t = string.trimmed();
    if (graphemeCount(t) < 2)
        return false;
    const QList<uint> scalars = t.toUcs4();
    for (uint scalar : scalars) {
        if (QChar::isSpace(char32_t(scalar)))
            return true;
    }
    for (uint scalar : scalars) {
        if (scalar >= 0x80 && QChar::isLetter(char32_t(scalar)))
            return true;
    }
    return false;
}

void collectTranslatableLeaves(const QJsonValue &value, const QString &path, QList<JsonLeaf> &leaves)
{
    switch (value.type()) {
    case QJsonValue::String: {
        const QString string = value.toString();
        if (isTranslatableLeaf(string))
            leaves.append({path, string});
        break;
    }
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i)
            collectTranslatableLeaves(array.at(i), jsonElementPath(path, i), leaves);
        break;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            collectTranslatableLeaves(it.value(), jsonMemberPath(path, it.key()), leaves);
        break;
    }
    default:
        break;
    }
}

QJsonValue rebuildJSONValue(const QJsonValue &value, const QString &path, const JsonTranslations &translations)
{
    switch (value.type()) {
    case QJsonValue::String: {
        const QString string = value.toString();
        if (isTranslatableLeaf(string)) {
            const auto it = translations.constFind(path);
            if (it != translations.cend())
                return *it;
        }
        return value;
    }
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        QJsonArray rebuilt;
        for (qsizetype i = 0; i < array.size(); ++i)
            rebuilt.append(rebuildJSONValue(array.at(i), jsonElementPath(path, i), translations));
        return rebuilt;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        QJsonObject rebuilt;
        for (auto it = object.begin(); it != object.end(); ++it)
            rebuilt.insert(it.key(), rebuildJSONValue(it.value(), jsonMemberPath(path, it.key()), translations));
        return rebuilt;
    }
    default:
        return value;
    }
}

QString writeJSONDocument(const QJsonValue &root, bool pretty)
{
    const QJsonDocument document = root.isArray() ? QJsonDocument(root.toArray()) : QJsonDocument(root.toObject());
    return QString::fromUtf8(document.toJson(pretty ? QJsonDocument::Indented : QJsonDocument::Compact));
}

} // namespace velarix
