/*
 * Persists glossary packages as JSON and derives the identity and the two directions of each
 * language pair. fromJson() turns a stored object back into catalogue languages through
 * GlossaryLanguage::resolve, and decodeGlossaryPackages() applies it to every element of a stored
 * array, rejecting the whole list on the first bad element.
 */
#include "Services/Glossary/GlossaryPackage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace velarix {

namespace {

constexpr QLatin1String kSourceCode("sourceCode");
constexpr QLatin1String kTargetCode("targetCode");
constexpr QLatin1String kInvalidPackage("Invalid glossary package");

// Sets the message only when the caller asked for one; it always yields none.
std::optional<GlossaryPackage> fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return std::nullopt;
}

} // namespace

QString GlossaryPackage::id() const
{
    QString a = glossaryBaseCode(source.code);
    QString b = glossaryBaseCode(target.code);
    // Sorting the pair makes the id independent of direction: base codes "fr" and "de" give
    // "de-fr" whichever of them is the source.
    if (b < a)
        std::swap(a, b);
    return a + QLatin1Char('-') + b;
}

std::array<GlossaryDirection, 2> GlossaryPackage::directions() const
{
    return {GlossaryDirection{source, target}, GlossaryDirection{target, source}};
}

bool GlossaryPackage::isPublished() const
{
    const auto &published = glossaryPublishedCodes();
    return published.contains(glossaryBaseCode(source.code)) && published.contains(glossaryBaseCode(target.code));
}

QJsonObject GlossaryPackage::toJson() const
{
    return QJsonObject{{kSourceCode, source.code}, {kTargetCode, target.code}};
}

std::optional<GlossaryPackage> GlossaryPackage::fromJson(const QJsonValue &value, QString *error)
{
    if (!value.isObject())
        return fail(error, QStringLiteral("Expected an object for a glossary package"));
    const QJsonObject object = value.toObject();
    const QJsonValue sourceCode = object.value(kSourceCode);
    const QJsonValue targetCode = object.value(kTargetCode);
    // Presence is checked for both members before their types, so a missing sourceCode is reported
    // even when targetCode is also wrong; a JSON null is present and fails the string test
    // instead.
    if (sourceCode.isUndefined())
        return fail(error, QStringLiteral("Missing member \"sourceCode\""));
    if (targetCode.isUndefined())
        return fail(error, QStringLiteral("Missing member \"targetCode\""));
    if (!sourceCode.isString())
        return fail(error, QStringLiteral("Member \"sourceCode\" is not a string"));
    if (!targetCode.isString())
        return fail(error, QStringLiteral("Member \"targetCode\" is not a string"));

    const auto source = GlossaryLanguage::resolve(sourceCode.toString());
    const auto target = GlossaryLanguage::resolve(targetCode.toString());
    // Stored names are ignored; source and target come back with the catalogue's current names.
    if (!source || !target || glossaryBaseCode(source->code) == glossaryBaseCode(target->code))
        return fail(error, kInvalidPackage);
    return GlossaryPackage{*source, *target};
}

QByteArray encodeGlossaryPackages(const QList<GlossaryPackage> &packages)
{
    QJsonArray array;
    for (const GlossaryPackage &package : packages)
        array.append(package.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<QList<GlossaryPackage>> decodeGlossaryPackages(const QByteArray &data, QString *error)
{
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = parseError.errorString();
        return std::nullopt;
    }
    if (!document.isArray()) {
        if (error)
            *error = QStringLiteral("Expected an array of glossary packages");
        return std::nullopt;
    }
    QList<GlossaryPackage> packages;
    for (const QJsonValue &element : document.array()) {
        // The error of the first failing element is passed through, and the packages read before
        // it are discarded.
        auto package = GlossaryPackage::fromJson(element, error);
        if (!package)
            return std::nullopt;
        packages << *package;
    }
    return packages;
}

} // namespace velarix
