// The application's one colour scheme: the contrast of the palette roles the windows' texts
// use, in the light and the dark scheme, and the scheme reaching every window from its first
// paint and following a change of the desktop's preference while the windows are open.

#include "ViewsFixture.h"
#include "Models/LanguageCatalog.h"
#include "Views/MenuBarView.h"
#include "Views/SearchableLanguagePicker.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Settings/SettingsWidgets.h"
#include "Views/TextTone.h"
#include "Views/VelarixKeyablePanel.h"
#include "Views/WindowHost.h"
#include "platform/ApplicationColorScheme.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QToolTip>
#include <algorithm>

using namespace velarix;
using namespace velarix::test;

Q_DECLARE_METATYPE(QColor)

namespace {

const char *schemeName(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? "dark" : "light";
}

// The lightness most of a window's drawn pixels have (its surfaces, not its few text pixels).
int typicalLightness(QWidget *window)
{
    const QImage image = window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    std::vector<int> lightness;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() > 200)
                lightness.push_back(pixel.lightness());
        }
    }
    if (lightness.empty())
        return -1;
    std::nth_element(lightness.begin(), lightness.begin() + lightness.size() / 2, lightness.end());
    return lightness[lightness.size() / 2];
}

// The first window whose drawing does not match the scheme, or an empty text.
QString windowOffScheme(const QList<std::pair<QString, QWidget *>> &windows, ColorScheme scheme)
{
    for (const auto &[name, window] : windows) {
        const int lightness = typicalLightness(window);
        const bool matches = scheme == ColorScheme::dark ? (lightness >= 0 && lightness < 100) : lightness > 160;
        if (!matches || colorSchemeOfPalette(window->palette()) != scheme)
            return QStringLiteral("%1 (lightness %2)").arg(name).arg(lightness);
    }
    const QColor toolTip = QToolTip::palette().color(QPalette::ToolTipBase);
    if ((scheme == ColorScheme::dark) != (toolTip.lightness() < 128))
        return QStringLiteral("tool tips (%1)").arg(toolTip.name());
    return QString();
}

} // namespace

class ColorSchemeTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { ApplicationColorScheme::install(); }
    void cleanup() { DesktopColorScheme::shared().setPortalPreference(std::nullopt); }

    void textContrast_data();
    void textContrast();
    void withContrastKeepsTheHue_data();
    void withContrastKeepsTheHue();
    void everyWindowFollowsTheScheme();
};

// Each row: a text colour a window draws with and the background it is drawn on, as the
// application palette of the scheme gives them.
void ColorSchemeTest::textContrast_data()
{
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<double>("floor");
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        DesktopColorScheme::shared().setPortalPreference(scheme);
        QCOMPARE(ApplicationColorScheme::instance()->scheme(), scheme);
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            QPalette palette = QApplication::palette();
            palette.setCurrentColorGroup(group);
            const auto row = [&](const char *what, const QColor &text, const QColor &background, double floor) {
                QTest::addRow("%s %s: %s", schemeName(scheme), group == QPalette::Active ? "active" : "inactive", what)
                    << text << background << floor;
            };
            const auto role = [&palette](QPalette::ColorRole r) { return palette.color(r); };
            // Every window: body text, fields, buttons, selections, tool tips, links.
            row("window text on window", role(QPalette::WindowText), role(QPalette::Window), kTextContrast);
            row("text on base", role(QPalette::Text), role(QPalette::Base), kTextContrast);
            row("button text on button", role(QPalette::ButtonText), role(QPalette::Button), kTextContrast);
            row("highlighted text on highlight", role(QPalette::HighlightedText), role(QPalette::Highlight),
                kTextContrast);
            const QPalette toolTip = QToolTip::palette();
            row("tool tip", toolTip.color(group, QPalette::ToolTipText), toolTip.color(group, QPalette::ToolTipBase),
                kTextContrast);
            row("link on window", role(QPalette::Link), role(QPalette::Window), kTextContrast);
            row("link on base", role(QPalette::Link), role(QPalette::Base), kTextContrast);
            // Wells: the tray's pairs and the result sections (base), the masked key (alternate base).
            row("window text on base", role(QPalette::WindowText), role(QPalette::Base), kTextContrast);
            row("window text on alternate base", role(QPalette::WindowText), role(QPalette::AlternateBase),
                kTextContrast);
            // Secondary text: hints, subtitles, status lines, placeholders.
            row("placeholder on base", role(QPalette::PlaceholderText), role(QPalette::Base), kSecondaryTextContrast);
            row("placeholder on window", role(QPalette::PlaceholderText), role(QPalette::Window),
                kSecondaryTextContrast);
            row("placeholder on alternate base", role(QPalette::PlaceholderText), role(QPalette::AlternateBase),
                kSecondaryTextContrast);
            row("secondary on window", TextTone::secondaryColour(palette), role(QPalette::Window),
                kSecondaryTextContrast);
            row("secondary on base", TextTone::secondaryColour(palette), role(QPalette::Base), kSecondaryTextContrast);
            // The settings sidebar.
            const QColor sidebar = settingsSidebarColour(palette);
            row("category on sidebar", role(QPalette::Text), sidebar, kTextContrast);
            row("secondary on sidebar", TextTone::secondaryColour(palette), sidebar, kSecondaryTextContrast);
            // Status lines.
            for (const auto &[name, hue] : {std::pair{"warning", warningColour()}, std::pair{"error", errorColour()},
                                            std::pair{"success", successColour()}}) {
                const QColor tint = TextTone::tintColour(hue, palette);
                row(qPrintable(QStringLiteral("%1 on window").arg(QLatin1String(name))), tint, role(QPalette::Window),
                    kTextContrast);
                row(qPrintable(QStringLiteral("%1 on base").arg(QLatin1String(name))), tint, role(QPalette::Base),
                    kTextContrast);
            }
        }
    }
    DesktopColorScheme::shared().setPortalPreference(std::nullopt);
}

void ColorSchemeTest::textContrast()
{
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    QFETCH(double, floor);
    const double ratio = contrastRatio(text, background);
    if (ratio < floor)
        QFAIL(qPrintable(QStringLiteral("%1 on %2: %3:1, below %4:1")
                             .arg(text.name(QColor::HexArgb), background.name())
                             .arg(ratio, 0, 'f', 2)
                             .arg(floor)));
}

void ColorSchemeTest::withContrastKeepsTheHue_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<bool>("unchanged");
    QTest::newRow("accent under white text") << QColor(0x30, 0x8c, 0xc6) << QColor(Qt::white) << 4.5 << false;
    QTest::newRow("red on a dark window") << QColor(0xd7, 0x30, 0x2a) << QColor(0x2d, 0x2d, 0x30) << 4.5 << false;
    QTest::newRow("orange on white") << QColor(0xe0, 0x7b, 0x00) << QColor(Qt::white) << 4.5 << false;
    QTest::newRow("half-transparent grey on white") << QColor(0, 0, 0, 60) << QColor(Qt::white) << 3.0 << false;
    QTest::newRow("black on white already") << QColor(Qt::black) << QColor(Qt::white) << 4.5 << true;
}

void ColorSchemeTest::withContrastKeepsTheHue()
{
    QFETCH(QColor, colour);
    QFETCH(QColor, background);
    QFETCH(double, ratio);
    QFETCH(bool, unchanged);
    const QColor adjusted = withContrast(colour, background, ratio);
    QVERIFY2(contrastRatio(adjusted, background) >= ratio, qPrintable(adjusted.name()));
    if (unchanged) {
        QCOMPARE(adjusted, colour);
        return;
    }
    // Only as far as needed: a little less would fall short.
    QVERIFY(contrastRatio(adjusted, background) < ratio + 0.1);
    if (colour.hslSaturation() > 0)
        QVERIFY(std::abs(adjusted.toHsl().hslHueF() - colour.toHsl().hslHueF()) < 0.02);
}

// Every window and pop-up made while the desktop prefers dark is dark from its first paint,
// also where the platform palette is light; a change of preference reaches the open windows.
void ColorSchemeTest::everyWindowFollowsTheScheme()
{
    QCOMPARE(colorSchemeOfPalette(QApplication::palette()), ColorScheme::light);
    DesktopColorScheme::shared().setPortalPreference(ColorScheme::dark);

    ViewsFixture f;
    WindowHost host(*f.settings, f.desktop, f.policy, f.controller, *f.permission, f.timers);
    MenuBarView tray(*f.settings, *f.model, f.optionClick, {}, {});
    tray.show();
    host.showResultWindow(QStringLiteral("Guten Morgen"), QStringLiteral("Good morning"), QString());
    host.showManualWindow();
    host.showOnboardingWindow();
    QWidget holder;
    SearchableLanguagePicker picker(QStringLiteral("German"), 170, true, true, targetLanguageOptions(), &holder);
    holder.show();
    picker.click();
    const QList<std::pair<QString, QWidget *>> windows{
        {QStringLiteral("tray panel"), &tray},
        {QStringLiteral("result window"), host.resultWindows().panel()},
        {QStringLiteral("translation window"), host.manualWindows().panel()},
        {QStringLiteral("onboarding"), host.onboardingWindow()},
        {QStringLiteral("language picker"), picker.popup()},
    };
    for (const auto &[name, window] : windows)
        QVERIFY2(window, qPrintable(name));
    // The tray panel closes when another window takes the focus; it is drawn all the same.
    for (const auto &[name, window] : windows.mid(1))
        QVERIFY2(QTest::qWaitForWindowExposed(window), qPrintable(name));
    QCOMPARE(windowOffScheme(windows, ColorScheme::dark), QString());

    DesktopColorScheme::shared().setPortalPreference(ColorScheme::light);
    QTRY_COMPARE(windowOffScheme(windows, ColorScheme::light), QString());
    DesktopColorScheme::shared().setPortalPreference(ColorScheme::dark);
    QTRY_COMPARE(windowOffScheme(windows, ColorScheme::dark), QString());
}

QTEST_MAIN(ColorSchemeTest)
#include "tst_color_scheme.moc"
