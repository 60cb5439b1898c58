#pragma once

#include "Services/Translation/TranslationRequest.h"

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

namespace velarix {

class AppSettings;
class Clipboard;
class ShellTimers;
class TranslationTrace;

// Translation of clipboard text with the pair in the first, second or third position of the
// pair list, each with or without the result window. Built for a desktop services menu;
// nothing in the application creates or installs it.
class ServicesProvider final {
public:
    static constexpr std::chrono::milliseconds timeout{60000};

    struct Dependencies {
        AppSettings &settings;
        ShellTimers &timers;
        TranslationTrace &trace;
        // Empty: translateRequest.
        std::function<QCoro::Task<QString>(TranslationRequest)> translate;
        // Empty: the result window of the registered windows.
        std::function<void(const QString &, const QString &, const QString &)> showResultWindow;
    };

    explicit ServicesProvider(Dependencies dependencies);

    // Each gives the error text, or none when the clipboard now holds the translation.
    QCoro::Task<std::optional<QString>> translatePair1(Clipboard &clipboard) { return handleServiceRequest(clipboard, 0, false); }
    QCoro::Task<std::optional<QString>> translatePair2(Clipboard &clipboard) { return handleServiceRequest(clipboard, 1, false); }
    QCoro::Task<std::optional<QString>> translatePair3(Clipboard &clipboard) { return handleServiceRequest(clipboard, 2, false); }
    QCoro::Task<std::optional<QString>> translatePair1UI(Clipboard &clipboard) { return handleServiceRequest(clipboard, 0, true); }
    QCoro::Task<std::optional<QString>> translatePair2UI(Clipboard &clipboard) { return handleServiceRequest(clipboard, 1, true); }
    QCoro::Task<std::optional<QString>> translatePair3UI(Clipboard &clipboard) { return handleServiceRequest(clipboard, 2, true); }

    QCoro::Task<std::optional<QString>> handleServiceRequest(Clipboard &clipboard, int slot, bool showWindow);
    // The request for the pair in the slot; throws ServiceError or what makeRequest throws.
    TranslationRequest resolveServicePair(int slot, const QString &text) const;

private:
    Dependencies m_deps;
};

// The provider's own failures; the text is shown as it stands.
class ServiceError final : public std::exception {
public:
    explicit ServiceError(QString message) : m_message(std::move(message)), m_what(m_message.toUtf8()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};

} // namespace velarix
