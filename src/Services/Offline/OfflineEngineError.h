#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace velarix {

// A failure of an offline engine's install or server. Errors of the domain "Qwen" carry the
// engine's own codes; file-system, process and transfer failures keep the domain and code
// of where they came from. The description is the text for the user (already in the
// interface language where the text is localised).
class OfflineEngineError final : public std::exception {
public:
    // Domains.
    static constexpr const char *kQwenDomain = "Qwen";
    static constexpr const char *kFileSystemDomain = "FileSystem";
    static constexpr const char *kProcessDomain = "Process";
    static constexpr const char *kNetworkDomain = "Network";

    // Codes of the domain "Qwen" (a failing tar gives its exit status as the code).
    enum QwenCode {
        runtimeNotUnpacked = 10,
        modelSizeMismatch = 11,
        archiveNotFound = 12,
        serverStopped = 20,
        serverTooSlow = 21,
        noFreePort = 22,
        // The server refused a paragraph (a line, or a JSON string) longer than one of its
        // slots holds; it cannot be split any further.
        paragraphTooLong = 23,
    };

    OfflineEngineError(QString domain, int code, QString description);

    static OfflineEngineError qwen(int code, QString description)
    {
        return OfflineEngineError(QString::fromLatin1(kQwenDomain), code, std::move(description));
    }

    const QString &domain() const { return m_domain; }
    int code() const { return m_code; }
    bool isQwen(int code) const { return m_domain == QLatin1String(kQwenDomain) && m_code == code; }
    // The user text; never empty.
    const QString &errorDescription() const { return m_description; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_domain;
    int m_code;
    QString m_description;
    QByteArray m_what;
};

// The operation was cancelled (an install the user cancelled, a warm-up another engine
// ended, a launch a stop interrupted). Never shown as a failure.
class OfflineOperationCancelled final : public std::exception {
public:
    const char *what() const noexcept override { return "offline engine operation cancelled"; }
};

// The localised description of any error the offline engines pass on (engine errors,
// transport errors, JSON errors, ...); "what()" for unknown exceptions.
QString offlineErrorDescription(const std::exception_ptr &error);
// True for OfflineOperationCancelled and for a cancelled transfer.
bool isCancellationError(const std::exception_ptr &error);

} // namespace velarix
