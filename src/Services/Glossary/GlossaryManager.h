#pragma once

#include "Models/GlossaryLanguage.h"
#include "Services/Glossary/GlossaryPackage.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QCoroTask>
#include <chrono>
#include <optional>

class QNetworkAccessManager;

namespace velarix {

class GlossaryStore;
class KeyValueStore;

// The glossary packages on this machine: which pairs are recorded, which term tables exist,
// and the download and conversion of a new pair. Lives on the GUI thread; long work is
// awaited without blocking it. Views follow the three published fields through the
// *Changed signals.
class GlossaryManager final : public QObject {
    Q_OBJECT
public:
    // The state of a package being installed, or whose installation failed.
    struct Activity {
        enum class Kind { downloading, preparing, failed };
        Kind kind = Kind::downloading;
        // downloading / preparing: the code of the language the direction translates into;
        // failed: the user text of the failure.
        QString value;

        static Activity downloading(QString code) { return {Kind::downloading, std::move(code)}; }
        static Activity preparing(QString code) { return {Kind::preparing, std::move(code)}; }
        static Activity failed(QString message) { return {Kind::failed, std::move(message)}; }
        bool operator==(const Activity &) const = default;
    };

    // How long a download may go without receiving data before it fails.
    static constexpr std::chrono::milliseconds kDownloadIdleTimeout{60'000};
    // How long a whole download may take: a server that sends a byte now and then (never idle
    // for long) is stopped here. A dictionary takes minutes even on a slow line.
    static constexpr std::chrono::milliseconds kDownloadTimeout{3'600'000};
    // The largest dictionary download accepted, far above any published dictionary: a reply
    // that announces or sends more is stopped at once.
    static constexpr qint64 kDownloadSizeLimit = qint64(1) << 30;

    struct Options {
        // Velarix's data folder; empty: appSupportDirectory().
        QString dataFolder;
        // The dictionary server; empty: defaultDictionaryServer().
        QUrl dictionaryServer;
        // null: the shared ones.
        KeyValueStore *defaults = nullptr;
        GlossaryStore *store = nullptr;
        QNetworkAccessManager *network = nullptr;
        std::chrono::milliseconds downloadIdleTimeout = kDownloadIdleTimeout;
        std::chrono::milliseconds downloadTimeout = kDownloadTimeout;
        qint64 downloadSizeLimit = kDownloadSizeLimit;
        // none: GlossaryLanguage::system().
        std::optional<GlossaryLanguage> systemLanguage;
    };

    // Creates the version folder, removes folders and files of other data versions from the
    // glossary folder, loads the recorded packages and scans the tables present.
    explicit GlossaryManager(Options options, QObject *parent = nullptr);
    ~GlossaryManager() override;

    // The one manager of the process (GUI thread), never released.
    static GlossaryManager &shared();

    // Removes the downloads that a run which ended before they finished left in the glossary
    // folder of the data folder (empty: appSupportDirectory()). Run at start-up, before any
    // download of this run begins.
    static void removeInterruptedDownloads(const QString &dataFolder = {});

    // The public dictionary server, or the address in VELARIX_ENDPOINT_DICTIONARIES.
    static QUrl defaultDictionaryServer();

    const QList<GlossaryPackage> &installedPackages() const { return m_installedPackages; }
    const QSet<QString> &installedDirections() const { return m_installedDirections; }
    const QHash<QString, Activity> &activities() const { return m_activities; }
    std::optional<Activity> activity(const QString &packageId) const;
    // The user's language, taken at creation; stands in for an automatic source language.
    const GlossaryLanguage &systemLanguage() const { return m_systemLanguage; }

    // Recorded, and both of its term tables present at the last scan.
    bool isInstalled(const GlossaryPackage &package) const;

    // Installs both directions of the package (each one only when its table is missing) and
    // records it. Never throws: progress and failure show only in activities(). Returns at
    // once while the same package is already being installed.
    QCoro::Task<void> download(GlossaryPackage package);

    // Forgets the package and removes its two term tables.
    void deletePackage(const GlossaryPackage &package);

    // Bytes of the package's two term tables (a missing table counts 0).
    qint64 sizeOnDisk(const GlossaryPackage &package) const;

    // Rescans the version folder into installedDirections().
    void refreshInstalledDirections();

    // Where a direction's dictionary database is downloaded from; throws
    // TranslationError::invalidURL when no valid address can be formed.
    QUrl downloadUrl(const QString &directionId) const;
    QString versionFolder() const { return m_versionFolder; }

Q_SIGNALS:
    void installedPackagesChanged();
    void installedDirectionsChanged();
    void activitiesChanged();

private:
    void removeOtherDictionaryVersions();
    void removeRunningDownloads();
    void loadInstalledPackages();
    void saveInstalledPackages();
    void setActivity(const QString &packageId, Activity activity);
    void clearActivity(const QString &packageId);
    QCoro::Task<void> installDirection(GlossaryDirection direction, QString packageId);
    QCoro::Task<void> fetchToFile(QUrl url, QString path);

    QString m_dataFolder;
    QString m_rootFolder;
    QString m_versionFolder;
    QUrl m_dictionaryServer;
    KeyValueStore *m_defaults;
    GlossaryStore *m_store;
    QNetworkAccessManager *m_network;
    std::chrono::milliseconds m_downloadIdleTimeout;
    std::chrono::milliseconds m_downloadTimeout;
    qint64 m_downloadSizeLimit;

    QList<GlossaryPackage> m_installedPackages;
    QSet<QString> m_installedDirections;
    QHash<QString, Activity> m_activities;
    GlossaryLanguage m_systemLanguage;
    // The files that downloads in progress are written to.
    QSet<QString> m_downloadFiles;
};

// The order of packages in the list: by "<source name> ↔ <target name>" (English names),
// case-insensitive, numbers by value, in the current locale's collation. Stable.
void sortGlossaryPackagesByName(QList<GlossaryPackage> &packages);

} // namespace velarix
