/*
 * Exercises the INI-backed key-value store, the settings model built on it and the in-memory
 * secret store through Qt Test. Most cases write a settings file into a temporary folder, either
 * by hand or through QSettings. They then open an IniKeyValueStore on it and check both the typed
 * values it reads back and the exact bytes it leaves on disk. A hook passed to the store's
 * constructor is called at each write step, which lets cases force errors, kill a child process or
 * open a second store mid-write. Other cases need root to mount a small tmpfs, change ownership or
 * set immutable flags.
 */
#include "Models/AppSettings.h"
#include "platform/memory/MemorySecretStore.h"
#include "platform/qt/IniKeyValueStore.h"
#include "support/FileWrites.h"
#include "support/ImmutableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>


using namespace velarix;

// Each private slot is a test that QTEST_GUILESS_MAIN runs; a slot with a _data twin runs once per
// row that twin adds, and fetches the columns by name.
class StoresTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void iniKeepsTypesAcrossReopen();
    void iniReadsLinesWrittenByHand_data();
    void iniReadsLinesWrittenByHand();
    void iniReadsWhatQSettingsWrites();
    void iniReadsStringsQSettingsWrites_data();
    void iniReadsStringsQSettingsWrites();
    void iniReadsSectionLinesAsQSettingsDoes_data();
    void iniReadsSectionLinesAsQSettingsDoes();
    void iniKeepsLinesItDoesNotWrite();
    void iniKeepsLineEnds_data();
    void iniKeepsLineEnds();
    void iniWritesABatchOnce();
    void iniKeepsJsonDataReadable();
    // The two failure slots differ in where errors come from: the first injects them through the
    // store's step hook, the second makes the kernel itself refuse.
    void iniKeepsTheFileWhenAWriteStepFails_data();
    void iniKeepsTheFileWhenAWriteStepFails();
    void iniKeepsTheFileWhenTheSystemRefuses_data();
    void iniKeepsTheFileWhenTheSystemRefuses();
    void iniWritesTheFileAtTheEndOfItsLinks_data();
    void iniWritesTheFileAtTheEndOfItsLinks();
    void iniRemovesOnlyItsOwnLeftoverCopies_data();
    void iniRemovesOnlyItsOwnLeftoverCopies();
    void iniLeavesTheCopyOfAWriteUnderWay_data();
    void iniLeavesTheCopyOfAWriteUnderWay();
    void settingsLoadFromAHandWrittenFile();
    void memorySecretsScriptedFailures();
};

// Writes values of each kind through one store, lets it go out of scope, then reads them through a
// fresh store on the same path, so every check depends on what reached the file. The nested folder
// does not exist beforehand, so the first write has to create it.
void StoresTest::iniKeepsTypesAcrossReopen()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nested/settings.ini"));
    // The data mixes JSON-looking text with a newline and an embedded NUL, so it round-trips only
    // if the store's data encoding copes with bytes that are neither JSON nor a single line.
    static constexpr char pairBytes[] = "[{\"id\":\"A\",\"enabled\":true}]\n\0binary";
    const QByteArray pairs(pairBytes, sizeof pairBytes - 1); // the NUL inside kept, the final one not
    {
        // Scoped so this store is gone before the second one opens the file.
        IniKeyValueStore store(path);
        store.setBool(QStringLiteral("vx.autoReplace"), false);
        store.setString(QStringLiteral("vx.provider"), QStringLiteral("true"));
        store.setString(QStringLiteral("vx.prompt"), QStringLiteral("Line one\nLine \"two\" = ünïcode 文"));
        store.setString(QStringLiteral("vx.model.Smart Offline"), QStringLiteral("hymt2-7b-q4-k-m"));
        store.setData(QStringLiteral("vx.pairs"), pairs);
        // Setting and then removing a key checks that removal is written too, and not just that
        // the set was skipped.
        store.setString(QStringLiteral("gone"), QStringLiteral("x"));
        store.remove(QStringLiteral("gone"));
    }
    IniKeyValueStore reopened(path);
    // A stored false survives as a boolean, a string "true" stays a string.
    QCOMPARE(reopened.boolValue(QStringLiteral("vx.autoReplace")), std::optional<bool>(false));
    QCOMPARE(reopened.boolValue(QStringLiteral("vx.provider")), std::nullopt);
    QCOMPARE(reopened.stringValue(QStringLiteral("vx.provider")), std::optional<QString>(QStringLiteral("true")));
    QCOMPARE(reopened.stringValue(QStringLiteral("vx.prompt")).value(),
             QStringLiteral("Line one\nLine \"two\" = ünïcode 文"));
    QCOMPARE(reopened.stringValue(QStringLiteral("vx.model.Smart Offline")).value(), QStringLiteral("hymt2-7b-q4-k-m"));
    QCOMPARE(reopened.dataValue(QStringLiteral("vx.pairs")).value(), pairs);
    QVERIFY(!reopened.contains(QStringLiteral("gone")));
    // A data value does not read as a string: each accessor answers only for its own type.
    QCOMPARE(reopened.stringValue(QStringLiteral("vx.pairs")), std::nullopt);
}

namespace {

// Writes content to settings.ini in the temporary folder and returns its path, or an empty string
// if opening failed or fewer bytes were written; callers do not check for the empty case.
QString writeFile(const QTemporaryDir &dir, const QByteArray &content)
{
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return {};
    return path;
}

// Returns the whole file, or an empty array when it cannot be opened, so a missing file compares
// equal to an empty one.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each row holds one hand-typed line, the key to look up, and the value the store should yield.
// The value's type matters as much as its content, because the test compares type ids.
void StoresTest::iniReadsLinesWrittenByHand_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("expected"); // invalid: unreadable

    const QString provider = QStringLiteral("vx.provider");
    QTest::newRow("plain text") << QByteArray("vx.provider=ChatGPT") << provider << QVariant(QStringLiteral("ChatGPT"));
    QTest::newRow("spaces around") << QByteArray("  vx.provider =  ChatGPT  ") << provider
                                   << QVariant(QStringLiteral("ChatGPT"));
    // A trailing carriage return from a CRLF file is not part of the value.
    QTest::newRow("CRLF") << QByteArray("vx.provider=ChatGPT\r") << provider << QVariant(QStringLiteral("ChatGPT"));
    QTest::newRow("plain text with commas") << QByteArray("vx.prompt=Translate, please: {text}")
                                            << QStringLiteral("vx.prompt")
                                            << QVariant(QStringLiteral("Translate, please: {text}"));
    QTest::newRow("key with a space") << QByteArray("vx.model.Smart Offline=hymt2") << QStringLiteral("vx.model.Smart Offline")
                                      << QVariant(QStringLiteral("hymt2"));
    // Only the bare words true and false become booleans; the yes row below stays text.
    QTest::newRow("true") << QByteArray("vx.autoReplace=true") << QStringLiteral("vx.autoReplace") << QVariant(true);
    QTest::newRow("false") << QByteArray("vx.autoReplace=false") << QStringLiteral("vx.autoReplace") << QVariant(false);
    QTest::newRow("other words stay text") << QByteArray("vx.autoReplace=yes") << QStringLiteral("vx.autoReplace")
                                           << QVariant(QStringLiteral("yes"));
    QTest::newRow("quoted JSON string") << QByteArray(R"(vx.prompt="Say \"hi\"\n\u6587 = ok")")
                                        << QStringLiteral("vx.prompt")
                                        << QVariant(QStringLiteral("Say \"hi\"\n\u6587 = ok"));
    // Quoting turns a boolean word into text.
    QTest::newRow("quoted true is text") << QByteArray(R"(vx.autoReplace="true")") << QStringLiteral("vx.autoReplace")
                                         << QVariant(QStringLiteral("true"));
    // Unquoted text that parses as a JSON array or object is data, returned as a QByteArray
    // holding the text as written.
    QTest::newRow("JSON array is data") << QByteArray(R"(vx.pairs=[{"source":"English"}])") << QStringLiteral("vx.pairs")
                                        << QVariant(QByteArray(R"([{"source":"English"}])"));
    QTest::newRow("JSON object is data") << QByteArray(R"(vx.manualTranslationHotKey={"keyCode":2})")
                                         << QStringLiteral("vx.manualTranslationHotKey")
                                         << QVariant(QByteArray(R"({"keyCode":2})"));
    // Brackets alone do not make data: the text has to parse as JSON.
    QTest::newRow("brackets that are no JSON are text") << QByteArray("vx.prompt=[draft]") << QStringLiteral("vx.prompt")
                                                        << QVariant(QStringLiteral("[draft]"));
    // The @data: prefix carries base64. The expected bytes contain a NUL, so the row builds them
    // with an explicit length of four.
    QTest::newRow("base64 data") << QByteArray("vx.pairs=@data:AGJpbg==") << QStringLiteral("vx.pairs")
                                 << QVariant(QByteArray("\0bin", 4));
    // QSettings' @ByteArray form, with its backslash escapes, is read as data as well.
    QTest::newRow("Qt byte array") << QByteArray(R"(vx.pairs=@ByteArray(a\0\x62\xff))") << QStringLiteral("vx.pairs")
                                   << QVariant(QByteArray("a\0b\xff", 4));
    // Keys may carry percent escapes, as QSettings writes them, so %20 is looked up as a space.
    QTest::newRow("percent-escaped key") << QByteArray("vx.model.Fast%20Offline=m") << QStringLiteral("vx.model.Fast Offline")
                                         << QVariant(QStringLiteral("m"));
    // These last rows are lines the store cannot read: an unclosed quote, base64 that does not
    // decode, a serialized QVariant and a commented-out line.
    QTest::newRow("unterminated quote") << QByteArray(R"(vx.prompt="half)") << QStringLiteral("vx.prompt") << QVariant();
    QTest::newRow("broken base64") << QByteArray("vx.pairs=@data:***") << QStringLiteral("vx.pairs") << QVariant();
    QTest::newRow("Qt variant") << QByteArray(R"(vx.when=@Variant(\0\0\0\x7f))") << QStringLiteral("vx.when") << QVariant();
    QTest::newRow("comment") << QByteArray("# vx.provider=ChatGPT") << provider << QVariant();
}

// Puts the row's line between a comment and a boolean line, so each row also checks that one odd
// line does not upset the parsing of its neighbours.
void StoresTest::iniReadsLinesWrittenByHand()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, key);
    QFETCH(QVariant, expected);
    QTemporaryDir dir;
    const QString path = writeFile(dir, "# written by hand\n" + line + "\nvx.hasSeenOnboarding=true\n");
    IniKeyValueStore store(path);
    const QVariant value = store.value(key);
    // Checking the type id makes a row fail when the content matches but the kind differs, such as
    // text read where data or a bool was expected.
    QCOMPARE(value.typeId(), expected.typeId());
    QCOMPARE(value, expected);
    QCOMPARE(store.boolValue(QStringLiteral("vx.hasSeenOnboarding")), std::optional<bool>(true));
}

// Lets QSettings write a file in its own INI dialect, under a [General] section and with its own
// escaping, then checks that the store reads each kind it keeps. The QSize is a type the store
// does not keep, so the store must report that key as absent.
void StoresTest::iniReadsWhatQSettingsWrites()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    // Leading spaces, a trailing tab, commas, semicolons, quotes and an equals sign are all things
    // QSettings has to quote or escape for the value to survive.
    const QString prompt = QStringLiteral("  Line one\nLine \"two\" = ünïcode 文, x; y\t");
    // 22 is the full length of the literal; the explicit count keeps the bytes past the NUL, and
    // those include bytes that are not valid UTF-8.
    const QByteArray binary("[{\"id\":\"A\"}]\n\0bin\xff\x80 \xc3\xa9", 22);
    {
        QSettings qt(path, QSettings::IniFormat);
        qt.setValue(QStringLiteral("vx.autoReplace"), false);
        qt.setValue(QStringLiteral("vx.provider"), QStringLiteral("ChatGPT"));
        qt.setValue(QStringLiteral("vx.prompt"), prompt);
        qt.setValue(QStringLiteral("vx.at"), QStringLiteral("@home"));
        qt.setValue(QStringLiteral("vx.model.Smart Offline"), QStringLiteral("hymt2"));
        qt.setValue(QStringLiteral("vx.blob"), binary);
        qt.setValue(QStringLiteral("vx.size"), QSize(3, 4));
        // A slash in a key is a group for QSettings, and the store is expected to read it back
        // under the same full key.
        qt.setValue(QStringLiteral("group/inner"), QStringLiteral("v"));
        // sync forces the write now so the status reflects it, and the end of the scope destroys
        // the QSettings before the store reads the file.
        qt.sync();
        QCOMPARE(qt.status(), QSettings::NoError);
    }
    // Confirms the file really is in QSettings' sectioned form, because every later check relies
    // on the store reading keys inside [General].
    QVERIFY(readFile(path).startsWith("[General]"));

    // Shared by the first store and by a fresh one after the rewrite, so both the untouched keys
    // and the changed provider are checked against the same expectations.
    const auto check = [&](const IniKeyValueStore &store, const QString &provider) {
        QCOMPARE(store.boolValue(QStringLiteral("vx.autoReplace")), std::optional<bool>(false));
        QCOMPARE(store.stringValue(QStringLiteral("vx.provider")), std::optional<QString>(provider));
        QCOMPARE(store.stringValue(QStringLiteral("vx.prompt")), std::optional<QString>(prompt));
        QCOMPARE(store.stringValue(QStringLiteral("vx.at")), std::optional<QString>(QStringLiteral("@home")));
        QCOMPARE(store.stringValue(QStringLiteral("vx.model.Smart Offline")), std::optional<QString>(QStringLiteral("hymt2")));
        QCOMPARE(store.dataValue(QStringLiteral("vx.blob")), std::optional<QByteArray>(binary));
        QCOMPARE(store.stringValue(QStringLiteral("group/inner")), std::optional<QString>(QStringLiteral("v")));
        QVERIFY(!store.contains(QStringLiteral("vx.size")));
    };
    IniKeyValueStore store(path);
    check(store, QStringLiteral("ChatGPT"));

    // Writing one key rewrites that key only; Qt still reads the rest as it wrote it.
    store.setString(QStringLiteral("vx.provider"), QStringLiteral("Gemini"));
    // The temporary store re-reads the file from disk. The QSettings reads after it confirm that
    // the rewrite left QSettings' own encodings of prompt, blob and size intact, including the
    // size the store does not understand.
    check(IniKeyValueStore(path), QStringLiteral("Gemini"));
    QSettings qt(path, QSettings::IniFormat);
    QCOMPARE(qt.value(QStringLiteral("vx.prompt")).toString(), prompt);
    QCOMPARE(qt.value(QStringLiteral("vx.blob")).toByteArray(), binary);
    QCOMPARE(qt.value(QStringLiteral("vx.size")).toSize(), QSize(3, 4));
}

// Each row is a string for QSettings to write. The rows cover what QSettings escapes or quotes:
// control characters, spaces at the ends, separators, a leading @ that must not pass for a typed
// value, and JSON-looking text that the store must not take as data.
void StoresTest::iniReadsStringsQSettingsWrites_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("line"); // the line QSettings writes, where the row is about it

    QTest::newRow("escapes without quotes") << QStringLiteral("Line one\nsay \"hi\"")
                                            << QByteArray(R"(vx.v=Line one\nsay \"hi\")");
    QTest::newRow("tab and backslash") << QStringLiteral("a\tb\\c \\x41") << QByteArray(R"(vx.v=a\tb\\c \\x41)");
    QTest::newRow("control character") << QStringLiteral("bell\a \x01 end") << QByteArray();
    QTest::newRow("carriage return") << QStringLiteral("a\rb") << QByteArray(R"(vx.v=a\rb)");
    QTest::newRow("non-ASCII") << QStringLiteral("ünï 文 ✓") << QByteArray();
    QTest::newRow("spaces at the ends") << QStringLiteral("  both ends \t") << QByteArray();
    QTest::newRow("commas and semicolons") << QStringLiteral("a, b; c") << QByteArray();
    QTest::newRow("quotes inside") << QStringLiteral("say \"a, b\"") << QByteArray();
    QTest::newRow("equals and hash") << QStringLiteral("#a=b") << QByteArray();
    QTest::newRow("leading at sign") << QStringLiteral("@String(x)") << QByteArray();
    // A null QString is written as an empty value and must come back as a string, not as missing.
    QTest::newRow("empty") << QString() << QByteArray("vx.v=");
    QTest::newRow("JSON-looking text") << QStringLiteral("{\"a\": 1}") << QByteArray();
}

// QSettings writes in its own scope and its destructor flushes the file before it is read. The
// line check puts newlines on both sides so it matches a whole line, and it prints the file on
// failure.
void StoresTest::iniReadsStringsQSettingsWrites()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, line);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    {
        QSettings qt(path, QSettings::IniFormat);
        qt.setValue(QStringLiteral("vx.v"), text);
    }
    const QByteArray file = readFile(path);
    QVERIFY2(line.isEmpty() || file.contains("\n" + line + "\n"), file.constData());
    IniKeyValueStore store(path);
    // The value must be a string even when its text looks like JSON or an @ form.
    QCOMPARE(store.value(QStringLiteral("vx.v")).typeId(), int(QMetaType::QString));
    QCOMPARE(store.stringValue(QStringLiteral("vx.v")), std::optional<QString>(text));
}

void StoresTest::iniReadsSectionLinesAsQSettingsDoes_data()
{
    // Lines inside a section as a person might type them: QSettings' own reading decides.
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("escapes") << QByteArray(R"(Line one\nsay \"hi\")");
    QTest::newRow("unknown escape stands for nothing") << QByteArray(R"(a \q b\,c)");
    QTest::newRow("hex and octal") << QByteArray(R"(\x4e2d\x6587 \101\x4g)");
    QTest::newRow("hex escape with no digits") << QByteArray(R"(a\x)");
    QTest::newRow("spaces around") << QByteArray("   spaced  out \t ");
    QTest::newRow("escaped space at the end stays") << QByteArray(R"(a \x20)");
    QTest::newRow("quoted parts") << QByteArray(R"(a "quoted, part;" b  "  c  "  )");
    QTest::newRow("escaped quote") << QByteArray(R"(a \"q\" "  b")");
    QTest::newRow("comment") << QByteArray("value ; a comment");
    QTest::newRow("escaped quote before a comment") << QByteArray(R"(a\";b)");
    QTest::newRow("list") << QByteArray("a, b");
    QTest::newRow("at sign doubled") << QByteArray("@@home");
    QTest::newRow("Qt string") << QByteArray("@String(x y)");
    QTest::newRow("Qt string with a comma is a list") << QByteArray("@String(x, y)");
    QTest::newRow("other at form is text") << QByteArray("@Rect(1 2)");
    QTest::newRow("Qt invalid") << QByteArray("@Invalid()");
    QTest::newRow("Qt size") << QByteArray("@Size(3 4)");
    QTest::newRow("size of three arguments is text") << QByteArray("@Size(3  4)");
    QTest::newRow("Qt variant") << QByteArray(R"(@Variant(\0\0\0\x7f))");
    QTest::newRow("empty quotes") << QByteArray(R"("")");
}

// Reads each line with QSettings first and takes its result as the expectation. Wherever QSettings
// yields a string, the store must yield the same string; otherwise the store must not claim the
// key.
void StoresTest::iniReadsSectionLinesAsQSettingsDoes()
{
    QFETCH(QByteArray, value);
    QTemporaryDir dir;
    const QString path = writeFile(dir, "[General]\nvx.v=" + value + "\nvx.next=1\n");
    const QVariant qt = QSettings(path, QSettings::IniFormat).value(QStringLiteral("vx.v"));
    IniKeyValueStore store(path);
    if (qt.typeId() == QMetaType::QString) {
        QCOMPARE(store.value(QStringLiteral("vx.v")).typeId(), int(QMetaType::QString));
        QCOMPARE(store.stringValue(QStringLiteral("vx.v")), std::optional<QString>(qt.toString()));
    } else {
        // A list, a type this store does not keep, or nothing: not read, and the line stays.
        QVERIFY2(!store.contains(QStringLiteral("vx.v")), qt.typeName());
    }
    // The following line checks that parsing resumes after whatever the row held; 1 comes back as
    // the string "1".
    QCOMPARE(store.stringValue(QStringLiteral("vx.next")), std::optional<QString>(QStringLiteral("1")));
}

// Starts from a file with a comment, a readable key, an unclosed quote, a free-text line, a blank
// line and a section holding a serialized QVariant. The store must read around the bad lines and
// keep every byte it did not write. It places its new key after the last line before the blank
// line that precedes the section.
void StoresTest::iniKeepsLinesItDoesNotWrite()
{
    QTemporaryDir dir;
    const QByteArray handWritten = "# my notes: keep ChatGPT\n"
                                   "vx.provider=ChatGPT\n"
                                   "vx.prompt=\"half\n"
                                   "just some words\n"
                                   "\n"
                                   "[General]\n"
                                   "vx.when=@Variant(\\0\\0\\0\\x7f)\n";
    const QString path = writeFile(dir, handWritten);
    {
        IniKeyValueStore store(path);
        QVERIFY(!store.contains(QStringLiteral("vx.prompt")));
        store.setBool(QStringLiteral("vx.autoReplace"), false);
        // Removing a key that is not there must leave the file untouched; the exact comparison
        // below covers this.
        store.remove(QStringLiteral("vx.notThere"));
    }
    // What Velarix did not write stays byte for byte; its own key joins the lines before the section.
    const QByteArray afterSave = readFile(path);
    QCOMPARE(afterSave, QByteArray("# my notes: keep ChatGPT\n"
                                   "vx.provider=ChatGPT\n"
                                   "vx.prompt=\"half\n"
                                   "just some words\n"
                                   "vx.autoReplace=false\n"
                                   "\n"
                                   "[General]\n"
                                   "vx.when=@Variant(\\0\\0\\0\\x7f)\n"));

    // An edit made while Velarix runs survives Velarix's next write.
    IniKeyValueStore store(path);
    // Appends behind the open store's back, so the next set has to merge with the file as it is
    // now, not write out the content it loaded.
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    file.write("vx.appLanguage=de\n");
    file.close();
    store.setBool(QStringLiteral("vx.autoReplace"), true);
    QVERIFY(readFile(path).contains("vx.appLanguage=de\n"));
    // After its own write, the store also holds the appended key.
    QCOMPARE(store.stringValue(QStringLiteral("vx.appLanguage")), std::optional<QString>(QStringLiteral("de")));

    // Writing a key that could not be read replaces its line, in place or out of its section.
    store.setString(QStringLiteral("vx.prompt"), QStringLiteral("whole"));
    store.setString(QStringLiteral("vx.when"), QStringLiteral("now"));
    const QByteArray rewritten = readFile(path);
    QVERIFY(rewritten.contains("vx.provider=ChatGPT\nvx.prompt=\"whole\"\njust some words\n"));
    QVERIFY(!rewritten.contains("@Variant"));
    IniKeyValueStore reopened(path);
    QCOMPARE(reopened.stringValue(QStringLiteral("vx.when")), std::optional<QString>(QStringLiteral("now")));
    QCOMPARE(reopened.stringValue(QStringLiteral("vx.prompt")), std::optional<QString>(QStringLiteral("whole")));
}

// Each row holds the file before and the exact bytes expected after vx.autoReplace is written
// three times.
void StoresTest::iniKeepsLineEnds_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after"); // once vx.autoReplace is written, however often

    QTest::newRow("LF") << QByteArray("# notes\nvx.provider=ChatGPT\n")
                        << QByteArray("# notes\nvx.provider=ChatGPT\nvx.autoReplace=false\n");
    QTest::newRow("CRLF") << QByteArray("# notes\r\nvx.provider=ChatGPT\r\n")
                          << QByteArray("# notes\r\nvx.provider=ChatGPT\r\nvx.autoReplace=false\r\n");
    // The extra carriage return stays in each line that had it, while the added line ends in a
    // plain CRLF.
    QTest::newRow("CR before CRLF") << QByteArray("# notes\r\r\nvx.provider=ChatGPT\r\r\n")
                                    << QByteArray("# notes\r\r\nvx.provider=ChatGPT\r\r\nvx.autoReplace=false\r\n");
    // Here the added line ends in LF, like the file's first line, even though the line above it
    // ends in CRLF.
    QTest::newRow("mixed") << QByteArray("# notes\nvx.provider=ChatGPT\r\n\r\n[General]\nvx.x=1\r\n")
                           << QByteArray("# notes\nvx.provider=ChatGPT\r\nvx.autoReplace=false\n\r\n[General]\nvx.x=1\r\n");
    // A last line without an ending gets an LF before the new key is added, and the new line is
    // ended too.
    QTest::newRow("no end on the last line") << QByteArray("# notes\nvx.provider=ChatGPT")
                                             << QByteArray("# notes\nvx.provider=ChatGPT\nvx.autoReplace=false\n");
    QTest::newRow("CRLF, no end on the last line")
        << QByteArray("# notes\r\nvx.provider=ChatGPT") << QByteArray("# notes\r\nvx.provider=ChatGPT\r\nvx.autoReplace=false\r\n");
    QTest::newRow("own line keeps its end") << QByteArray("vx.autoReplace=true\r\nvx.provider=ChatGPT\r\r\n")
                                            << QByteArray("vx.autoReplace=false\r\nvx.provider=ChatGPT\r\r\n");
    // The store's own last line, which had no ending, is rewritten without one.
    QTest::newRow("own last line without an end") << QByteArray("vx.provider=ChatGPT\r\nvx.autoReplace=true")
                                                  << QByteArray("vx.provider=ChatGPT\r\nvx.autoReplace=false");
    // An empty file gains a header comment above the first key.
    QTest::newRow("empty file") << QByteArray() << QByteArray("# Velarix settings\nvx.autoReplace=false\n");
}

// Writes false, true and false, re-reading the file with a fresh store after each write, so every
// intermediate write must be readable. The final bytes must equal the row's after value exactly,
// which holds only if repeated writes of one key neither add lines nor change line endings.
void StoresTest::iniKeepsLineEnds()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString path = writeFile(dir, before);
    IniKeyValueStore store(path);
    // Each write of a key, again and again, leaves the lines it does not own as they were.
    for (const bool value : {false, true, false}) {
        store.setBool(QStringLiteral("vx.autoReplace"), value);
        QCOMPARE(IniKeyValueStore(path).boolValue(QStringLiteral("vx.autoReplace")), std::optional<bool>(value));
    }
    QCOMPARE(readFile(path), after);
    IniKeyValueStore reopened(path);
    if (before.contains("vx.provider"))
        QCOMPARE(reopened.stringValue(QStringLiteral("vx.provider")), std::optional<QString>(QStringLiteral("ChatGPT")));
}

// FileWrites watches the path and counts the writes since it was last asked. A setValues call with
// three changes must count as one write, and two single sets as two.
void StoresTest::iniWritesABatchOnce()
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "# notes\nvx.gone=1\nvx.x=0\n");
    IniKeyValueStore store(path);
    test::FileWrites writes(path);
    QVERIFY(writes.isWatching());

    // The whole batch, in its order, in one write; an invalid value removes its key.
    store.setValues({{QStringLiteral("vx.x"), QVariant(QStringLiteral("12"))},
                     {QStringLiteral("vx.gone"), QVariant()},
                     {QStringLiteral("vx.y"), QVariant(true)}});
    QCOMPARE(writes.newWrites(), 1);
    // vx.gone's line is removed, vx.x is rewritten in place as a quoted string because it was set
    // as text, and the new vx.y goes at the end.
    QCOMPARE(readFile(path), QByteArray("# notes\nvx.x=\"12\"\nvx.y=true\n"));
    store.setString(QStringLiteral("vx.x"), QStringLiteral("13"));
    store.setString(QStringLiteral("vx.y"), QStringLiteral("14"));
    QCOMPARE(writes.newWrites(), 2);
}

// JSON data is written as its raw text on one line, with non-Latin text left unescaped. Data
// spread over several lines is stored compact, and reading it back yields the compact form rather
// than the bytes that were set.
void StoresTest::iniKeepsJsonDataReadable()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    const QByteArray pairs(R"([{"id":"A","source":"Русский","target":"中文"}])");
    {
        IniKeyValueStore store(path);
        store.setData(QStringLiteral("vx.pairs"), pairs);
        store.setData(QStringLiteral("vx.spread"), QByteArray("{\n  \"a\": [1, 2]\n}\n"));
    }
    const QByteArray file = readFile(path);
    QVERIFY2(file.contains("\nvx.pairs=" + pairs + "\n"), file.constData());
    IniKeyValueStore reopened(path);
    QCOMPARE(reopened.dataValue(QStringLiteral("vx.pairs")), std::optional<QByteArray>(pairs));
    QCOMPARE(reopened.dataValue(QStringLiteral("vx.spread")), std::optional<QByteArray>(R"({"a":[1,2]})"));
}

namespace {

using Step = KeyValueStoreWriteFailure::Step;

// The files in a folder, hidden ones too: a write leaves no copy of its own behind.
QStringList filesIn(const QString &folder)
{
    // QDir::Hidden is needed because the store's temporary copies start with a dot, as the
    // leftover names elsewhere in this file show.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// Shared starting file for the failure tests. It holds a readable provider and boolean, a
// free-text line, a blank line and a section with a value the store cannot read, so a recovered
// write can be checked for keeping all of them.
const QByteArray kHandWritten = "# my notes: keep ChatGPT\n"
                                "vx.provider=ChatGPT\n"
                                "vx.autoReplace=true\n"
                                "just some words\n"
                                "\n"
                                "[General]\n"
                                "vx.when=@Variant(\\0\\0\\0\\x7f)\n";

// What a store whose writes failed holds once a write succeeds: every value set meanwhile,
// every line it does not own.
void checkEverythingWritten(const QString &path)
{
    // The expected values are those the failure tests set while writes were refused, plus
    // vx.hasSeenOnboarding, which reaches the file either through an outside edit or through the
    // write that succeeds.
    const QByteArray written = readFile(path);
    QVERIFY2(written.startsWith("# my notes: keep ChatGPT\n"), written.constData());
    QVERIFY2(written.contains("just some words\n") && written.contains("[General]\nvx.when=@Variant("), written.constData());
    IniKeyValueStore reopened(path);
    QCOMPARE(reopened.boolValue(QStringLiteral("vx.autoReplace")), std::optional<bool>(false));
    QCOMPARE(reopened.stringValue(QStringLiteral("vx.provider")), std::optional<QString>(QStringLiteral("Gemini")));
    QCOMPARE(reopened.stringValue(QStringLiteral("vx.prompt")), std::optional<QString>(QString(3000, u'p')));
    QCOMPARE(reopened.boolValue(QStringLiteral("vx.hasSeenOnboarding")), std::optional<bool>(true));
}

// A small file system of the test's own (tmpfs), unmounted when it goes.
class ScratchFileSystem final {
public:
    // Mounts a 256k tmpfs over the given folder with no set-user-ID or device files. Mounting
    // needs root; a failure is only recorded, and the caller checks isMounted.
    explicit ScratchFileSystem(const QString &at) : m_at(QFile::encodeName(at))
    {
        m_mounted = ::mount("tmpfs", m_at.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0755") == 0;
    }
    // MNT_DETACH unmounts lazily, so a file still open on the mount does not block the unmount.
    ~ScratchFileSystem()
    {
        if (m_mounted)
            ::umount2(m_at.constData(), MNT_DETACH);
    }
    bool isMounted() const { return m_mounted; }
    // Remounts in place with the same options, adding or dropping MS_RDONLY, and returns whether
    // the kernel accepted it.
    bool setReadOnly(bool readOnly)
    {
        const unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
        return ::mount("tmpfs", m_at.constData(), "tmpfs", flags, "size=256k,mode=0755") == 0;
    }

private:
    // Mount point in the file system's encoding, kept for the remount and unmount calls.
    QByteArray m_at;
    bool m_mounted = false;
};

// Fills the file system that holds `folder` to the last byte; false when it did not fill.
bool fill(const QString &folder)
{
    // Unbuffered, so each write reaches the kernel and a short write shows at once instead of
    // waiting in a buffer.
    QFile filler(folder + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // Writes whole 4096-byte blocks until one is not written in full; single bytes then take up
    // whatever space is left.
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
    // The last partial block, byte by byte.
    while (filler.write("f", 1) == 1) {
    }
    // A write that stopped without a device error did not stop for lack of space, so that counts
    // as not filled.
    return filler.error() != QFileDevice::NoError;
}

} // namespace

// step is where the hook makes the write fail, and error is the errno the store is expected to
// report for it.
void StoresTest::iniKeepsTheFileWhenAWriteStepFails_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("error"); // 0: the copy has another size than was written
    QTest::newRow("creating the copy") << int(Step::open) << EACCES;
    QTest::newRow("writing, disk full halfway") << int(Step::write) << ENOSPC;
    QTest::newRow("flushing to the disk") << int(Step::sync) << EIO;
    QTest::newRow("size differs") << int(Step::verify) << 0;
    QTest::newRow("closing") << int(Step::close) << EDQUOT;
    QTest::newRow("renaming over the file") << int(Step::rename) << EPERM;
}

// Forces two writes to fail at the row's step, checks that nothing on disk changed while the
// values stay in force, then lets a later write succeed and checks that it carries everything.
void StoresTest::iniKeepsTheFileWhenAWriteStepFails()
{
    QFETCH(int, step);
    QFETCH(int, error);
    QTemporaryDir dir;
    const QString path = writeFile(dir, kHandWritten);
    bool failing = true;
    // The hook answers each write step with an errno to fail it, or 0 to go on. For the verify row
    // it returns 1, because 0 would mean no failure, yet the store is still expected to report 0
    // there. Clearing failing lets later writes pass.
    IniKeyValueStore store(path, [&](Step at) { return failing && int(at) == step ? (error ? error : 1) : 0; });
    // Counts changes of the failure state: one when writes start failing and one when they
    // recover.
    QSignalSpy told(store.notifier(), &KeyValueStoreNotifier::writeFailureChanged);

    // Two writes fail: the file stays byte for byte, no copy is left, the failure is told once.
    store.setBool(QStringLiteral("vx.autoReplace"), false);
    store.setValues({{QStringLiteral("vx.provider"), QStringLiteral("Gemini")},
                     {QStringLiteral("vx.prompt"), QString(3000, u'p')}});
    QCOMPARE(readFile(path), kHandWritten);
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("settings.ini")});
    // The failure records the path, the step and the errno, and the store then reports itself as
    // not writable.
    QCOMPARE(store.writeFailure(), std::optional(KeyValueStoreWriteFailure{path, Step(step), error}));
    QVERIFY(!store.writable());
    QCOMPARE(told.count(), 1);
    // The values stay in force.
    QCOMPARE(store.boolValue(QStringLiteral("vx.autoReplace")), std::optional<bool>(false));
    QCOMPARE(store.stringValue(QStringLiteral("vx.provider")), std::optional<QString>(QStringLiteral("Gemini")));

    // Someone else edits the file meanwhile: their edit is read, the unwritten values stay.
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    file.write("vx.hasSeenOnboarding=true\n");
    file.close();
    // sync re-reads the file; the outside edit must be merged in without dropping values that were
    // set but never written.
    store.sync();
    QCOMPARE(store.boolValue(QStringLiteral("vx.autoReplace")), std::optional<bool>(false));

    // The next write that succeeds writes every value, not only its own.
    failing = false;
    // vx.appLanguage is only set now. The shared check looks for the values set during the
    // failures and the outside edit, and the check after it looks for this one.
    store.setString(QStringLiteral("vx.appLanguage"), QStringLiteral("de"));
    QCOMPARE(store.writeFailure(), std::nullopt);
    QCOMPARE(told.count(), 2);
    checkEverythingWritten(path);
    QCOMPARE(IniKeyValueStore(path).stringValue(QStringLiteral("vx.appLanguage")), std::optional<QString>(QStringLiteral("de")));
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("settings.ini")});
}

// Each condition is one way the system refuses the write, paired with the errno the store should
// record.
void StoresTest::iniKeepsTheFileWhenTheSystemRefuses_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<int>("error");
    QTest::newRow("full disk") << QStringLiteral("full") << ENOSPC;
    // Immutable flags are set through the test helper; while such a flag is set, even root cannot
    // change the file or folder.
    QTest::newRow("immutable file") << QStringLiteral("immutable file") << EPERM;
    QTest::newRow("immutable folder") << QStringLiteral("immutable folder") << EPERM;
    QTest::newRow("read-only file system") << QStringLiteral("read-only") << EROFS;
    // Locked by its permissions: root, whom the system lets write anyway, keeps to them too.
    QTest::newRow("read-only file (0444)") << QStringLiteral("0444 file") << EACCES;
    QTest::newRow("read-only folder (0555)") << QStringLiteral("0555 folder") << EACCES;
    QTest::newRow("another user's file") << QStringLiteral("foreign file") << EACCES;
    QTest::newRow("another user's folder") << QStringLiteral("foreign folder") << EACCES;
}

void StoresTest::iniKeepsTheFileWhenTheSystemRefuses()
{
    QFETCH(QString, condition);
    QFETCH(int, error);
    if (::geteuid() != 0)
        QSKIP("mounting a small file system needs root (the test set-up runs as root)");
    QTemporaryDir dir;
    // The tmpfs is mounted over the temporary folder, so filling, remounting and permission
    // changes touch only this test's files. It is declared after dir, so it is unmounted before
    // QTemporaryDir removes the folder.
    ScratchFileSystem disk(dir.path());
    QVERIFY2(disk.isMounted(), qPrintable(qt_error_string(errno)));
    const QString folder = dir.filePath(QStringLiteral("app.quorbel.velarix"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/settings.ini");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(kHandWritten) == kHandWritten.size());
    }
    IniKeyValueStore store(path);

    // The write comes when the disk is full, the file or its folder may not be changed, or the
    // file system was made read-only.
    const QByteArray file = QFile::encodeName(path);
    const QByteArray dirName = QFile::encodeName(folder);
    // The chown cases hand the file or folder to this id and give it back to 0 when the refusal is
    // lifted.
    constexpr uid_t nobody = 65534;
    // Turns the chosen refusal on or off and returns whether that worked; any condition not
    // matched above is the read-only remount.
    const auto refuse = [&](bool on) {
        if (condition == QLatin1String("full"))
            return on ? fill(dir.path()) : QFile::remove(dir.filePath(QStringLiteral("filler")));
        if (condition == QLatin1String("immutable file"))
            return test::ImmutableFile::set(path, on);
        if (condition == QLatin1String("immutable folder"))
            return test::ImmutableFile::set(folder, on);
        if (condition == QLatin1String("0444 file"))
            return ::chmod(file.constData(), on ? 0444 : 0644) == 0;
        if (condition == QLatin1String("0555 folder"))
            return ::chmod(dirName.constData(), on ? 0555 : 0755) == 0;
        if (condition == QLatin1String("foreign file"))
            return ::chown(file.constData(), on ? nobody : 0, on ? nobody : 0) == 0;
        if (condition == QLatin1String("foreign folder"))
            return ::chown(dirName.constData(), on ? nobody : 0, on ? nobody : 0) == 0;
        return disk.setReadOnly(on);
    };
    // The inode is taken before and after, so a write that replaced the file by renaming a new one
    // over it would show even if the bytes matched.
    struct stat before {};
    QCOMPARE(::stat(file.constData(), &before), 0);
    QVERIFY2(refuse(true), qPrintable(qt_error_string(errno)));
    store.setBool(QStringLiteral("vx.autoReplace"), false);
    store.setValues({{QStringLiteral("vx.provider"), QStringLiteral("Gemini")},
                     {QStringLiteral("vx.prompt"), QString(3000, u'p')}});
    // The file and folder are examined while the refusal is still on. Lifting it afterwards lets
    // the next set succeed and show recovery.
    const QByteArray kept = readFile(path);
    const QStringList left = filesIn(folder);
    struct stat after {};
    QCOMPARE(::stat(file.constData(), &after), 0);
    QVERIFY2(refuse(false), qPrintable(qt_error_string(errno)));
    // The very file, not a new one under its name.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(kept, kHandWritten);
    QCOMPARE(left, QStringList{QStringLiteral("settings.ini")});
    QVERIFY(store.writeFailure());
    QCOMPARE(store.writeFailure()->error, error);
    QCOMPARE(store.writeFailure()->path, path);
    QCOMPARE(store.stringValue(QStringLiteral("vx.provider")), std::optional<QString>(QStringLiteral("Gemini")));

    // The first set after the refusal is lifted must write everything the store holds, as in the
    // injected failures.
    store.setBool(QStringLiteral("vx.hasSeenOnboarding"), true);
    QCOMPARE(store.writeFailure(), std::nullopt);
    checkEverythingWritten(path);
}

namespace {

// Where a symbolic link points, as it was written (relative or not); empty for no link.
QByteArray linkTarget(const QString &path)
{
    // readlink does not NUL-terminate, so the returned count cuts the buffer. A path that is no
    // link, or is missing, gives -1 and thus an empty result.
    QByteArray target(4096, '\0');
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), target.data(), size_t(target.size()));
    return n < 0 ? QByteArray() : target.left(n);
}

} // namespace

// chain picks the link layout, locked picks which path loses write permission, and error is the
// expected errno, or 0 for success.
void StoresTest::iniWritesTheFileAtTheEndOfItsLinks_data()
{
    QTest::addColumn<QString>("chain");
    QTest::addColumn<QString>("locked");
    QTest::addColumn<int>("error");
    // settings.ini links to a link (in links/) to the real file (in dotfiles/), as dotfile
    // managers lay them out; "one" links straight to the real file.
    QTest::newRow("one link") << "one" << "" << 0;
    QTest::newRow("two links") << "two" << "" << 0;
    QTest::newRow("two relative links") << "two relative" << "" << 0;
    QTest::newRow("two links, the middle in a read-only folder") << "two" << "middle folder" << 0;
    QTest::newRow("two relative links, the middle in a read-only folder") << "two relative" << "middle folder" << 0;
    // The links exist but the real file does not, so the write has to create it at the end of the
    // chain.
    QTest::newRow("two links to a file not made yet") << "dangling" << "" << 0;
    // The real file the user may not change keeps the refusal and the banner.
    QTest::newRow("two links, the real file read-only") << "two" << "real file" << EACCES;
    QTest::newRow("two links, the real file's folder read-only") << "two" << "real folder" << EACCES;
    // settings.ini leads into two links that point at each other, which the system reports as
    // ELOOP.
    QTest::newRow("links in a loop") << "loop" << "" << ELOOP;
}

// Builds the link chain and an optional permission lock, then checks that a write lands in the
// real file. The links must survive untouched, and a stale copy beside the real file must be
// cleared when the store opens.
void StoresTest::iniWritesTheFileAtTheEndOfItsLinks()
{
    QFETCH(QString, chain);
    QFETCH(QString, locked);
    QFETCH(int, error);
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("config"));
    const QString links = dir.filePath(QStringLiteral("links"));
    const QString dotfiles = dir.filePath(QStringLiteral("dotfiles"));
    for (const QString &folder : {config, links, dotfiles})
        QVERIFY(QDir().mkpath(folder));
    const QString path = config + QStringLiteral("/settings.ini");
    const QString middle = links + QStringLiteral("/settings.ini");
    const QString real = dotfiles + QStringLiteral("/velarix.ini");
    // Relative targets are resolved from each link's own folder, which is why they start with ../.
    const bool relative = chain == QLatin1String("two relative");
    QList<std::pair<QString, QByteArray>> expectedLinks; // each link and where it points
    if (chain == QLatin1String("one")) {
        expectedLinks = {{path, QFile::encodeName(real)}};
    } else if (chain == QLatin1String("loop")) {
        const QString other = links + QStringLiteral("/other.ini");
        expectedLinks = {{path, QFile::encodeName(middle)}, {middle, QFile::encodeName(other)},
                         {other, QFile::encodeName(middle)}};
    } else {
        expectedLinks = {{path, relative ? QByteArrayLiteral("../links/settings.ini") : QFile::encodeName(middle)},
                         {middle, relative ? QByteArrayLiteral("../dotfiles/velarix.ini") : QFile::encodeName(real)}};
    }
    for (const auto &[link, target] : std::as_const(expectedLinks))
        QVERIFY2(::symlink(target.constData(), QFile::encodeName(link).constData()) == 0, qPrintable(qt_error_string(errno)));
    // Only chains that end in a real file get the hand-written content.
    if (chain != QLatin1String("dangling") && chain != QLatin1String("loop")) {
        QFile file(real);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(kHandWritten) == kHandWritten.size());
    }
    // A copy an interrupted write left beside the real file goes when the store opens.
    const QString leftover = dotfiles + QStringLiteral("/.velarix.ini.new-abc");
    {
        QFile file(leftover);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Locks the links folder, the real file or, for the real folder row, the dotfiles folder.
    // Files get 0444 and folders 0555, and the scope guard restores write access so QTemporaryDir
    // can clean up.
    const QByteArray lockedPath = QFile::encodeName(locked == QLatin1String("middle folder") ? links
                                                    : locked == QLatin1String("real file")  ? real
                                                                                           : dotfiles);
    const mode_t lockedMode = locked == QLatin1String("real file") ? 0444 : 0555;
    const mode_t openMode = locked == QLatin1String("real file") ? 0644 : 0755;
    if (!locked.isEmpty())
        QVERIFY2(::chmod(lockedPath.constData(), lockedMode) == 0, qPrintable(qt_error_string(errno)));
    const auto unlock = qScopeGuard([&] {
        if (!locked.isEmpty())
            ::chmod(lockedPath.constData(), openMode);
    });

    IniKeyValueStore store(path);
    // With a loop the real folder is never reached, and with the real folder locked the leftover
    // cannot be removed, so only the other cases check that it is gone.
    if (chain != QLatin1String("loop") && locked != QLatin1String("real folder"))
        QVERIFY(!QFile::exists(leftover));
    store.setBool(QStringLiteral("vx.autoReplace"), false);
    store.setString(QStringLiteral("vx.provider"), QStringLiteral("Gemini"));

    // Every link is still a link, pointing where it did.
    for (const auto &[link, target] : std::as_const(expectedLinks))
        QCOMPARE(linkTarget(link), target);
    if (error) {
        // Not written; the store says why, as for a plain file.
        QVERIFY(store.writeFailure());
        QCOMPARE(store.writeFailure()->error, error);
        QCOMPARE(store.writeFailure()->path, path);
        // In a loop there is no real file to compare.
        if (chain != QLatin1String("loop"))
            QCOMPARE(readFile(real), kHandWritten);
        return;
    }
    QCOMPARE(store.writeFailure(), std::nullopt);
    QVERIFY(store.writable());
    // The real file got the change, the lines it held stay, and nothing was left beside it.
    const QByteArray written = readFile(real);
    // Reopened through the real path, because the point is that the real file changed.
    IniKeyValueStore reopened(real);
    QCOMPARE(reopened.boolValue(QStringLiteral("vx.autoReplace")), std::optional<bool>(false));
    QCOMPARE(reopened.stringValue(QStringLiteral("vx.provider")), std::optional<QString>(QStringLiteral("Gemini")));
    if (chain != QLatin1String("dangling"))
        QVERIFY2(written.startsWith("# my notes: keep ChatGPT\n"), written.constData());
    // Only the real file is left in dotfiles: no new copy, and the leftover gone.
    QCOMPARE(filesIn(dotfiles), QStringList{QStringLiteral("velarix.ini")});

    // A copy kept of the settings is a copy of the real file, beside it.
    const std::optional<QString> copy = store.keepCopy();
    QVERIFY(copy && !copy->isEmpty());
    // Compared by folder, since the copy's own name is the store's choice.
    QCOMPARE(QFileInfo(*copy).absolutePath(), QFileInfo(real).absolutePath());
    QCOMPARE(readFile(*copy), written);
}

void StoresTest::iniRemovesOnlyItsOwnLeftoverCopies_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("removed");
    // A copy that a write cut short leaves: the process killed while it wrote the copy.
    QTest::newRow("left by a killed write") << QString() << QStringLiteral("killed") << true;
    // The two removed rows set the bounds: a tag of one character and the longest row's tag of
    // thirteen, lowercase letters and digits only. A name counts as the store's copy only if it is
    // hidden, named after this settings file, a regular file, and not owned by another user.
    QTest::newRow("longest tag") << QStringLiteral(".settings.ini.new-3w5e11264sgsf") << QStringLiteral("file") << true;
    QTest::newRow("shortest tag") << QStringLiteral(".settings.ini.new-0") << QStringLiteral("file") << true;
    // Not the store's own.
    QTest::newRow("tag too long") << QStringLiteral(".settings.ini.new-3w5e11264sgsf0") << QStringLiteral("file") << false;
    QTest::newRow("empty tag") << QStringLiteral(".settings.ini.new-") << QStringLiteral("file") << false;
    QTest::newRow("capitals") << QStringLiteral(".settings.ini.new-ABC") << QStringLiteral("file") << false;
    QTest::newRow("something after") << QStringLiteral(".settings.ini.new-abc.bak") << QStringLiteral("file") << false;
    QTest::newRow("not hidden") << QStringLiteral("settings.ini.new-abc") << QStringLiteral("file") << false;
    QTest::newRow("another file's") << QStringLiteral(".other.ini.new-abc") << QStringLiteral("file") << false;
    QTest::newRow("a folder") << QStringLiteral(".settings.ini.new-abc") << QStringLiteral("folder") << false;
    QTest::newRow("a symbolic link") << QStringLiteral(".settings.ini.new-abc") << QStringLiteral("link") << false;
    QTest::newRow("another user's") << QStringLiteral(".settings.ini.new-abc") << QStringLiteral("foreign") << false;
}

// Sets up one candidate leftover per row, opens a store without writing, and checks that only the
// store's own kind of copy disappeared while the settings read as before.
void StoresTest::iniRemovesOnlyItsOwnLeftoverCopies()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(bool, removed);
    QTemporaryDir dir;
    const QString path = writeFile(dir, kHandWritten);
    const QString aside = dir.filePath(QStringLiteral("aside.txt"));
    QVERIFY(QFile(aside).open(QIODevice::WriteOnly));
    const QString leftover = dir.filePath(name);
    if (kind == QLatin1String("killed")) {
        // A child process starts a write and is killed before the copy is in place.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            IniKeyValueStore store(path, [](Step step) {
                if (step == Step::sync)
                    ::raise(SIGKILL);
                return 0;
            });
            store.setString(QStringLiteral("vx.provider"), QStringLiteral("Gemini"));
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        // Exactly one copy must exist, and its generated name becomes the row's name for the
        // removal check.
        const QStringList copies = QDir(dir.path()).entryList({QStringLiteral(".settings.ini.new-*")},
                                                              QDir::Files | QDir::Hidden);
        QCOMPARE(copies.size(), 1);
        name = copies.front();
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(leftover));
    } else if (kind == QLatin1String("link")) {
        QVERIFY(QFile::link(aside, leftover));
    } else {
        QFile file(leftover);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("vx.provider=\"half") > 0);
        file.close();
        if (kind == QLatin1String("foreign"))
            QCOMPARE(::chown(QFile::encodeName(leftover).constData(), 65534, 65534), 0);
    }
    // The expected listing is taken just before the store opens, with folders included so the
    // folder row is covered, minus the leftover when it should be removed.
    QStringList expected = filesIn(dir.path()) + QDir(dir.path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    if (removed)
        expected.removeOne(name);
    expected.sort();

    // Opening the store alone, with no write, has to do the cleanup.
    IniKeyValueStore store(path);
    QStringList left = filesIn(dir.path()) + QDir(dir.path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    left.sort();
    QCOMPARE(left, expected);
    // The leftover's half-written content must not leak into the settings.
    QCOMPARE(readFile(path), kHandWritten);
    QCOMPARE(store.stringValue(QStringLiteral("vx.provider")), std::optional<QString>(QStringLiteral("ChatGPT")));
}

// Each row names the step at which a second store opens the same file, from just after the copy is
// created up to the rename.
void StoresTest::iniLeavesTheCopyOfAWriteUnderWay_data()
{
    QTest::addColumn<int>("step");
    QTest::newRow("just made") << int(Step::write);
    QTest::newRow("written") << int(Step::sync);
    QTest::newRow("on the disk") << int(Step::close);
    QTest::newRow("closed") << int(Step::rename);
}

void StoresTest::iniLeavesTheCopyOfAWriteUnderWay()
{
    QFETCH(int, step);
    QTemporaryDir dir;
    const QString path = writeFile(dir, kHandWritten);
    // Another start opens the settings while this write is at that step.
    std::optional<IniKeyValueStore> other;
    // The hook opens the second store from inside the first store's write, so the second store's
    // leftover cleanup runs while the copy is still in use. The write must still succeed and leave
    // one file.
    IniKeyValueStore store(path, [&](Step at) {
        if (int(at) == step)
            other.emplace(path);
        return 0;
    });
    store.setString(QStringLiteral("vx.provider"), QStringLiteral("Gemini"));
    // Confirms the hook reached the row's step.
    QVERIFY(other);
    QCOMPARE(store.writeFailure(), std::nullopt);
    QCOMPARE(IniKeyValueStore(path).stringValue(QStringLiteral("vx.provider")), std::optional<QString>(QStringLiteral("Gemini")));
    QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("settings.ini")});
}

// Opens AppSettings over a hand-written file and an in-memory secret store, checks the typed
// getters and the fallback for an unreadable boolean, then changes a pair's target through
// setPairs. It checks that the change reached the file as JSON and reloads equal.
void StoresTest::settingsLoadFromAHandWrittenFile()
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "vx.provider=ChatGPT\n"
                                        "vx.autoReplace=false\n"
                                        "vx.doubleHotKeyWindow=no\n"
                                        "vx.pairs=[{\"id\":\"8A1B2C3D-0000-4000-8000-000000000001\",\"enabled\":true,"
                                        "\"source\":\"English\",\"target\":\"German\",\"useCustomPrompt\":false,"
                                        "\"customPrompt\":\"\"}]\n");
    MemorySecretStore secrets;
    QList<LanguagePair> pairs;
    {
        // The block ends before the file is read, so both the settings and its store are destroyed
        // first.
        IniKeyValueStore defaults(path);
        AppSettings settings(defaults, secrets);
        QCOMPARE(settings.provider(), AIProvider::chatGPT);
        QCOMPARE(settings.autoReplace(), false);
        QCOMPARE(settings.doubleHotKeyWindow(), true); // a word that is no boolean falls back
        QCOMPARE(settings.pairs().size(), 1);
        QCOMPARE(settings.pairs().front().target, QStringLiteral("German"));
        pairs = settings.pairs();
        pairs.front().target = QStringLiteral("French");
        settings.setPairs(pairs);
    }
    QVERIFY(readFile(path).contains("\"target\":\"French\""));
    IniKeyValueStore defaults(path);
    // The same secret store is reused, so the file is the only thing that differs between the two
    // AppSettings.
    AppSettings reloaded(defaults, secrets);
    QCOMPARE(reloaded.pairs(), pairs);
}

// Scripts failures on the in-memory secret store. Once failReads is set, a stored entry reads as
// AccessDenied, and a failed remove leaves the entry in place, as has confirms.
void StoresTest::memorySecretsScriptedFailures()
{
    MemorySecretStore store;
    const QString service = QStringLiteral("Velarix");
    QCOMPARE(store.read(service, QStringLiteral("a")).status, SecretStore::Status::NotFound);
    QCOMPARE(store.write(service, QStringLiteral("a"), "k1"), SecretStore::Status::Ok);
    QCOMPARE(store.read(service, QStringLiteral("a")).data, QByteArray("k1"));
    store.failReads(SecretStore::Status::AccessDenied);
    QCOMPARE(store.read(service, QStringLiteral("a")).status, SecretStore::Status::AccessDenied);
    store.failRemoves(SecretStore::Status::Failed);
    QCOMPARE(store.remove(service, QStringLiteral("a")), SecretStore::Status::Failed);
    QVERIFY(store.has(service, QStringLiteral("a")));
}

// Runs the tests without a GUI application object; the moc include supplies the meta-object code
// for the class defined in this .cpp file.
QTEST_GUILESS_MAIN(StoresTest)
#include "tst_stores.moc"
