#pragma once

#include <QHash>
#include <QJsonDocument>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

namespace velarix {

// A translatable string value inside a JSON document and where it sits.
struct JsonLeaf final {
    QString path;
    QString text;

    bool operator==(const JsonLeaf &) const = default;
};

// Path of a leaf → its translation.
using JsonTranslations = QHash<QString, QString>;

// The root's path.
inline const QString jsonRootPath = QStringLiteral("$");

// Path of a member: parent + "." + name for plain names; names holding ".", "[", "]", "\""
// or "\\" (or empty names) are written as parent + "[\"" + name + "\"]" with "\"" and "\\"
// escaped, so that {"a.b": …} and {"a": {"b": …}} never share a path.
QString jsonMemberPath(const QString &parent, const QString &name);
// Path of an array element: parent + "[" + index + "]".
QString jsonElementPath(const QString &parent, qsizetype index);

// The text as a JSON document (an object or an array), optionally inside a code fence;
// none for anything else, a lone number, string or literal included.
std::optional<QJsonDocument> parseJSONDocument(const QString &text);

// At least 2 characters after trimming, and white space inside or a non-ASCII letter.
bool isTranslatableLeaf(const QString &string);

// Appends the translatable leaves of the value in walking order.
void collectTranslatableLeaves(const QJsonValue &value, const QString &path, QList<JsonLeaf> &leaves);

// The value with the translated leaves put in; everything else unchanged.
QJsonValue rebuildJSONValue(const QJsonValue &value, const QString &path, const JsonTranslations &translations);

// The document written out: indented when `pretty`, compact otherwise; "/" is never escaped.
QString writeJSONDocument(const QJsonValue &root, bool pretty);

} // namespace velarix
