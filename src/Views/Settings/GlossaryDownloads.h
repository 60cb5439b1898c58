#pragma once

#include "Models/LanguagePair.h"
#include "Services/Glossary/GlossaryPackage.h"

#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace velarix {

class GlossaryManager;

// The glossary downloads of the Languages category: which packages are listed, in which
// order and in which state, and the manual row that fetches any two languages with data.
// Everything long is the manager's; this follows its published state.
class GlossaryDownloads final : public QObject {
    Q_OBJECT
public:
    // What a listed package shows beside its label.
    enum class RowKind {
        installed,  // its size and "Delete"
        download,   // "Download"
        retry,      // "Retry" (the last installation failed)
        busy,       // a spinner in a disabled button
        noData,     // "No data": a language without published dictionaries
    };

    struct Activity {
        QString text;
        bool failed = false;
    };

    GlossaryDownloads(GlossaryManager &manager, QList<LanguagePair> pairs, QLocale locale, QObject *parent = nullptr);

    GlossaryManager &manager() const { return m_manager; }
    void setPairs(QList<LanguagePair> pairs);

    // The section came on screen: tables added or removed meanwhile are seen.
    void appear();

    // The enabled pairs' packages (an automatic source is the user's language), the user's
    // language with English, the package last asked for by hand, then the installed ones
    // by label; each once.
    QList<GlossaryPackage> displayedPackages() const;
    // "German ↔ English (US)" in the locale's names.
    QString label(const GlossaryPackage &package) const;
    RowKind rowKind(const GlossaryPackage &package) const;
    // "12.3 MB"; empty when nothing is on disk.
    QString sizeText(const GlossaryPackage &package) const;
    std::optional<Activity> activityLine(const GlossaryPackage &package) const;
    bool isBusy(const GlossaryPackage &package) const;

    // The languages the manual row offers: every catalogue name with published data.
    static const QStringList &languagesWithData();
    QString manualSource() const { return m_manualSource; }
    QString manualTarget() const { return m_manualTarget; }
    void setManualSource(const QString &name);
    void setManualTarget(const QString &name);
    // The two manual languages as a package; none when one does not resolve or both share
    // a base language.
    std::optional<GlossaryPackage> manualPackage() const;
    bool canDownloadManualPackage() const;
    // "No glossary data is published for …" when a manual language has no data, else empty.
    QString manualNote() const;

    // Start the installation and return at once; progress shows through the manager.
    void downloadPackage(const GlossaryPackage &package);
    void downloadManualPackage();
    void deletePackage(const GlossaryPackage &package);

    static QString formatByteCount(qint64 bytes, const QLocale &locale);

Q_SIGNALS:
    void changed();

private:
    QString displayName(const GlossaryLanguage &language) const;

    GlossaryManager &m_manager;
    QList<LanguagePair> m_pairs;
    QLocale m_locale;
    QString m_manualSource = QStringLiteral("English (US)");
    QString m_manualTarget = QStringLiteral("Polish");
    std::optional<GlossaryPackage> m_requestedPackage;
};

} // namespace velarix
