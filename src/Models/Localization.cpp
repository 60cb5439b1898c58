#include "Models/Localization.h"

#include "platform/KeyValueStore.h"

#include <QDir>
#include <QLocale>
#include <QMutex>
#include <QTranslator>
#include <atomic>
#include <map>
#include <memory>

namespace velarix {

namespace {

// One fixed context for every table: texts are keyed by their English wording alone.
constexpr const char *kContext = "Velarix";

// A function-local static, so the mutex exists on first use whatever the order of static
// initialisation. It guards bundleCache.
QMutex &bundleMutex()
{
    static QMutex mutex;
    return mutex;
}

// Owns every bundle made: a reference handed out stays valid until the process ends.
std::map<QString, std::unique_ptr<LocalizedBundle>> &bundleCache()
{
    static std::map<QString, std::unique_ptr<LocalizedBundle>> cache;
    return cache;
}

// Marks that setCurrentInterfaceLanguage has not been called yet, so reads fall back to the
// key-value store.
constexpr int kUnset = -1;
std::atomic<int> currentLanguage{kUnset};

} // namespace

LocalizedBundle::LocalizedBundle(QString code)
    : m_code(std::move(code))
{
    const QDir dir(QStringLiteral(":/i18n"));
    // A code of "de" matches every file ending in "_de.qm". QDir::Name sorting fixes the order in
    // which the tables are asked.
    const QStringList files =
        dir.entryList({QStringLiteral("*_") + m_code + QStringLiteral(".qm")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        auto translator = std::make_unique<QTranslator>();
        // A file that fails to load is skipped, so hasTables counts only the tables that loaded.
        if (translator->load(dir.filePath(file)))
            m_translators.push_back(std::move(translator));
    }
}

LocalizedBundle::~LocalizedBundle() = default;

QString LocalizedBundle::localizedString(const QString &english) const
{
    // An empty text comes back unchanged without asking any table.
    if (english.isEmpty())
        return english;
    const QByteArray key = english.toUtf8();
    for (const auto &translator : m_translators) {
        const QString text = translator->translate(kContext, key.constData());
        // An empty answer means this table has no entry, so the next table is tried. The first
        // non-empty answer wins.
        if (!text.isEmpty())
            return text;
    }
    return english;
}

QString LocalizedBundle::localizedString(const QString &english, const char *disambiguation) const
{
    // A null or empty disambiguation falls back to the plain lookup.
    if (english.isEmpty() || !disambiguation || !*disambiguation)
        return localizedString(english);
    // A table without an entry for this meaning answers with its plain one, and the tables are
    // asked one after another: such an answer must not hide the entry a later table holds. A
    // table holding the entry also holds the plain one (its disambiguation survives compiling
    // only so), so an answer that differs from the table's plain one is the entry itself; where
    // the two read alike, the plain lookup gives the same words.
    const QByteArray key = english.toUtf8();
    for (const auto &translator : m_translators) {
        const QString text = translator->translate(kContext, key.constData(), disambiguation);
        if (!text.isEmpty() && text != translator->translate(kContext, key.constData()))
            return text;
    }
    // When no table holds the entry for this meaning, the plain lookup answers, and it gives
    // English when that is missing too.
    return localizedString(english);
}

QString systemLanguageCode()
{
    static const QStringList supported = {QStringLiteral("en"), QStringLiteral("ru"), QStringLiteral("es"),
                                          QStringLiteral("hi"), QStringLiteral("de"), QStringLiteral("fr")};
    // The system languages come in order of preference and the first supported one wins. For
    // example, "pt-BR", "de-DE" skips "pt" and returns "de".
    for (QString tag : QLocale::system().uiLanguages()) {
        tag.replace(QLatin1Char('_'), QLatin1Char('-'));
        const QString base = tag.section(QLatin1Char('-'), 0, 0).toLower();
        // Traditional Chinese (script "hant" or region TW, HK or MO) is skipped, not mapped. For
        // example, "zh_TW" becomes "zh-TW", rest is "-tw", and the loop moves on, while "zh-CN"
        // gives "zh-Hans".
        if (base == QLatin1String("zh")) {
            const QString rest = tag.mid(2).toLower();
            if (rest.contains(QLatin1String("hant")) || rest.contains(QLatin1String("-tw"))
                || rest.contains(QLatin1String("-hk")) || rest.contains(QLatin1String("-mo")))
                continue;
            return QStringLiteral("zh-Hans");
        }
        if (supported.contains(base))
            return base;
    }
    return QStringLiteral("en");
}

const LocalizedBundle &localizedBundle(AppLanguage language)
{
    // The code is resolved before the lock and on every call, so a changed system language gets
    // its own bundle.
    const QString code = language == AppLanguage::system ? systemLanguageCode() : lprojCode(language);
    QMutexLocker lock(&bundleMutex());
    // operator[] inserts an empty pointer on the first request. Building the bundle under the lock
    // makes exactly one per code. Map nodes are never erased, so the returned reference stays
    // valid.
    std::unique_ptr<LocalizedBundle> &bundle = bundleCache()[code];
    if (!bundle)
        bundle = std::make_unique<LocalizedBundle>(code);
    return *bundle;
}

QString formatLocalized(const QString &format, const QVariantList &arguments, const QLocale &locale)
{
    QString out;
    out.reserve(format.size() + 16);
    // Counts the slots of specifiers without a position. Positional ones do not advance it.
    int next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        // A lone '%' at the very end is copied as is.
        if (c != QLatin1Char('%') || i + 1 >= format.size()) {
            out.append(c);
            continue;
        }
        qsizetype j = i + 1;
        if (format.at(j) == QLatin1Char('%')) {
            out.append(QLatin1Char('%'));
            i = j;
            continue;
        }
        // Optional position "N$".
        int index = -1;
        qsizetype k = j;
        while (k < format.size() && format.at(k).isDigit())
            ++k;
        // Digits count as a position only when a '$' follows. "%2$@" gives index 1.
        if (k > j && k < format.size() && format.at(k) == QLatin1Char('$')) {
            index = format.mid(j, k - j).toInt() - 1;
            j = k + 1;
        }
        // Optional precision ".N".
        int precision = -1;
        if (j < format.size() && format.at(j) == QLatin1Char('.')) {
            qsizetype p = j + 1;
            while (p < format.size() && format.at(p).isDigit())
                ++p;
            // "%.2f" gives precision 2. "%.f" gives toInt of an empty string, which is 0.
            precision = format.mid(j + 1, p - j - 1).toInt();
            j = p;
        }
        // Length modifiers are skipped, so "%ld" and "%lld" read as "%d".
        while (j < format.size() && (format.at(j) == QLatin1Char('l') || format.at(j) == QLatin1Char('h')))
            ++j;
        // A specifier cut off by the end of the format is copied literally from its '%'.
        if (j >= format.size()) {
            out.append(format.mid(i));
            break;
        }
        const QChar conv = format.at(j);
        // With ["a", "b"], "%2$@ %1$@" gives "b a", and "%@ %@" gives "a b".
        const int argIndex = index >= 0 ? index : next++;
        // A missing argument is an invalid QVariant, which converts to an empty string or to zero.
        const QVariant arg = argIndex < arguments.size() ? arguments.at(argIndex) : QVariant();
        switch (conv.unicode()) {
        case '@':
            out.append(arg.toString());
            break;
        case 'd':
        case 'i':
            out.append(QString::number(arg.toLongLong()));
            break;
        case 'u':
            out.append(QString::number(arg.toULongLong()));
            break;
        case 'f':
            // Only "%f" uses the locale. Precision defaults to 6. For example, 3.14159 with "%.2f"
            // in a German locale gives "3,14".
            out.append(locale.toString(arg.toDouble(), 'f', precision < 0 ? 6 : precision));
            break;
        default:
            // An unknown conversion such as "%x" is copied literally.
            out.append(format.mid(i, j - i + 1));
            break;
        }
        // Leaves i on the conversion character, so the loop's ++i resumes after it.
        i = j;
    }
    return out;
}

QString localizedText(AppLanguage language, const QString &english, const QVariantList &arguments)
{
    const QString text = localizedBundle(language).localizedString(english);
    // Without arguments the text is not formatted, so a "%%" in it stays doubled.
    if (arguments.isEmpty())
        return text;
    return formatLocalized(text, arguments, locale(language));
}

AppLanguage interfaceLanguageFromDefaults()
{
    const auto raw = KeyValueStore::shared().stringValue(QStringLiteral("vx.appLanguage"));
    if (!raw)
        return AppLanguage::system;
    // An unknown stored value also falls back to `system`.
    return appLanguageFromRawValue(*raw).value_or(AppLanguage::system);
}

AppLanguage currentInterfaceLanguage()
{
    // The acquire load pairs with the release store in setCurrentInterfaceLanguage.
    const int value = currentLanguage.load(std::memory_order_acquire);
    if (value == kUnset)
        return interfaceLanguageFromDefaults();
    return static_cast<AppLanguage>(value);
}

void setCurrentInterfaceLanguage(AppLanguage language)
{
    currentLanguage.store(static_cast<int>(language), std::memory_order_release);
}

QString localizedFormat(const QString &english, const QVariantList &arguments)
{
    return localizedText(currentInterfaceLanguage(), english, arguments);
}

QString localizedFormatFromDefaults(const QString &english, const QVariantList &arguments)
{
    return localizedText(interfaceLanguageFromDefaults(), english, arguments);
}

} // namespace velarix
