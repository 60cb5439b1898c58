// The application's one colour scheme: the contrast of the palette roles the windows' texts
// use, in the light and the dark scheme; the contrast of the texts as the windows paint them on
// colours of their own (the prominent button, the pictures' labels, banners, the selected
// category); and the scheme reaching every window from its first paint and following a change
// of the desktop's preference while the windows are open, and of the platform's palette.

#include "ViewsFixture.h"
#include "Models/LanguageCatalog.h"
#include "Views/MenuBarView.h"
#include "Views/OnboardingHero.h"
#include "Views/OnboardingView.h"
#include "Views/SearchableLanguagePicker.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Settings/SettingsWidgets.h"
#include "Views/TextTone.h"
#include "Views/VelarixKeyablePanel.h"
#include "Views/WindowHost.h"
#include "platform/ApplicationColorScheme.h"
#include "support/StateWait.h"

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <algorithm>
#include <vector>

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

// The texts of one region of a picture, line by line: a row of pixels belongs to a line when
// one of its pixels stands out from the region's typical colour (its median); within a line,
// the text's colour is the pixel farthest from the typical colour, and what lies behind it is
// every pixel near the typical colour that does not touch a pixel standing out (the glyphs'
// smoothed edges are neither). Each line's contrast is that of the text's colour to the pixel
// behind it that comes closest to it (on a gradient, its lightest or darkest part).
struct PaintedLine {
    int top = 0;
    double contrast = 0;
    QColor ink;
    QColor behind;
};

constexpr double kStandsOut = 1.5;
constexpr double kNearTypical = 1.12;

std::vector<PaintedLine> paintedLines(const QImage &picture, QRect box)
{
    box &= picture.rect();
    std::vector<PaintedLine> lines;
    if (box.isEmpty())
        return lines;
    std::vector<QColor> pixels;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x)
            pixels.push_back(picture.pixelColor(x, y));
    }
    std::nth_element(pixels.begin(), pixels.begin() + qsizetype(pixels.size() / 2), pixels.end(),
                     [](const QColor &a, const QColor &b) { return relativeLuminance(a) < relativeLuminance(b); });
    const QColor typical = pixels[pixels.size() / 2];
    const auto standsOut = [&](int x, int y) {
        return picture.rect().contains(x, y) && contrastRatio(picture.pixelColor(x, y), typical) >= kStandsOut;
    };
    const auto rowStandsOut = [&](int y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (standsOut(x, y))
                return true;
        }
        return false;
    };
    const auto touchesGlyph = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (standsOut(x + dx, y + dy))
                    return true;
            }
        }
        return false;
    };
    for (int y = box.top(); y <= box.bottom();) {
        if (!rowStandsOut(y)) {
            ++y;
            continue;
        }
        int end = y;
        while (end + 1 <= box.bottom() && rowStandsOut(end + 1))
            ++end;
        PaintedLine line;
        line.top = y;
        double farthest = 0;
        for (int row = y; row <= end; ++row) {
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor pixel = picture.pixelColor(x, row);
                if (const double ratio = contrastRatio(pixel, typical); ratio > farthest) {
                    farthest = ratio;
                    line.ink = pixel;
                }
            }
        }
        line.contrast = 21;
        for (int row = y; row <= end; ++row) {
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor pixel = picture.pixelColor(x, row);
                if (contrastRatio(pixel, typical) >= kNearTypical || touchesGlyph(x, row))
                    continue;
                if (const double ratio = contrastRatio(line.ink, pixel); ratio < line.contrast) {
                    line.contrast = ratio;
                    line.behind = pixel;
                }
            }
        }
        lines.push_back(line);
        y = end + 1;
    }
    return lines;
}

// Each line of text in `box` (in `widget`'s coordinates) of `picture` (a grab of `window`)
// that falls short of the floor, described.
QStringList unreadableLines(const QString &what, QWidget *window, const QImage &picture, QWidget *widget, QRect box)
{
    const double scale = picture.devicePixelRatio();
    const QRect inPicture(widget->mapTo(window, box.topLeft()) * scale, box.size() * scale);
    const std::vector<PaintedLine> lines = paintedLines(picture, inPicture);
    QStringList failures;
    if (lines.empty())
        failures << QStringLiteral("%1: no text found").arg(what);
    for (const PaintedLine &line : lines) {
        if (line.contrast < kTextContrast)
            failures << QStringLiteral("%1 (line at %2): %3 on %4, %5:1")
                            .arg(what)
                            .arg(line.top)
                            .arg(line.ink.name(), line.behind.name())
                            .arg(line.contrast, 0, 'f', 3);
    }
    return failures;
}

} // namespace

class ColorSchemeTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { ApplicationColorScheme::install(); }
    void cleanup() { DesktopColorScheme::shared().setPortalPreference(std::nullopt); }

    void textContrast_data();
    void textContrast();
    void paintedTextContrast_data();
    void paintedTextContrast();
    void withContrastKeepsTheHue_data();
    void withContrastKeepsTheHue();
    void everyWindowFollowsTheScheme();
    void platformPaletteChangeIsFollowed_data();
    void platformPaletteChangeIsFollowed();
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

// What the windows paint on colours of their own, measured on their pictures: every slide's
// picture labels and "Got It" in the onboarding, the Accessibility banner and the selected
// category of the settings window.
void ColorSchemeTest::paintedTextContrast_data()
{
    QTest::addColumn<ColorScheme>("scheme");
    QTest::newRow("light") << ColorScheme::light;
    QTest::newRow("dark") << ColorScheme::dark;
}

void ColorSchemeTest::paintedTextContrast()
{
    QFETCH(ColorScheme, scheme);
    DesktopColorScheme::shared().setPortalPreference(scheme);
    QCOMPARE(ApplicationColorScheme::instance()->scheme(), scheme);
    QStringList failures;

    ViewsFixture f(false);
    WindowHost host(*f.settings, f.desktop, f.policy, f.controller, *f.permission, f.timers);
    host.showOnboardingWindow();
    QWidget *onboarding = host.onboardingWindow();
    OnboardingView *view = host.onboardingView();
    QVERIFY(onboarding && view);
    QVERIFY(QTest::qWaitForWindowExposed(onboarding, kStateWaitMs));
    auto *hero = view->findChild<OnboardingHero *>();
    QVERIFY(hero);
    for (int slide = 0; slide < kOnboardingSlideCount; ++slide) {
        if (slide > 0)
            view->nextButton()->click();
        QTRY_VERIFY(!hero->isTransitioning());
        QTRY_COMPARE(int(hero->illustration()), int(onboardingSlides().at(slide).illustration));
        const QImage picture = onboarding->grab().toImage();
        // Where the labels are: the same picture painted aside.
        QImage aside(hero->size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&aside);
        QList<QRectF> boxes;
        OnboardingHero::paintHero(painter, hero->rect(), hero->illustration(),
                                  [](const char *english) { return QString::fromUtf8(english); }, &boxes);
        painter.end();
        QVERIFY(!boxes.isEmpty());
        for (const QRectF &box : std::as_const(boxes))
            failures << unreadableLines(QStringLiteral("slide %1 label").arg(slide + 1), onboarding, picture, hero,
                                        box.toAlignedRect().adjusted(-2, -2, 2, 2));
    }
    QPushButton *gotIt = view->gotItButton();
    QTRY_VERIFY(gotIt->isVisible());
    gotIt->setFocus();
    failures << unreadableLines(QStringLiteral("\"Got It\""), onboarding, onboarding->grab().toImage(), gotIt,
                                gotIt->rect().adjusted(5, 5, -5, -5));

    // The settings window without the accessibility permission: its banner, and the selected
    // category on the sidebar.
    SettingsWindowState::Hooks hooks;
    SettingsView settings(SettingsContext{*f.settings, *f.model, *f.permission, f.optionClick, f.controller, f.timers},
                          std::move(hooks));
    settings.state().setSelectedCategory(SettingsCategory::behavior);
    settings.show();
    QVERIFY(QTest::qWaitForWindowExposed(&settings, kStateWaitMs));
    QWidget *banner = settings.currentBanner();
    QVERIFY(banner);
    QTRY_VERIFY(banner->isVisible());
    const QImage window = settings.grab().toImage();
    // The banner's text column, between its symbol and its chevron.
    failures << unreadableLines(QStringLiteral("banner"), &settings, window, banner,
                                banner->rect().adjusted(46, 6, -36, -6));
    // The row's title, after its symbol, inside the selection's edge.
    QListWidget *categories = settings.categoryList();
    failures << unreadableLines(QStringLiteral("selected category"), &settings, window, categories->viewport(),
                                categories->visualItemRect(categories->currentItem())
                                    .adjusted(categories->iconSize().width() + 8, 2, -2, -2));

    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("\n"))));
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
        QVERIFY2(QTest::qWaitForWindowExposed(window, kStateWaitMs), qPrintable(name));
    QCOMPARE(windowOffScheme(windows, ColorScheme::dark), QString());

    DesktopColorScheme::shared().setPortalPreference(ColorScheme::light);
    QTRY_COMPARE(windowOffScheme(windows, ColorScheme::light), QString());
    DesktopColorScheme::shared().setPortalPreference(ColorScheme::dark);
    QTRY_COMPARE(windowOffScheme(windows, ColorScheme::dark), QString());
}

namespace {

// A desktop's own dark palette, as a theme or settings tool of the desktop sets it: every role
// given, its window colour its own, its text `text`.
QPalette desktopDarkPalette(const QColor &text)
{
    QPalette dark(QColor(0x3a, 0x3f, 0x4b), QColor(0x26, 0x2a, 0x33));
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            dark.setColor(group, role, text);
        dark.setColor(group, QPalette::Base, QColor(0x1c, 0x1f, 0x26));
        dark.setColor(group, QPalette::ToolTipBase, QColor(0x30, 0x34, 0x3e));
        dark.setColor(group, QPalette::ToolTipText, text);
    }
    return dark;
}

bool isOwnStyle()
{
    return dynamic_cast<QProxyStyle *>(QApplication::style()) != nullptr;
}

} // namespace

Q_DECLARE_METATYPE(std::optional<ColorScheme>)

void ColorSchemeTest::platformPaletteChangeIsFollowed_data()
{
    QTest::addColumn<std::optional<ColorScheme>>("preference");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<bool>("dim");
    const QColor light(0xe8, 0xe8, 0xea);
    const QColor dim(0x5a, 0x5e, 0x66);
    QTest::newRow("no preference") << std::optional<ColorScheme>() << light << false;
    QTest::newRow("no preference, text too dim") << std::optional<ColorScheme>() << dim << true;
    QTest::newRow("prefers dark") << std::optional<ColorScheme>(ColorScheme::dark) << light << false;
}

// The desktop changes the platform palette while the application runs (a new theme, a dark
// palette set by the desktop's integration): the windows, tool tips and floors follow it, and
// back.
void ColorSchemeTest::platformPaletteChangeIsFollowed()
{
    QFETCH(std::optional<ColorScheme>, preference);
    QFETCH(QColor, text);
    QFETCH(bool, dim);
    QCOMPARE(colorSchemeOfPalette(QApplication::palette()), ColorScheme::light);
    DesktopColorScheme::shared().setPortalPreference(preference);
    const ColorScheme before = preference.value_or(ColorScheme::light);
    QTRY_COMPARE(ApplicationColorScheme::instance()->scheme(), before);
    QCOMPARE(isOwnStyle(), before == ColorScheme::dark);
    ViewsFixture f;
    SettingsView view({*f.settings, *f.model, *f.permission, f.optionClick, f.controller, f.timers});
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view, kStateWaitMs));

    const QPalette desktop = desktopDarkPalette(text);
    QApplication::setPalette(desktop);
    const QColor window = desktop.color(QPalette::Window);
    QTRY_COMPARE(QApplication::palette().color(QPalette::Window), window);
    QTRY_COMPARE(view.palette().color(QPalette::Window), window);
    QTRY_COMPARE(QToolTip::palette().color(QPalette::ToolTipBase), desktop.color(QPalette::ToolTipBase));
    QCOMPARE(ApplicationColorScheme::instance()->scheme(), ColorScheme::dark);
    // The platform is dark itself: its own style again, not the one that draws our dark palette.
    QVERIFY(!isOwnStyle());
    for (const auto &[role, against] : {std::pair{QPalette::Text, QPalette::Base},
                                        std::pair{QPalette::WindowText, QPalette::Window},
                                        std::pair{QPalette::ToolTipText, QPalette::ToolTipBase}}) {
        const QPalette shown = role == QPalette::ToolTipText ? QToolTip::palette() : QApplication::palette();
        QVERIFY2(contrastRatio(shown.color(role), shown.color(against)) >= kTextContrast,
                 qPrintable(QStringLiteral("role %1").arg(int(role))));
    }
    QCOMPARE(QApplication::palette().color(QPalette::Text) == text, !dim);

    // Back to the platform's light palette.
    QApplication::setPalette(QPalette());
    QTRY_COMPARE(ApplicationColorScheme::instance()->scheme(), before);
    QTRY_COMPARE(colorSchemeOfPalette(view.palette()), before);
    QCOMPARE(QToolTip::palette().color(QPalette::ToolTipBase).lightness() < 128, before == ColorScheme::dark);
    QCOMPARE(isOwnStyle(), before == ColorScheme::dark);
}

QTEST_MAIN(ColorSchemeTest)
#include "tst_color_scheme.moc"
