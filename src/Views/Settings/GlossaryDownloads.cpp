/*
 * Turns the glossary manager's state and the user's language pairs into what the glossary section
 * shows: which packages are listed, in what order, and how each row reads. The row queries ask the
 * manager each time they are called. Its own state is limited to the pairs, the two manual
 * language names and the package last requested by hand. changed is emitted whenever the manager
 * reports installed packages, directions or activities, and whenever that state changes. Downloads
 * and deletions go straight to the manager, and their progress comes back through those same
 * signals.
 */
#include "Views/Settings/GlossaryDownloads.h"

#include "Models/LanguageCatalog.h"
#include "Models/Localization.h"
#include "Services/Glossary/GlossaryManager.h"

#include <QCollator>
#include <QSet>
#include <algorithm>

namespace velarix {

namespace {

// Decimal units: 1 MB is 1,000,000 bytes and 1 GB is 1,000,000,000 bytes, so 1,500,000,000 bytes
// shows as "1.50 GB".
constexpr qint64 kBytesPerMegabyte = 1000 * 1000;
constexpr qint64 kBytesPerGigabyte = 1000 * kBytesPerMegabyte;
constexpr double kSmallestShownMegabytes = 0.1;

// Compares only the base code, so two codes that share a base code always get the same answer.
bool hasData(const GlossaryLanguage &language)
{
    return glossaryPublishedCodes().contains(glossaryBaseCode(language.code));
}

// Gives no package when either side fails to resolve or both sides share a base code, so a
// language is never paired with itself.
std::optional<GlossaryPackage> packageOf(const std::optional<GlossaryLanguage> &source,
                                         const std::optional<GlossaryLanguage> &target)
{
    if (!source || !target || glossaryBaseCode(source->code) == glossaryBaseCode(target->code))
        return std::nullopt;
    return GlossaryPackage{*source, *target};
}

} // namespace

GlossaryDownloads::GlossaryDownloads(GlossaryManager &manager, QList<LanguagePair> pairs, QLocale locale,
                                     QObject *parent)
    : QObject(parent), m_manager(manager), m_pairs(std::move(pairs)), m_locale(std::move(locale))
{
    // All three manager signals are forwarded as changed, so the view rebuilds on installs,
    // removals and activity updates alike.
    for (auto signal : {&GlossaryManager::installedPackagesChanged, &GlossaryManager::installedDirectionsChanged,
                        &GlossaryManager::activitiesChanged})
        connect(&m_manager, signal, this, &GlossaryDownloads::changed);
}

void GlossaryDownloads::setPairs(QList<LanguagePair> pairs)
{
    m_pairs = std::move(pairs);
    Q_EMIT changed();
}

void GlossaryDownloads::appear()
{
    // Only asks the manager to re-read. Anything it reports reaches the view through the signals
    // connected in the constructor.
    m_manager.refreshInstalledDirections();
}

QString GlossaryDownloads::displayName(const GlossaryLanguage &language) const
{
    return language.displayName(m_locale);
}

QString GlossaryDownloads::label(const GlossaryPackage &package) const
{
    return displayName(package.source) + QStringLiteral(" \u2194 ") + displayName(package.target);
}

QList<GlossaryPackage> GlossaryDownloads::displayedPackages() const
{
    QList<GlossaryPackage> shown;
    // Holds package ids, so a package reached by several routes keeps only its first,
    // highest-priority place.
    QSet<QString> taken;
    const auto take = [&](const GlossaryPackage &package) {
        if (!taken.contains(package.id())) {
            taken.insert(package.id());
            shown.append(package);
        }
    };

    for (const LanguagePair &pair : m_pairs) {
        if (!pair.enabled)
            continue;
        // An auto-detect source stands for the manager's system language. Any other name is
        // resolved, and a name that does not resolve gives no package.
        const std::optional<GlossaryLanguage> source =
            isAutoDetectLanguage(pair.source) ? std::optional(m_manager.systemLanguage())
                                              : GlossaryLanguage::resolve(pair.source);
        if (const auto package = packageOf(source, GlossaryLanguage::resolve(pair.target)))
            take(*package);
    }
    // The user's own language paired with English (US) comes next, unless its base code matches
    // English's.
    if (const auto own = packageOf(m_manager.systemLanguage(), GlossaryLanguage::resolve(QStringLiteral("English (US)"))))
        take(*own);
    if (m_requestedPackage)
        take(*m_requestedPackage);

    // Installed packages come last, sorted by label with numeric, case-insensitive collation.
    // stable_sort keeps the manager's order for equal labels, and take skips any package already
    // listed above.
    QList<GlossaryPackage> installed = m_manager.installedPackages();
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(installed.begin(), installed.end(), [&](const GlossaryPackage &a, const GlossaryPackage &b) {
        return collator.compare(label(a), label(b)) < 0;
    });
    for (const GlossaryPackage &package : std::as_const(installed))
        take(package);
    return shown;
}

bool GlossaryDownloads::isBusy(const GlossaryPackage &package) const
{
    const auto activity = m_manager.activity(package.id());
    // A failed activity does not count as busy, which leaves the row on Retry instead of the
    // spinner.
    return activity && activity->kind != GlossaryManager::Activity::Kind::failed;
}

GlossaryDownloads::RowKind GlossaryDownloads::rowKind(const GlossaryPackage &package) const
{
    // The order of checks sets precedence: installed wins even while an activity exists, and
    // unpublished wins over any activity. An activity that reaches the last line is not busy, so
    // it can only be a failure, which gives retry.
    if (m_manager.isInstalled(package))
        return RowKind::installed;
    if (!package.isPublished())
        return RowKind::noData;
    if (isBusy(package))
        return RowKind::busy;
    const auto activity = m_manager.activity(package.id());
    return activity ? RowKind::retry : RowKind::download;
}

QString GlossaryDownloads::sizeText(const GlossaryPackage &package) const
{
    const qint64 bytes = m_manager.sizeOnDisk(package);
    // A size of zero or less gives an empty string, so the row shows no size.
    return bytes >= 1 ? formatByteCount(bytes, m_locale) : QString();
}

QString GlossaryDownloads::formatByteCount(qint64 bytes, const QLocale &locale)
{
    // Worked cases: 2,500,000,000 bytes gives "2.50 GB". 12,345,678 bytes gives 12.345678 MB,
    // shown as "12.3". 250,000,000 bytes shows as "250" with no decimals, since it is not under
    // 100. 50 bytes is raised to "0.1".
    if (bytes >= kBytesPerGigabyte)
        return localizedFormat(QStringLiteral("%@ GB"), {locale.toString(double(bytes) / kBytesPerGigabyte, 'f', 2)});
    // A table of a few bytes still shows as something on disk.
    const double megabytes = std::max(double(bytes) / kBytesPerMegabyte, kSmallestShownMegabytes);
    return localizedFormat(QStringLiteral("%@ MB"), {locale.toString(megabytes, 'f', megabytes < 100 ? 1 : 0)});
}

std::optional<GlossaryDownloads::Activity> GlossaryDownloads::activityLine(const GlossaryPackage &package) const
{
    const auto activity = m_manager.activity(package.id());
    if (!activity)
        return std::nullopt;
    using Kind = GlossaryManager::Activity::Kind;
    // For a failure, the manager's value is shown as it is and flagged so the view colours it as a
    // warning. Otherwise the value is a language name, resolved for its display name, falling back
    // to a language built from the raw value.
    if (activity->kind == Kind::failed)
        return Activity{activity->value, true};
    const GlossaryLanguage language =
        GlossaryLanguage::resolve(activity->value).value_or(GlossaryLanguage{activity->value, activity->value});
    const QString format = activity->kind == Kind::downloading ? QStringLiteral("Downloading %@ glossary…")
                                                               : QStringLiteral("Preparing %@ glossary…");
    return Activity{localizedFormat(format, {displayName(language)}), false};
}

const QStringList &GlossaryDownloads::languagesWithData()
{
    // Built once, on the first call, from the catalogue and sorted in plain string order; the
    // returned reference stays valid afterwards.
    static const QStringList names = [] {
        QStringList list;
        for (const GlossaryLanguage &language : glossaryLanguageCatalog()) {
            if (hasData(language))
                list.append(language.name);
        }
        std::sort(list.begin(), list.end());
        return list;
    }();
    return names;
}

void GlossaryDownloads::setManualSource(const QString &name)
{
    m_manualSource = name;
    Q_EMIT changed();
}

void GlossaryDownloads::setManualTarget(const QString &name)
{
    m_manualTarget = name;
    Q_EMIT changed();
}

std::optional<GlossaryPackage> GlossaryDownloads::manualPackage() const
{
    return packageOf(GlossaryLanguage::resolve(m_manualSource), GlossaryLanguage::resolve(m_manualTarget));
}

bool GlossaryDownloads::canDownloadManualPackage() const
{
    const auto package = manualPackage();
    // True only for a valid, published package that is neither installed nor in progress. A failed
    // package can be downloaded again.
    return package && package->isPublished() && !m_manager.isInstalled(*package) && !isBusy(*package);
}

QString GlossaryDownloads::manualNote() const
{
    const auto package = manualPackage();
    if (!package)
        return {};
    // Checks the source first, so when neither language has data only the source is named. When no
    // package forms at all, the note is empty.
    for (const GlossaryLanguage &language : {package->source, package->target}) {
        if (!hasData(language))
            return localizedFormat(QStringLiteral("No glossary data is published for %@."), {displayName(language)});
    }
    return {};
}

void GlossaryDownloads::downloadPackage(const GlossaryPackage &package)
{
    // Runs on by itself; the manager publishes its progress and failure.
    m_manager.download(package);
}

void GlossaryDownloads::downloadManualPackage()
{
    const auto package = manualPackage();
    if (!package)
        return;
    // The package is remembered before the download starts, so displayedPackages lists it and the
    // emitted changed shows its row before the manager reports any progress.
    m_requestedPackage = package;
    Q_EMIT changed();
    m_manager.download(*package);
}

void GlossaryDownloads::deletePackage(const GlossaryPackage &package)
{
    m_manager.deletePackage(package);
}

} // namespace velarix
