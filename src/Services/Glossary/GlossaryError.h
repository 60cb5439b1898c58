#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace velarix {

// The glossary's typed failure. The user text is looked up in the interface language read
// from the user-defaults store, so it can be built on any thread.
class GlossaryError final : public std::exception {
public:
    enum class Kind {
        noData,            // no dictionary is published for a language (its English name)
        preparationFailed, // a downloaded dictionary could not be turned into a term table
        downloadStalled,   // no data arrived for the download's stall limit
        downloadTooLarge,  // the download announced or sent more than any dictionary holds
    };

    static GlossaryError noData(QString languageName) { return GlossaryError(Kind::noData, std::move(languageName)); }
    static GlossaryError preparationFailed(QString message)
    {
        return GlossaryError(Kind::preparationFailed, std::move(message));
    }

    static GlossaryError downloadStalled() { return GlossaryError(Kind::downloadStalled, QString()); }
    static GlossaryError downloadTooLarge() { return GlossaryError(Kind::downloadTooLarge, QString()); }

    Kind kind() const { return m_kind; }
    // The language name (noData) or the failure message (preparationFailed); empty otherwise.
    const QString &detail() const { return m_detail; }

    // "No glossary data is published for %@." / "Could not prepare the glossary: %@" /
    // "The dictionary download stalled: …" / "The dictionary download was stopped: …".
    QString errorDescription() const;
    // English text for logs.
    const char *what() const noexcept override { return m_what.constData(); }

    bool operator==(const GlossaryError &other) const { return m_kind == other.m_kind && m_detail == other.m_detail; }

private:
    GlossaryError(Kind kind, QString detail);

    Kind m_kind;
    QString m_detail;
    QByteArray m_what;
};

} // namespace velarix
