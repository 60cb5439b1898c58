/*
 * Tracks installed glossary packages and installs new ones by downloading each direction's
 * dictionary database and converting it into a term table. The constructor clears other data
 * versions, then reads the recorded package list from the key-value store and scans the version
 * folder. download() runs the two directions of a package in turn through installDirection(),
 * which streams the database to a uniquely named file via fetchToFile() and then hands it to the
 * background converter and the store. Progress lives in m_activities keyed by package id, and each
 * change of the three published fields emits its *Changed signal only when the value really
 * changed.
 */
#include "Services/Glossary/GlossaryManager.h"

#include "Models/AppSupportDirectory.h"
#include "Models/Localization.h"
#include "Services/Glossary/GlossaryError.h"
#include "Services/Glossary/GlossaryFileError.h"
#include "Services/Glossary/GlossaryLog.h"
#include "Services/Glossary/GlossaryPaths.h"
#include "Services/Glossary/GlossaryStore.h"
#include "Services/Glossary/WikDictConversion.h"
#include "Services/Translation/HttpClient.h"
#include "Services/Translation/NetworkError.h"
#include "Services/Translation/TransferStallWatch.h"
#include "Services/Translation/TranslationError.h"
#include "Services/Translation/ValidateHTTP.h"
#include "platform/KeyValueStore.h"

#include <QCollator>
#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <memory>

namespace velarix {

namespace {

constexpr const char *kPublicDictionaryServer = "https://download.wikdict.com";
constexpr const char *kDictionaryServerVariable = "VELARIX_ENDPOINT_DICTIONARIES";
// How much of a download may wait in memory for the file: the network reads no further
// until it has been written.
constexpr qint64 kDownloadBufferSize = qint64(1) << 20;

// Removes a file when the scope ends, however it ends.
class FileRemover final {
public:
    explicit FileRemover(QString path)
        : m_path(std::move(path))
    {
    }
    // Runs on every exit from the owning scope, including a thrown exception; a file that is
    // already gone just makes remove() return false, which is ignored.
    ~FileRemover() { QFile::remove(m_path); }
    FileRemover(const FileRemover &) = delete;
    FileRemover &operator=(const FileRemover &) = delete;

private:
    QString m_path;
};


// The user text of a failed installation step.
QString failureText(std::exception_ptr failure)
{
    // Each known error type supplies its own user text; the std::exception clause is last so that
    // any other standard exception falls back to its what() text, read as UTF-8.
    try {
        std::rethrow_exception(failure);
    } catch (const GlossaryError &error) {
        return error.errorDescription();
    } catch (const GlossaryFileError &error) {
        return error.errorDescription();
    } catch (const TranslationError &error) {
        return error.errorDescription();
    } catch (const NetworkError &error) {
        return error.errorDescription();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
}

// The label that sorting compares, for example "German ↔ English", built from the catalogue names
// rather than the codes.
QString packageLabel(const GlossaryPackage &package)
{
    return package.source.name + QStringLiteral(" \u2194 ") + package.target.name;
}

} // namespace

void sortGlossaryPackagesByName(QList<GlossaryPackage> &packages)
{
    // A fresh collator per call uses the current default locale; numeric mode orders a "2" before
    // a "10" inside names.
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // A stable sort keeps the existing order of packages whose labels compare equal.
    std::stable_sort(packages.begin(), packages.end(), [&collator](const GlossaryPackage &a, const GlossaryPackage &b) {
        return collator.compare(packageLabel(a), packageLabel(b)) < 0;
    });
}

// Members are initialised in declaration order, so m_dataFolder must stay declared before
// m_rootFolder and m_versionFolder, which are both derived from it; each empty or null option
// falls back to its default or shared object.
GlossaryManager::GlossaryManager(Options options, QObject *parent)
    : QObject(parent)
    , m_dataFolder(options.dataFolder.isEmpty() ? appSupportDirectory() : options.dataFolder)
    , m_rootFolder(glossaryRootFolder(m_dataFolder))
    , m_versionFolder(glossaryVersionFolder(m_dataFolder))
    , m_dictionaryServer(options.dictionaryServer.isEmpty() ? defaultDictionaryServer() : options.dictionaryServer)
    , m_defaults(options.defaults ? options.defaults : &KeyValueStore::shared())
    , m_store(options.store ? options.store : &GlossaryStore::shared())
    , m_network(options.network ? options.network : &HttpClient::networkManager())
    , m_downloadIdleTimeout(options.downloadIdleTimeout)
    , m_downloadTimeout(options.downloadTimeout)
    , m_downloadSizeLimit(options.downloadSizeLimit)
    , m_systemLanguage(options.systemLanguage ? *options.systemLanguage : GlossaryLanguage::system())
{
    // An empty version folder skips creation; a failed creation is only logged, and download()
    // later reports it to the user.
    if (!m_versionFolder.isEmpty() && !QDir().mkpath(m_versionFolder))
        qCWarning(lcGlossary) << "could not create" << m_versionFolder;
    // Removes every entry of the root folder except the current version folder, which also takes
    // any download files left there, so the scan that follows sees only current tables.
    removeOtherDictionaryVersions();
    loadInstalledPackages();
    refreshInstalledDirections();
    // A download cut short by quitting leaves nothing behind.
    if (auto *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &GlossaryManager::removeRunningDownloads);
}

GlossaryManager::~GlossaryManager() = default;

GlossaryManager &GlossaryManager::shared()
{
    static GlossaryManager *manager = new GlossaryManager(Options{});
    return *manager;
}

QUrl GlossaryManager::defaultDictionaryServer()
{
    const QString configured = qEnvironmentVariable(kDictionaryServerVariable).trimmed();
    return QUrl(configured.isEmpty() ? QString::fromLatin1(kPublicDictionaryServer) : configured);
}

std::optional<GlossaryManager::Activity> GlossaryManager::activity(const QString &packageId) const
{
    const auto it = m_activities.constFind(packageId);
    if (it == m_activities.constEnd())
        return std::nullopt;
    return *it;
}

// A table added or removed after the last refreshInstalledDirections() is not seen here until the
// next scan.
bool GlossaryManager::isInstalled(const GlossaryPackage &package) const
{
    const QString id = package.id();
    const bool recorded = std::any_of(m_installedPackages.cbegin(), m_installedPackages.cend(),
                                      [&id](const GlossaryPackage &p) { return p.id() == id; });
    if (!recorded)
        return false;
    const auto directions = package.directions();
    return m_installedDirections.contains(directions[0].id()) && m_installedDirections.contains(directions[1].id());
}

void GlossaryManager::removeOtherDictionaryVersions()
{
    if (m_rootFolder.isEmpty())
        return;
    const QDir root(m_rootFolder);
    const QString keep = QString::fromLatin1(kGlossaryVersionFolderName);
    const QFileInfoList entries =
        root.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName() == keep)
            continue;
        bool removed = false;
        if (entry.isDir() && !entry.isSymLink())
            removed = QDir(entry.absoluteFilePath()).removeRecursively();
        else
            removed = QFile::remove(entry.absoluteFilePath()); // a link goes, never what it points at
        // Each entry is logged whether or not its removal succeeded; a failure does not stop the
        // loop.
        qCInfo(lcGlossary) << (removed ? "removed" : "could not remove") << entry.fileName();
    }
}

// Only files of this run's downloads are listed, and the caller deletes them; their coroutines
// still remove them again later, which simply fails.
void GlossaryManager::removeRunningDownloads()
{
    for (const QString &path : std::as_const(m_downloadFiles))
        QFile::remove(path);
}

void GlossaryManager::removeInterruptedDownloads(const QString &dataFolder)
{
    const QString root = glossaryRootFolder(dataFolder.isEmpty() ? appSupportDirectory() : dataFolder);
    if (root.isEmpty())
        return;
    const QDir folder(root);
    // Only files matching *.sqlite3 directly in the root folder are matched, hidden and system
    // ones included; the tables inside the version folder are left alone.
    for (const QString &name : folder.entryList({QStringLiteral("*.sqlite3")}, QDir::Files | QDir::Hidden | QDir::System)) {
        const bool removed = QFile::remove(folder.filePath(name));
        qCInfo(lcGlossary) << (removed ? "removed interrupted download" : "could not remove interrupted download")
                           << name;
    }
}

void GlossaryManager::loadInstalledPackages()
{
    // Cleared first, so an absent or undecodable value leaves the list empty; one bad element
    // drops the whole stored list, which stays in the store until the next save overwrites it.
    m_installedPackages.clear();
    const auto data = m_defaults->dataValue(QString::fromLatin1(kGlossaryPackagesKey));
    if (!data)
        return;
    QString error;
    if (auto packages = decodeGlossaryPackages(*data, &error))
        m_installedPackages = std::move(*packages);
    else
        qCWarning(lcGlossary) << "stored glossary packages dropped:" << error;
}

void GlossaryManager::saveInstalledPackages()
{
    // The whole list is written each time, in its current order.
    m_defaults->setData(QString::fromLatin1(kGlossaryPackagesKey), encodeGlossaryPackages(m_installedPackages));
}

void GlossaryManager::refreshInstalledDirections()
{
    const QStringList ids = installedGlossaryDirectionIds(m_versionFolder);
    QSet<QString> directions(ids.cbegin(), ids.cend());
    // Comparing whole sets keeps the signal from firing on a rescan that found nothing new.
    if (directions == m_installedDirections)
        return;
    m_installedDirections = std::move(directions);
    Q_EMIT installedDirectionsChanged();
}

void GlossaryManager::setActivity(const QString &packageId, Activity activity)
{
    const auto it = m_activities.constFind(packageId);
    // The defaulted equality compares both kind and value, so progress moving to another target
    // code still counts as a change.
    if (it != m_activities.constEnd() && *it == activity)
        return;
    m_activities.insert(packageId, std::move(activity));
    Q_EMIT activitiesChanged();
}

void GlossaryManager::clearActivity(const QString &packageId)
{
    if (m_activities.remove(packageId) > 0)
        Q_EMIT activitiesChanged();
}

qint64 GlossaryManager::sizeOnDisk(const GlossaryPackage &package) const
{
    qint64 total = 0;
    for (const GlossaryDirection &direction : package.directions()) {
        const QFileInfo info(glossaryTableFile(m_versionFolder, direction.id()));
        if (info.exists() && info.isFile())
            total += info.size();
    }
    return total;
}

QUrl GlossaryManager::downloadUrl(const QString &directionId) const
{
    // Trailing slashes are stripped so that a server given as ending in "//" still yields a single
    // slash before "/dictionaries/sqlite/".
    QString base = m_dictionaryServer.toString();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QUrl url(base + QStringLiteral("/dictionaries/sqlite/") + QString::fromLatin1(kGlossaryDataVersion)
                       + QLatin1Char('/') + directionId + QStringLiteral(".sqlite3"),
                   QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // StrictMode parsing plus these checks reject an address with no host or with any scheme other
    // than http or https.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        throw TranslationError::invalidURL();
    return url;
}

void GlossaryManager::deletePackage(const GlossaryPackage &package)
{
    const QString id = package.id();
    const qsizetype removed =
        m_installedPackages.removeIf([&id](const GlossaryPackage &p) { return p.id() == id; });
    // Saved even when nothing was removed; the signal, though, fires only when a record actually
    // went away.
    saveInstalledPackages();
    if (removed > 0)
        Q_EMIT installedPackagesChanged();
    // Also drops a failed activity, so the package no longer shows as failed.
    clearActivity(id);
    for (const GlossaryDirection &direction : package.directions()) {
        const QString table = glossaryTableFile(m_versionFolder, direction.id());
        if (!table.isEmpty())
            QFile::remove(table);
        // Not awaited: the store drops the table before it serves the next lookup.
        [[maybe_unused]] auto pending = m_store->removeCachedTable(direction.id());
    }
    refreshInstalledDirections();
}

QCoro::Task<void> GlossaryManager::download(GlossaryPackage package)
{
    const QString id = package.id();
    // A failed activity does not block a retry; a downloading or preparing one does.
    if (const auto current = activity(id); current && current->kind != Activity::Kind::failed)
        co_return; // this package is being installed already

    for (const GlossaryLanguage &language : {package.source, package.target}) {
        // Checked before any folder or network work, so an unpublished language fails at once with
        // its own name in the message.
        if (!glossaryPublishedCodes().contains(glossaryBaseCode(language.code))) {
            setActivity(id, Activity::failed(GlossaryError::noData(language.name).errorDescription()));
            co_return;
        }
    }

    setActivity(id, Activity::downloading(package.target.code));
    if (m_versionFolder.isEmpty() || !QDir().mkpath(m_versionFolder)) {
        const QString folder = m_versionFolder.isEmpty() ? QStringLiteral("glossaries") : m_versionFolder;
        setActivity(id, Activity::failed(GlossaryFileError(folder).errorDescription()));
        refreshInstalledDirections();
        co_return;
    }

    // The manager may be destroyed while this coroutine is suspended; after each await, self is
    // checked before any member is touched.
    QPointer<GlossaryManager> self(this);
    // Directions install one after another, and the first failure stops the rest; a direction that
    // already finished keeps its table, and a retry skips it.
    for (const GlossaryDirection &direction : package.directions()) {
        std::exception_ptr failure;
        try {
            co_await installDirection(direction, id);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        if (failure) {
            const QString text = failureText(failure);
            qCWarning(lcGlossary) << "installing" << direction.id() << "failed:" << text;
            setActivity(id, Activity::failed(text));
            refreshInstalledDirections();
            co_return;
        }
    }

    const bool recorded = std::any_of(m_installedPackages.cbegin(), m_installedPackages.cend(),
                                      [&id](const GlossaryPackage &p) { return p.id() == id; });
    // A package already recorded, for example after an earlier install whose table was later lost,
    // is not added a second time.
    if (!recorded) {
        m_installedPackages.append(package);
        sortGlossaryPackagesByName(m_installedPackages);
        saveInstalledPackages();
        Q_EMIT installedPackagesChanged();
    }
    // Success leaves no activity for the package at all.
    clearActivity(id);
    refreshInstalledDirections();
}

QCoro::Task<void> GlossaryManager::installDirection(GlossaryDirection direction, QString packageId)
{
    const QString id = direction.id();
    const QString table = glossaryTableFile(m_versionFolder, id);
    // Any existing file at the table path counts as installed, whatever its contents.
    if (QFileInfo::exists(table))
        co_return; // an installed direction is never fetched again

    // A bad address throws here, before any file is created; download() catches it like any other
    // step failure.
    const QUrl url = downloadUrl(id);
    setActivity(packageId, Activity::downloading(direction.to.code));

    // The download waits beside the tables (not in a temporary folder that may sit on
    // another file system); anything left there by a crash goes at the next start.
    const QString database = QDir(m_rootFolder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
                                                         + QStringLiteral(".sqlite3"));
    // Declared before the scope guard, so the guard runs first and the file is deleted afterwards,
    // whether the conversion succeeds or throws.
    FileRemover removeDatabase(database);
    QPointer<GlossaryManager> self(this);
    m_downloadFiles.insert(database);
    // The set belongs to the manager, so the guard forgets the file only while the manager still
    // exists.
    const auto forgetDatabase = qScopeGuard([self, database] {
        if (self)
            self->m_downloadFiles.remove(database);
    });
    co_await fetchToFile(url, database);
    if (!self)
        co_return;

    setActivity(packageId, Activity::preparing(direction.to.code));
    // Copied while the manager is known to be alive, so the last step still reaches the store even
    // if the manager goes away during the conversion.
    GlossaryStore *store = m_store;
    co_await convertWikDictToTSVInBackground(database, table);
    // Drops any cached copy of the direction, so the next lookup reads the newly written table.
    co_await store->removeCachedTable(id);
}

QCoro::Task<void> GlossaryManager::fetchToFile(QUrl url, QString path)
{
    QFile file(path);
    // Truncate empties the uniquely named file in case a file of that name already exists.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw GlossaryFileError(QStringLiteral("%1: %2").arg(path, file.errorString()));

    QNetworkRequest request(url);
    // The DeleteLater deleter frees the reply through the event loop; the stall watch and timer
    // below are its children and go with it.
    std::unique_ptr<QNetworkReply, DeleteLater> reply(m_network->get(request));
    // The body goes to the file as it arrives; the network thread holds back the rest meanwhile.
    reply->setReadBufferSize(kDownloadBufferSize);
    // Not Qt's transfer time-out: it reports its expiry as a cancellation.
    const auto *stallWatch = new TransferStallWatch(reply.get(), m_downloadIdleTimeout, reply.get());
    QString writeError;
    bool tooLarge = false;
    bool overdue = false;
    qint64 received = 0;
    // A trickle keeps the stall watch content: the whole download has its own bound.
    auto *overall = new QTimer(reply.get());
    overall->setSingleShot(true);
    QObject::connect(overall, &QTimer::timeout, reply.get(), [&overdue, raw = reply.get()] {
        overdue = true;
        raw->abort();
    });
    overall->start(m_downloadTimeout);
    const qint64 limit = m_downloadSizeLimit;
    // The flags are set before abort(), which finishes the reply.
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), [&tooLarge, limit, raw = reply.get()] {
        const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QVariant announced = raw->header(QNetworkRequest::ContentLengthHeader);
        if (status >= 200 && status <= 299 && announced.isValid() && announced.toLongLong() > limit) {
            tooLarge = true;
            raw->abort();
        }
    });
    // readAll() runs even after a failure so that the reply's buffer keeps emptying; the data is
    // then thrown away.
    auto drain = [&file, &writeError, &tooLarge, &received, limit, raw = reply.get()] {
        // After abort() the reply is closed and there is nothing left to read.
        if (!raw->isOpen()) // aborted
            return;
        const QByteArray chunk = raw->readAll();
        if (!writeError.isEmpty() || tooLarge || chunk.isEmpty())
            return;
        received += chunk.size();
        // With the 1 GiB default, a chunk that takes the running total past 1,073,741,824 bytes
        // aborts the reply and is never written.
        if (received > limit) {
            tooLarge = true;
            raw->abort();
            return;
        }
        if (file.write(chunk) != chunk.size()) {
            writeError = file.errorString();
            raw->abort();
        }
    };
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), drain);
    // No time limit of its own here (-1); the stall watch and the overall timer are what end a
    // slow reply.
    co_await qCoro(reply.get()).waitForFinished(std::chrono::milliseconds(-1));
    overall->stop();
    // Picks up bytes that were still buffered when the reply finished but not yet read through a
    // readyRead.
    drain();
    if (writeError.isEmpty() && !file.flush())
        writeError = file.errorString();
    file.close();
    // Abort reasons are checked before the reply's own error, because every abort() also leaves a
    // cancellation error on the reply; the size limit is reported first.
    if (tooLarge) {
        qCInfo(lcGlossary) << "download stopped: larger than" << limit << "bytes";
        throw GlossaryError::downloadTooLarge();
    }
    if (!writeError.isEmpty())
        throw GlossaryFileError(QStringLiteral("%1: %2").arg(path, writeError));
    if (stallWatch->hasStalled()) {
        qCInfo(lcGlossary) << "download stalled:" << m_downloadIdleTimeout.count() << "ms without data";
        throw GlossaryError::downloadStalled();
    }
    // Exceeding the overall bound is shown to the user with the same error as a stall; only the
    // log tells the two apart.
    if (overdue) {
        qCInfo(lcGlossary) << "download stopped: not done after" << m_downloadTimeout.count() << "ms";
        throw GlossaryError::downloadStalled();
    }

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No HTTP status means no response ever arrived, so the failure is reported by its transport
    // error code.
    if (!status.isValid()) {
        qCInfo(lcGlossary) << "download failed with transport error" << int(reply->error());
        throw NetworkError(NetworkError::kindOf(reply->error()), int(reply->error()));
    }
    HttpResponse response;
    response.status = status.toInt();
    response.url = url;
    validateHTTP(response); // the body is not shown
    // A good status with an error afterwards means the body ended early, so a partial file is
    // never converted.
    if (reply->error() != QNetworkReply::NoError) // cut off after a good status line
        throw NetworkError(NetworkError::kindOf(reply->error()), int(reply->error()));
}

} // namespace velarix
