// A settings file that cannot be written, met through the windows: the settings window's banner
// and the tray panel's line say so in the interface language, the changed values stay in force,
// and once the file can be written again the next change writes them all.

#include "ViewsFixture.h"
#include "support/ImmutableFile.h"
#include "Views/MenuBarView.h"
#include "Views/Settings/SettingsFileBanner.h"
#include "Views/Settings/SettingsView.h"
#include "platform/qt/IniKeyValueStore.h"
#include "support/StateWait.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace velarix;
using namespace velarix::test;

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QCheckBox *checkBox(QWidget *window, const QString &text)
{
    for (QCheckBox *box : window->findChildren<QCheckBox *>()) {
        if (box->text() == text && box->isVisible())
            return box;
    }
    return nullptr;
}

} // namespace

class SettingsFileWarningTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unwritableFileIsToldAndItsValuesKept_data();
    void unwritableFileIsToldAndItsValuesKept();
};

void SettingsFileWarningTest::unwritableFileIsToldAndItsValuesKept_data()
{
    // Every way a user or an administrator locks the file; root, who runs the tests and whom
    // the system lets write anyway, keeps to each.
    QTest::addColumn<QString>("lock");
    QTest::newRow("immutable file") << QStringLiteral("immutable");
    QTest::newRow("read-only file (0444)") << QStringLiteral("0444 file");
    QTest::newRow("read-only folder (0555)") << QStringLiteral("0555 folder");
    QTest::newRow("another user's file") << QStringLiteral("foreign file");
}

void SettingsFileWarningTest::unwritableFileIsToldAndItsValuesKept()
{
    QFETCH(QString, lock);
    if (::geteuid() != 0)
        QSKIP("locking the settings file every way needs root (the test set-up runs as root)");
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("app.quorbel.velarix/settings.ini"));
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    const QByteArray file = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const auto setLocked = [&](bool on) {
        if (lock == QLatin1String("immutable"))
            return ImmutableFile::set(path, on);
        if (lock == QLatin1String("0444 file"))
            return ::chmod(file.constData(), on ? 0444 : 0644) == 0;
        if (lock == QLatin1String("0555 folder"))
            return ::chmod(folder.constData(), on ? 0555 : 0755) == 0;
        return ::chown(file.constData(), on ? 65534 : 0, on ? 65534 : 0) == 0;
    };
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("# kept by hand\n") > 0);
    }
    ViewsFixture f(true, std::make_shared<IniKeyValueStore>(path));
    f.settings->setAppLanguage(AppLanguage::english);
    SettingsView window(SettingsContext{*f.settings, *f.model, *f.permission, f.optionClick, f.controller, f.timers});
    window.show();
    window.state().setSelectedCategory(SettingsCategory::behavior);
    MenuBarView tray(*f.settings, *f.model, f.optionClick, {}, {});
    tray.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, kStateWaitMs));
    QLabel *trayLine = tray.content()->settingsFileWarningLabel();
    QVERIFY(!window.fileBanner()->isVisible());
    QVERIFY(!trayLine->isVisible());

    const QByteArray before = readFile(path);
    struct stat unlocked {};
    QCOMPARE(::stat(file.constData(), &unlocked), 0);
    QVERIFY2(setLocked(true), qPrintable(qt_error_string(errno)));
    auto unlock = qScopeGuard([&] { setLocked(false); });
    // The very file stays, byte for byte.
    const auto sameFile = [&] {
        struct stat now {};
        return ::stat(file.constData(), &now) == 0 && now.st_ino == unlocked.st_ino && readFile(path) == before;
    };

    // The user turns a switch in the window: it turns, and both windows say why it is not saved.
    QCheckBox *doublePress = checkBox(&window, QStringLiteral("Double-press hotkey also opens the window"));
    QVERIFY(doublePress);
    const bool doublePressWas = doublePress->isChecked();
    // On its box, at the left: the row is wider than what takes a click.
    QTest::mouseClick(doublePress, Qt::LeftButton, {}, QPoint(8, doublePress->height() / 2));
    QCOMPARE(doublePress->isChecked(), !doublePressWas);
    QTRY_VERIFY(window.fileBanner()->isVisible());
    QTRY_VERIFY(trayLine->isVisible());
    QCOMPARE(window.fileBanner()->titleLabel()->text(), QStringLiteral("Settings cannot be saved"));
    const QString details = window.fileBanner()->detailsLabel()->text();
    QVERIFY2(details.contains(QStringLiteral("“") + path + QStringLiteral("”")) && details.contains(QLatin1String("no permission to change the file or its folder")),
             qPrintable(details));
    QCOMPARE(trayLine->text(), QStringLiteral("Settings not saved: cannot write settings.ini "
                                              "(no permission to change the file or its folder)."));
    QCOMPARE(f.settings->doubleHotKeyWindow(), !doublePressWas);
    QVERIFY(sameFile());

    // Chosen while the file is still locked: the language is in force, and the words follow it.
    window.state().chooseAppLanguage(AppLanguage::russian);
    QTRY_COMPARE(window.fileBanner()->titleLabel()->text(), QStringLiteral("Настройки не удаётся сохранить"));
    QTRY_VERIFY(window.fileBanner()->isVisible());
    QVERIFY(window.fileBanner()->detailsLabel()->text().contains(QStringLiteral("нет разрешения изменять файл или его папку")));
    QCOMPARE(trayLine->text(), QStringLiteral("Настройки не сохранены: не удаётся записать settings.ini "
                                              "(нет разрешения изменять файл или его папку)."));
    QVERIFY(trayLine->isVisible());
    QVERIFY(sameFile());

    // Writable again: the next change writes every value, and the warnings go.
    QVERIFY2(setLocked(false), qPrintable(qt_error_string(errno)));
    unlock.dismiss();
    const bool autoReplaceWas = f.settings->autoReplace();
    f.settings->setAutoReplace(!autoReplaceWas);
    QTRY_VERIFY(!window.fileBanner()->isVisible());
    QTRY_VERIFY(!trayLine->isVisible());
    IniKeyValueStore written(path);
    QVERIFY(readFile(path).startsWith("# kept by hand\n"));
    QCOMPARE(written.boolValue(QString::fromLatin1(SettingsKey::doubleHotKeyWindow)), std::optional<bool>(!doublePressWas));
    QCOMPARE(written.stringValue(QString::fromLatin1(SettingsKey::appLanguage)),
             std::optional<QString>(rawValue(AppLanguage::russian)));
    QCOMPARE(written.boolValue(QString::fromLatin1(SettingsKey::autoReplace)), std::optional<bool>(!autoReplaceWas));
}

QTEST_MAIN(SettingsFileWarningTest)
#include "tst_settings_file_warning.moc"
