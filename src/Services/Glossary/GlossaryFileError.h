#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace velarix {

// A glossary file or folder could not be created, written or moved into place. The user
// text is looked up in the interface language read from the user-defaults store.
class GlossaryFileError final : public std::exception {
public:
    // `reason` names the file and what the system said about it.
    explicit GlossaryFileError(QString reason);

    const QString &reason() const { return m_reason; }
    // "Could not save the glossary file: %@"
    QString errorDescription() const;
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_reason;
    QByteArray m_what;
};

} // namespace velarix
