#include "platform/qt/IniKeyValueStore.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QUrl>

namespace velarix {

namespace {

Q_LOGGING_CATEGORY(lcStore, "app.quorbel.velarix.settings")

const QByteArray dataPrefix = QByteArrayLiteral("@data:");
const QByteArray fileHeader = QByteArrayLiteral("# Velarix settings");

QByteArray encodeKey(const QString &key)
{
    // '=' separates key and value; keep keys readable otherwise, but never let a key read as a
    // comment or a section header.
    QByteArray encoded = QUrl::toPercentEncoding(key, QByteArrayLiteral(" .()&!-_~+,;:@'\""));
    if (!encoded.isEmpty() && (encoded.front() == '#' || encoded.front() == ';'))
        encoded = '%' + QByteArray::number(uchar(encoded.front()), 16).toUpper() + encoded.mid(1);
    return encoded;
}

int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Percent escapes of both writers: %XX (UTF-8 bytes) and Qt's %UXXXX (one UTF-16 unit).
QString decodeKey(QByteArrayView raw)
{
    QString key;
    QByteArray bytes;
    const auto flush = [&] {
        key += QString::fromUtf8(bytes);
        bytes.clear();
    };
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '%' && i + 5 < raw.size() && raw[i + 1] == 'U') {
            int code = 0;
            bool ok = true;
            for (qsizetype j = i + 2; j < i + 6; ++j) {
                const int d = hexDigit(char16_t(uchar(raw[j])));
                ok = ok && d >= 0;
                code = code * 16 + d;
            }
            if (ok) {
                flush();
                key += QChar(char16_t(code));
                i += 5;
                continue;
            }
        }
        if (c == '%' && i + 2 < raw.size() && hexDigit(char16_t(uchar(raw[i + 1]))) >= 0
            && hexDigit(char16_t(uchar(raw[i + 2]))) >= 0) {
            bytes += char(hexDigit(char16_t(uchar(raw[i + 1]))) * 16 + hexDigit(char16_t(uchar(raw[i + 2]))));
            i += 2;
            continue;
        }
        bytes += c;
    }
    flush();
    return key;
}

// JSON text in braces or brackets, the form in which data that is JSON is kept readable.
bool isJsonText(const QByteArray &raw)
{
    if (raw.isEmpty() || !(raw.front() == '{' || raw.front() == '[') || !(raw.back() == '}' || raw.back() == ']'))
        return false;
    if (QString::fromUtf8(raw).toUtf8() != raw)
        return false;
    QJsonParseError error;
    QJsonDocument::fromJson(raw, &error);
    return error.error == QJsonParseError::NoError;
}

QByteArray encodeValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    case QMetaType::QByteArray: {
        // JSON text stays readable: as it is when it fits on the line, else in its compact form.
        const QByteArray data = value.toByteArray();
        if (isJsonText(data) && !data.contains('\n') && !data.contains('\r'))
            return data;
        if (isJsonText(data.trimmed()))
            return QJsonDocument::fromJson(data).toJson(QJsonDocument::Compact);
        return dataPrefix + data.toBase64();
    }
    default: {
        // A one-element array is the simplest way to get a JSON string literal out of Qt.
        QByteArray json = QJsonDocument(QJsonArray{value.toString()}).toJson(QJsonDocument::Compact);
        return json.mid(1, json.size() - 2);
    }
    }
}

// A value as Qt's INI format reads it: quotes group text (keeping its spaces, commas and
// semicolons), a backslash escape stands for a character (\a \b \f \n \r \t \v \" \? \' \\,
// \x<hex digits>, \<octal digits>; before any other character it stands for nothing), spaces
// and tabs at either end of unquoted text go, an unquoted ';' starts a comment and an unquoted
// ',' makes a list. None for what this store does not keep as a string: a list, or a value
// that Qt continues on the next line (an open quote, a backslash at the end).
std::optional<QString> unescapeQtValue(QByteArrayView raw)
{
    QString out;
    qsizetype i = 0;
    qsizetype keep = 0;     // text before this is never chopped as trailing space
    bool inQuotes = false;
    bool quoted = false;    // quotes seen: nothing is chopped at the end
    const auto skipSpaces = [&] {
        while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t'))
            ++i;
        keep = out.size();
    };
    const auto digits = [&](int base) {
        uint code = 0;
        for (int d; i < raw.size() && (d = hexDigit(char16_t(uchar(raw[i])))) >= 0 && d < base; ++i)
            code = code * uint(base) + uint(d);
        return QChar(char16_t(code));
    };
    skipSpaces();
    while (i < raw.size()) {
        const char c = raw[i];
        if (c == '\\') {
            if (++i == raw.size())
                return std::nullopt;
            const char e = raw[i++];
            static constexpr std::pair<char, char16_t> escapes[] = {
                {'a', u'\a'}, {'b', u'\b'}, {'f', u'\f'}, {'n', u'\n'}, {'r', u'\r'}, {'t', u'\t'},
                {'v', u'\v'}, {'"', u'"'},  {'?', u'?'},  {'\'', u'\''}, {'\\', u'\\'}};
            const auto *known = std::find_if(std::begin(escapes), std::end(escapes),
                                             [e](const auto &escape) { return escape.first == e; });
            if (known != std::end(escapes)) {
                out += QChar(known->second);
            } else if (e == 'x') {
                if (i < raw.size() && hexDigit(char16_t(uchar(raw[i]))) >= 0)
                    out += digits(16);
            } else if (e >= '0' && e <= '7') {
                --i;
                out += digits(8);
            }
            keep = out.size();
            continue;
        }
        if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipSpaces();
            continue;
        }
        if (!inQuotes && c == ',')
            return std::nullopt;
        if (!inQuotes && c == ';')
            break;
        qsizetype end = i + 1;
        while (end < raw.size() && raw[end] != '\\' && raw[end] != '"' && raw[end] != ',' && raw[end] != ';')
            ++end;
        out += QString::fromUtf8(raw.sliced(i, end - i));
        i = end;
    }
    if (inQuotes)
        return std::nullopt;
    if (!quoted) {
        while (out.size() > keep && (out.back() == u' ' || out.back() == u'\t'))
            out.chop(1);
    }
    return out;
}

// What Qt's INI format makes of an unescaped value: "@@" escapes a leading '@',
// @ByteArray(...) holds data, @String(...) a string, @Invalid() nothing, and @Variant(...),
// @DateTime(...) and well-formed @Rect(...), @Size(...) and @Point(...) types this store does
// not keep. Any other text, '@' forms included, is a string.
std::optional<QVariant> fromQtString(const QString &s)
{
    if (s.startsWith(u'@') && s.endsWith(u')')) {
        static const QLatin1String byteArray("@ByteArray(");
        static const QLatin1String string("@String(");
        if (s.startsWith(byteArray)) {
            QByteArray bytes;
            for (const QChar ch : QStringView(s).mid(byteArray.size(), s.size() - byteArray.size() - 1)) {
                if (ch.unicode() <= 0xFF)
                    bytes += char(ch.unicode());
                else
                    bytes += QString(ch).toUtf8();
            }
            return QVariant(bytes);
        }
        if (s.startsWith(string))
            return QVariant(s.mid(string.size(), s.size() - string.size() - 1));
        if (s.startsWith(QLatin1String("@Variant(")) || s.startsWith(QLatin1String("@DateTime("))
            || s == QLatin1String("@Invalid()"))
            return std::nullopt;
        // Geometry with exactly its number of arguments, each after one space; else text.
        for (const auto &[form, arguments] : {std::pair{QLatin1String("@Rect("), 4}, std::pair{QLatin1String("@Size("), 2},
                                              std::pair{QLatin1String("@Point("), 2}}) {
            if (s.startsWith(form)
                && QStringView(s).mid(form.size(), s.size() - form.size() - 1).split(u' ').size() == arguments)
                return std::nullopt;
        }
    }
    if (s.startsWith(QLatin1String("@@")))
        return QVariant(s.mid(1));
    return QVariant(s);
}

// One value as it stands after '='. Inside a section (what Qt's INI format writes) Qt's escapes
// apply; outside, a value is read as a person writes it.
std::optional<QVariant> readValue(const QByteArray &raw, bool qtEscapes)
{
    if (raw == "true")
        return QVariant(true);
    if (raw == "false")
        return QVariant(false);
    if (raw.startsWith(dataPrefix)) {
        const auto decoded =
            QByteArray::fromBase64Encoding(raw.mid(dataPrefix.size()), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        return QVariant(decoded.decoded);
    }
    if (isJsonText(raw))
        return QVariant(raw);
    if (!qtEscapes && raw.startsWith('"')) {
        const QJsonDocument doc = QJsonDocument::fromJson("[" + raw + "]");
        if (doc.isArray() && doc.array().size() == 1 && doc.array().at(0).isString())
            return QVariant(doc.array().at(0).toString());
        return std::nullopt;
    }
    if (qtEscapes) {
        const std::optional<QString> text = unescapeQtValue(raw);
        if (!text)
            return std::nullopt;
        return fromQtString(*text);
    }
    // Outside a section only the '@' forms follow Qt; anything else is the text as written.
    if (raw.startsWith('@')) {
        if (const std::optional<QString> text = unescapeQtValue(raw))
            return fromQtString(*text);
    }
    return QVariant(QString::fromUtf8(raw));
}

// A line as it stands in the file ends in CRLF, in LF, or (the last one) in nothing; a CR
// before the end belongs to the line's text.
QByteArrayView lineEnd(const QByteArray &raw)
{
    if (raw.endsWith("\r\n"))
        return "\r\n";
    if (raw.endsWith('\n'))
        return "\n";
    return {};
}

QByteArray lineText(const QByteArray &raw)
{
    return raw.chopped(lineEnd(raw).size());
}

// The line end of the lines Velarix adds: the one the file uses (its first), else LF.
QByteArray newLineEnd(const QList<QByteArray> &lines)
{
    for (const QByteArray &raw : lines) {
        if (!lineEnd(raw).isEmpty())
            return lineEnd(raw).toByteArray();
    }
    return QByteArrayLiteral("\n");
}

struct Entry {
    qsizetype line;
    QString key;
    std::optional<QVariant> value;
    bool inSection;
};

struct Layout {
    QList<Entry> entries;
    qsizetype firstSection = -1;
};

Layout parse(const QList<QByteArray> &lines)
{
    Layout layout;
    QString section;
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray line = lineText(lines.at(i)).trimmed();
        if (line.isEmpty() || line.startsWith('#') || line.startsWith(';'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            inSection = true;
            section = decodeKey(line.mid(1, line.size() - 2)).trimmed();
            if (section.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
                section.clear();
            if (layout.firstSection < 0)
                layout.firstSection = i;
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        QString key = decodeKey(line.left(eq).trimmed());
        if (inSection)
            key = (section.isEmpty() ? QString() : section + u'/') + key.replace(u'\\', u'/');
        layout.entries.append({i, key, readValue(line.mid(eq + 1).trimmed(), inSection), inSection});
    }
    return layout;
}

const char *stepName(KeyValueStoreWriteFailure::Step step)
{
    using Step = KeyValueStoreWriteFailure::Step;
    switch (step) {
    case Step::open: return "creating its new copy";
    case Step::write: return "writing";
    case Step::sync: return "flushing to the disk";
    case Step::verify: return "checking the size written";
    case Step::close: return "closing";
    case Step::rename: return "replacing the file";
    }
    return "";
}

// The copy a write makes beside the file: "." + the file's name + ".new-" + a random number in
// base 36 (at most 13 digits and lower-case letters).
const QByteArray copyMark = QByteArrayLiteral(".new-");
constexpr qsizetype copyTagMaxLength = 13;

QByteArray copyName(const QByteArray &fileName, quint64 tag)
{
    return '.' + fileName + copyMark + QByteArray::number(tag, 36);
}

bool isCopyName(const QByteArray &name, const QByteArray &fileName)
{
    const QByteArray prefix = '.' + fileName + copyMark;
    if (!name.startsWith(prefix))
        return false;
    const QByteArrayView tag = QByteArrayView(name).sliced(prefix.size());
    return !tag.isEmpty() && tag.size() <= copyTagMaxLength
           && std::all_of(tag.begin(), tag.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

// Whether this process may change a file (`want` S_IWUSR) or add to and remove from a folder
// (S_IWUSR | S_IXUSR) by the permission bits, as they bind an ordinary user: the owner's
// bits when we own it, the group's when we are in its group, else the others'.
bool modePermits(const struct stat &st, mode_t want)
{
    mode_t shift = 6;
    if (st.st_uid == ::geteuid()) {
        shift = 0;
    } else {
        bool member = st.st_gid == ::getegid();
        if (const int count = ::getgroups(0, nullptr); !member && count > 0) {
            std::vector<gid_t> groups(static_cast<size_t>(count));
            groups.resize(size_t(std::max(::getgroups(count, groups.data()), 0)));
            member = std::find(groups.cbegin(), groups.cend(), st.st_gid) != groups.cend();
        }
        if (member)
            shift = 3;
    }
    return (st.st_mode & (want >> shift)) == (want >> shift);
}

// Links followed at most on the way to the settings file, as many as the system follows.
constexpr int kMaxLinkLevels = 40;

// The file a settings path stands for, at the end of its links: dotfile managers link the
// file to a link of theirs, and a write must replace the real file and leave every link
// pointing where it did. A chain that ends at no file leads to where its last link points,
// where a write creates the file. `error` is ELOOP for a chain that loops (or runs longer
// than the system would follow).
struct LinkedFile final {
    QFileInfo file;
    int error = 0;
};

LinkedFile linkedFile(const QString &path)
{
    QFileInfo current(path);
    for (int level = 0; level <= kMaxLinkLevels; ++level) {
        if (!current.isSymLink()) {
            const QString canonical = current.canonicalFilePath();
            return {QFileInfo(canonical.isEmpty() ? current.absoluteFilePath() : canonical)};
        }
        current = QFileInfo(current.symLinkTarget());
    }
    return {QFileInfo(path), ELOOP};
}

// Why a file or folder that the user locked must not be changed; 0 when it may be. A user
// locks the settings by taking away the write permission of the file or of its folder, or by
// leaving them to another user. Root passes the system's own check whatever the mode says, so
// for root the permission bits decide as they would for any user: a file made read-only stays
// as it is, for root too. Other users get the system's answer, which also knows ACLs.
int lockedBy(const QByteArray &path, bool folder)
{
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return errno == ENOENT ? 0 : errno;
    if (::geteuid() == 0)
        return modePermits(st, folder ? S_IWUSR | S_IXUSR : S_IWUSR) ? 0 : EACCES;
    if (::faccessat(AT_FDCWD, path.constData(), folder ? W_OK | X_OK : W_OK, AT_EACCESS) != 0)
        return errno;
    return 0;
}

} // namespace

IniKeyValueStore::IniKeyValueStore(const QString &path, StepFault fault)
    : m_path(path), m_fault(std::move(fault))
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    removeStaleCopies();
    load();
}

void IniKeyValueStore::removeStaleCopies() const
{
    // Copies a write left when it was cut short (the process killed, the machine off), beside
    // the file it was meant for: only the store's own, by their exact name, as regular files
    // of this user that no write holds; everything else in the folder stays.
    const LinkedFile linked = linkedFile(m_path);
    if (linked.error)
        return;
    const QFileInfo &target = linked.file;
    const QByteArray folder = QFile::encodeName(target.absolutePath());
    const QByteArray fileName = QFile::encodeName(target.fileName());
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return;
    DIR *dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return;
    }
    QList<QByteArray> names;
    while (const dirent *entry = ::readdir(dir)) {
        if (isCopyName(QByteArray(entry->d_name), fileName))
            names.append(QByteArray(entry->d_name));
    }
    for (const QByteArray &name : std::as_const(names)) {
        const int fd = ::openat(dirFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (::unlinkat(dirFd, name.constData(), 0) == 0)
                qCInfo(lcStore) << "removed" << QFile::decodeName(folder + '/' + name) << "left by an interrupted write";
        }
        ::close(fd);
    }
    ::closedir(dir);
}

QVariant IniKeyValueStore::value(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_values.value(key);
}

void IniKeyValueStore::setValue(const QString &key, const QVariant &value)
{
    setValues({{key, value.isValid() ? value : QVariant(QString())}});
}

void IniKeyValueStore::remove(const QString &key)
{
    setValues({{key, QVariant()}});
}

void IniKeyValueStore::setValues(const QList<std::pair<QString, QVariant>> &values)
{
    bool outcomeChanged = false;
    {
        QMutexLocker lock(&m_mutex);
        reloadIfChanged();
        for (const auto &[key, value] : values) {
            const std::optional<QVariant> change = value.isValid() ? std::optional<QVariant>(value) : std::nullopt;
            apply(key, change);
            m_unsaved.removeIf([&key](const auto &unsaved) { return unsaved.first == key; });
            m_unsaved.append({key, change});
        }
        outcomeChanged = save();
    }
    // Told outside the lock: a listener may read the store.
    if (outcomeChanged)
        Q_EMIT notifier()->writeFailureChanged();
}

void IniKeyValueStore::apply(const QString &key, const std::optional<QVariant> &value)
{
    if (value)
        put(key, *value);
    else
        drop(key);
}

void IniKeyValueStore::put(const QString &key, const QVariant &value)
{
    const int type = value.typeId();
    const QVariant stored = type == QMetaType::Bool || type == QMetaType::QByteArray ? value : QVariant(value.toString());
    m_values.insert(key, stored);
    replaceKey(key, encodeKey(key) + '=' + encodeValue(stored));
}

void IniKeyValueStore::drop(const QString &key)
{
    m_values.remove(key);
    replaceKey(key, std::nullopt);
}

void IniKeyValueStore::sync()
{
    QMutexLocker lock(&m_mutex);
    reloadIfChanged();
}

std::optional<QString> IniKeyValueStore::keepCopy()
{
    QMutexLocker lock(&m_mutex);
    const auto refuse = [&](const char *step, int error) -> std::optional<QString> {
        qCWarning(lcStore).nospace() << "could not keep a copy of " << m_path << " (" << step
                                     << "): " << qt_error_string(error);
        return std::nullopt;
    };
    const LinkedFile linked = linkedFile(m_path);
    if (linked.error)
        return refuse("following its links", linked.error);
    const QFileInfo &target = linked.file;
    QFile original(target.absoluteFilePath());
    if (!original.exists())
        return QString();
    // A folder the user locked gets no new file either.
    if (const int error = lockedBy(QFile::encodeName(target.absolutePath()), true))
        return refuse("its folder may not be changed", error);
    if (!original.open(QIODevice::ReadOnly))
        return refuse("reading the file", EACCES);
    const QByteArray content = original.readAll();
    if (original.error() != QFileDevice::NoError)
        return refuse("reading the file", EIO);

    const QString stem = target.completeBaseName() + QStringLiteral("-kept-")
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    const QString suffix = target.suffix().isEmpty() ? QString() : u'.' + target.suffix();
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const QString copy = target.absolutePath() + u'/' + stem
                             + (attempt > 1 ? u'-' + QString::number(attempt) : QString()) + suffix;
        const QByteArray copyPath = QFile::encodeName(copy);
        const int fd = ::open(copyPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return refuse("creating the copy", errno);
        int error = 0;
        for (qsizetype written = 0; written < content.size() && !error;) {
            const ssize_t n = ::write(fd, content.constData() + written, size_t(content.size() - written));
            if (n > 0)
                written += n;
            else if (n == 0 || errno != EINTR)
                error = n < 0 ? errno : EIO;
        }
        // Read by whom the file is read; the user's to change or remove.
        if (struct stat st {}; !error && ::fstat(original.handle(), &st) == 0
                               && ::fchmod(fd, (st.st_mode & 0444) | S_IRUSR | S_IWUSR) != 0)
            error = errno;
        if (!error && ::fsync(fd) != 0)
            error = errno;
        if (::close(fd) != 0 && !error)
            error = errno;
        if (error) {
            ::unlink(copyPath.constData());
            return refuse("writing the copy", error);
        }
        qCInfo(lcStore) << "kept a copy of" << m_path << "as it was at" << copy;
        return copy;
    }
    return refuse("naming the copy", EEXIST);
}

bool IniKeyValueStore::writable() const
{
    QMutexLocker lock(&m_mutex);
    return !m_failure;
}

std::optional<KeyValueStoreWriteFailure> IniKeyValueStore::writeFailure() const
{
    QMutexLocker lock(&m_mutex);
    return m_failure;
}

QString IniKeyValueStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/app.quorbel.velarix/settings.ini");
}

void IniKeyValueStore::reloadIfChanged()
{
    const QFileInfo info(m_path);
    const qint64 size = info.exists() ? info.size() : -1;
    if (size != m_fileSize || (info.exists() && info.lastModified() != m_fileModified)) {
        load();
        // Someone else's edit is taken in; what Velarix set but could not write yet stays.
        for (const auto &[key, value] : std::as_const(m_unsaved))
            apply(key, value);
    }
}

void IniKeyValueStore::load()
{
    m_lines.clear();
    m_values.clear();
    QFile file(m_path);
    if (file.open(QIODevice::ReadOnly)) {
        // Each line keeps its own end, so that a write leaves the lines it does not own as
        // they were, byte for byte.
        const QByteArray all = file.readAll();
        for (qsizetype from = 0; from < all.size();) {
            const qsizetype newline = all.indexOf('\n', from);
            const qsizetype to = newline < 0 ? all.size() : newline + 1;
            m_lines.append(all.sliced(from, to - from));
            from = to;
        }
    }
    const QFileInfo info(m_path);
    m_fileSize = info.exists() ? info.size() : -1;
    m_fileModified = info.exists() ? info.lastModified() : QDateTime();

    for (const Entry &entry : parse(m_lines).entries) {
        if (entry.value)
            m_values.insert(entry.key, *entry.value);
        else
            qCWarning(lcStore) << "keeping the unreadable value of" << entry.key << "as it stands";
    }
}

void IniKeyValueStore::replaceKey(const QString &key, const std::optional<QByteArray> &line)
{
    const Layout layout = parse(m_lines);
    QList<qsizetype> stale;
    qsizetype topLevel = -1;
    for (const Entry &entry : layout.entries) {
        if (entry.key != key)
            continue;
        stale.append(entry.line);
        if (!entry.inSection)
            topLevel = entry.line;
    }
    if (line && topLevel >= 0) {
        // The key's own line is rewritten where it stands, with its end; further copies of
        // the key go.
        m_lines[topLevel] = *line + lineEnd(m_lines.at(topLevel)).toByteArray();
        stale.removeOne(topLevel);
    }
    for (auto it = stale.crbegin(); it != stale.crend(); ++it)
        m_lines.removeAt(*it);
    if (!line || topLevel >= 0)
        return;
    // A new key joins the lines before the first section (lines removed above were all inside
    // sections, after it), ahead of the blank lines that set the section apart.
    const QByteArray end = newLineEnd(m_lines);
    if (m_lines.isEmpty())
        m_lines.append(fileHeader + end);
    qsizetype at = layout.firstSection >= 0 ? layout.firstSection : m_lines.size();
    while (layout.firstSection >= 0 && at > 0 && lineText(m_lines.at(at - 1)).trimmed().isEmpty())
        --at;
    // A last line without an end gets one before the new line follows it.
    if (at > 0 && lineEnd(m_lines.at(at - 1)).isEmpty())
        m_lines[at - 1] += end;
    m_lines.insert(at, *line + end);
}

bool IniKeyValueStore::save()
{
    QByteArray content;
    for (const QByteArray &line : std::as_const(m_lines))
        content += line;
    const std::optional<KeyValueStoreWriteFailure> failure = writeFile(content);
    const bool changed = failure != m_failure;
    if (failure && changed) {
        qCWarning(lcStore).nospace() << "could not write " << m_path << " (" << stepName(failure->step) << "): "
                                     << (failure->error ? qt_error_string(failure->error)
                                                        : QStringLiteral("the copy came out another size"))
                                     << "; the file stays as it was, the values stay in force until a write succeeds";
    } else if (!failure) {
        if (m_failure)
            qCInfo(lcStore) << "wrote" << m_path << "again, with every value";
        m_unsaved.clear();
    }
    m_failure = failure;
    const QFileInfo info(m_path);
    m_fileSize = info.exists() ? info.size() : -1;
    m_fileModified = info.exists() ? info.lastModified() : QDateTime();
    return changed;
}

std::optional<KeyValueStoreWriteFailure> IniKeyValueStore::writeFile(const QByteArray &content) const
{
    using Step = KeyValueStoreWriteFailure::Step;
    const auto injected = [this](Step step) { return m_fault ? m_fault(step) : 0; };

    // Written where the file is, at the end of its links: every link keeps pointing at it.
    const LinkedFile linked = linkedFile(m_path);
    if (linked.error)
        return KeyValueStoreWriteFailure{m_path, Step::open, linked.error};
    const QFileInfo &target = linked.file;
    const QByteArray targetPath = QFile::encodeName(target.absoluteFilePath());
    const QByteArray folder = QFile::encodeName(target.absolutePath());
    struct stat existing {};
    const bool exists = ::stat(targetPath.constData(), &existing) == 0;

    QByteArray copyPath;
    int fd = -1;
    int inFlight = -1; // holds the copy's lock until it is in the file's place
    const auto fail = [&](Step step, int error) {
        if (fd >= 0)
            ::close(fd);
        if (inFlight >= 0)
            ::close(inFlight);
        if (!copyPath.isEmpty())
            ::unlink(copyPath.constData());
        return KeyValueStoreWriteFailure{m_path, step, error};
    };

    // A file or folder the user may not change is left alone: the rename below would replace
    // a read-only file in a writable folder, and root may write anywhere.
    if (const int error = lockedBy(folder, true))
        return KeyValueStoreWriteFailure{m_path, Step::open, error};
    if (const int error = exists ? lockedBy(targetPath, false) : 0)
        return KeyValueStoreWriteFailure{m_path, Step::rename, error};

    // The copy, beside the file (a rename stays within one file system), with the file's mode.
    if (const int error = injected(Step::open))
        return fail(Step::open, error);
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        const QByteArray candidate =
            folder + '/' + copyName(QFile::encodeName(target.fileName()), QRandomGenerator::global()->generate64());
        fd = ::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            copyPath = candidate;
        else if (errno != EEXIST)
            break;
    }
    if (fd < 0)
        return fail(Step::open, errno);
    // Locked while it is written, so that another start's clean-up passes it by (the lock
    // lives as long as either descriptor). A file system without locks still takes the write.
    ::flock(fd, LOCK_EX | LOCK_NB);
    if ((inFlight = ::fcntl(fd, F_DUPFD_CLOEXEC, 0)) < 0)
        return fail(Step::open, errno);
    if (exists && ::fchmod(fd, existing.st_mode & 07777) != 0)
        return fail(Step::open, errno);

    // The whole content, through short writes; a fault stops it halfway, as a full disk does.
    const int writeFault = injected(Step::write);
    const qsizetype end = writeFault ? content.size() / 2 : content.size();
    for (qsizetype written = 0; written < end;) {
        const ssize_t n = ::write(fd, content.constData() + written, size_t(end - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(Step::write, n < 0 ? errno : EIO);
        written += n;
    }
    if (writeFault)
        return fail(Step::write, writeFault);

    if (const int error = injected(Step::sync))
        return fail(Step::sync, error);
    if (::fsync(fd) != 0)
        return fail(Step::sync, errno);

    // What the disk holds is what was meant, or the file is not replaced.
    struct stat written {};
    if (::fstat(fd, &written) != 0)
        return fail(Step::verify, errno);
    if (written.st_size != content.size() || injected(Step::verify))
        return fail(Step::verify, 0);

    const int closeFault = injected(Step::close);
    const int closed = ::close(fd);
    fd = -1;
    if (closeFault)
        return fail(Step::close, closeFault);
    if (closed != 0)
        return fail(Step::close, errno);

    if (const int error = injected(Step::rename))
        return fail(Step::rename, error);
    if (::rename(copyPath.constData(), targetPath.constData()) != 0)
        return fail(Step::rename, errno);
    ::close(inFlight);
    // The rename itself on the disk; the file is whole either way.
    if (const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}

} // namespace velarix
