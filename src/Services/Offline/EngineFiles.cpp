/*
 * Small file-system helpers for the offline engines: sizing folders and files, checking for an
 * executable, reading and writing the ready record, resolving the data folder, deleting paths, and
 * cutting error output down to one status line. The ready record is built from fixed revision,
 * license and runtime constants plus the variant's name, model size and repository.
 * readReadyEngineRevision reads back only its engine_revision field.
 */
#include "Services/Offline/EngineFiles.h"

#include "Models/AppSupportDirectory.h"
#include "Services/Offline/OfflineEngineConfig.h"
#include "Services/Offline/OfflineEngineError.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTextBoundaryFinder>
#include <climits>

namespace velarix {

namespace {

constexpr int kReadyRecordRevision = 1;
constexpr const char *kReadyRecordLicense = "Apache-2.0";
constexpr const char *kReadyRecordRuntime = "llama.cpp-b10437";

bool isSpaceOrTab(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Only spaces and tabs are trimmed, unlike QString::trimmed, so a trailing carriage return
// survives for the caller to handle.
QString trimSpacesAndTabs(const QString &line)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && isSpaceOrTab(line.at(begin)))
        ++begin;
    while (end > begin && isSpaceOrTab(line.at(end - 1)))
        --end;
    return line.mid(begin, end - begin);
}

// The first `count` user-perceived characters of the text, and whether anything was left.
std::pair<QString, bool> leadingCharacters(const QString &text, int count)
{
    // Grapheme boundaries keep a base letter and its combining marks, or an emoji sequence,
    // together; each toNextBoundary call moves past one such character.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    qsizetype position = 0;
    while (seen < count) {
        const qsizetype next = finder.toNextBoundary();
        // The text has fewer than `count` characters: the whole of it comes back, with nothing
        // cut.
        if (next < 0)
            return {text, false};
        position = next;
        ++seen;
    }
    // With count 3 on "abcd" the position is 3, giving "abc" and true; on "abc" it is 3 as well,
    // giving "abc" and false.
    return {text.left(position), position < text.size()};
}

} // namespace

qint64 folderSize(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return 0;
    qint64 total = 0;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // Symbolic links are left out, so a linked file or folder is not counted under this one.
        if (info.isFile() && !info.isSymLink())
            total += info.size();
    }
    return total;
}

qint64 fileSize(const QString &file)
{
    const QFileInfo info(file);
    return info.isFile() ? info.size() : 0;
}

bool isExecutableFile(const QString &file)
{
    const QFileInfo info(file);
    return info.isFile() && info.isExecutable();
}

std::optional<int> readReadyEngineRevision(const QString &readyRecordFile)
{
    QFile file(readyRecordFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue value = document.object().value(QStringLiteral("engine_revision"));
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The round trip through qint64 rejects a fraction such as 1.5; values beyond int are refused
    // before the narrowing cast.
    if (number != double(qint64(number)) || number < INT_MIN || number > INT_MAX)
        return std::nullopt;
    return int(number);
}

QByteArray readyRecordJson(OfflineEngineVariant variant)
{
    // QJsonObject keeps its keys sorted, so the record's keys come out ascending.
    QJsonObject record;
    record.insert(QStringLiteral("engine"), engineName(variant));
    record.insert(QStringLiteral("engine_revision"), kReadyRecordRevision);
    record.insert(QStringLiteral("license"), QString::fromLatin1(kReadyRecordLicense));
    record.insert(QStringLiteral("model_bytes"), expectedModelBytes(variant));
    record.insert(QStringLiteral("repo"), repositoryID(variant));
    record.insert(QStringLiteral("runtime"), QString::fromLatin1(kReadyRecordRuntime));
    return QJsonDocument(record).toJson(QJsonDocument::Indented);
}

void writeReadyRecord(const QString &readyRecordFile, OfflineEngineVariant variant)
{
    QSaveFile file(readyRecordFile);
    // Nothing replaces the target until commit() succeeds, so a failed write leaves any earlier
    // record in place; the thrown code and text are the save file's own.
    if (!file.open(QIODevice::WriteOnly) || file.write(readyRecordJson(variant)) < 0 || !file.commit()) {
        throw OfflineEngineError(QString::fromLatin1(OfflineEngineError::kFileSystemDomain), int(file.error()),
                                 QStringLiteral("%1: %2").arg(readyRecordFile, file.errorString()));
    }
}

QString offlineDataDirectory(const OfflineEngineConfig &config)
{
    if (!config.dataDirectory.isEmpty())
        return config.dataDirectory;
    return config.dataDirectoryLookup ? config.dataDirectoryLookup() : appSupportDirectory();
}

QString pathUnder(const QString &folder, const QString &name)
{
    return folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}

bool removePath(const QString &path)
{
    if (path.isEmpty())
        return true;
    const QFileInfo info(path);
    // A dangling symbolic link reports as not existing, so it is checked separately and still
    // removed as a link.
    if (!info.exists() && !info.isSymLink())
        return true;
    // A link to a folder is removed as a link and never followed into its target.
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

QString summarizeErrorText(const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    QString last;
    bool found = false;
    for (const QString &line : lines) {
        QString trimmed = trimSpacesAndTabs(line);
        // Lines ending in CR LF keep a "\r" after the split on "\n"; trimming again also removes
        // the spaces before it, so "failed  \r" becomes "failed".
        if (trimmed.endsWith(QLatin1Char('\r')))
            trimmed = trimSpacesAndTabs(trimmed.chopped(1));
        if (!trimmed.isEmpty()) {
            last = trimmed;
            found = true;
        }
    }
    if (!found)
        return text;
    // The length here counts UTF-16 units. A longer line is cut by graphemes, which returns it
    // whole without "…" when it still holds no more than 300 characters.
    if (last.size() <= kErrorSummaryLimit)
        return last;
    const auto [head, cut] = leadingCharacters(last, kErrorSummaryLimit);
    return cut ? head + QStringLiteral("…") : head;
}

} // namespace velarix
