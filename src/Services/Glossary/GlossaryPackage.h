#pragma once

#include "Models/GlossaryLanguage.h"
#include "Services/Glossary/GlossaryDirection.h"

#include <QByteArray>
#include <QHashFunctions>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace velarix {

// A downloadable glossary: one language pair, standing for both of its directions.
struct GlossaryPackage final {
    GlossaryLanguage source;
    GlossaryLanguage target;

    bool operator==(const GlossaryPackage &) const = default;

    // The two base codes sorted and joined with "-": German-English and English-German
    // are both "de-en".
    QString id() const;
    // (source, target) then (target, source).
    std::array<GlossaryDirection, 2> directions() const;
    // True when dictionaries are published for the base codes of both languages.
    bool isPublished() const;

    // Persisted form {"sourceCode": ..., "targetCode": ...}; names are not stored.
    QJsonObject toJson() const;
    // Reads both codes and resolves them to catalogue entries. Fails (with `error` set) when
    // a member is missing or not a string, when a code does not resolve, or when both
    // languages share a base code ("Invalid glossary package").
    static std::optional<GlossaryPackage> fromJson(const QJsonValue &value, QString *error = nullptr);
};

// The stored list of installed packages: a JSON array of package objects.
QByteArray encodeGlossaryPackages(const QList<GlossaryPackage> &packages);
// None when the data is not such an array or any element does not decode.
std::optional<QList<GlossaryPackage>> decodeGlossaryPackages(const QByteArray &data, QString *error = nullptr);

inline size_t qHash(const GlossaryPackage &package, size_t seed = 0) noexcept
{
    return qHashMulti(seed, package.source, package.target);
}

} // namespace velarix
