/*
 * Maps each named text style to a font derived from the application's current font, scaling the
 * size and setting the weight per role. The two monospaced roles start from the system fixed font
 * instead. rawValue gives each role a fixed string name. The fonts are computed on each call, so
 * they follow later changes to the application font.
 */
#include "Views/StyleTweaker.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace velarix {

namespace {

// Sizes relative to the body font, as the desktop's standard text styles relate.
constexpr double kTitle2Scale = 1.3;
constexpr double kTitle3Scale = 1.15;
constexpr double kCalloutScale = 0.93;
constexpr double kCaptionScale = 0.85;
// Floor for every scaled size: the caption of a 7.0-point body would be 5.95 points and is raised
// to 7.0.
constexpr double kSmallestPointSize = 7.0;

QFont scaled(QFont base, double scale, QFont::Weight weight = QFont::Normal)
{
    // A font sized in pixels reports no positive point size, so 10 points is assumed; a caption
    // then gets 10 × 0.85 = 8.5 points.
    const double size = base.pointSizeF() > 0 ? base.pointSizeF() : 10.0;
    base.setPointSizeF(std::max(kSmallestPointSize, size * scale));
    base.setWeight(weight);
    return base;
}

} // namespace

const StyleTweaker &StyleTweaker::shared()
{
    // A function-local static, built once on the first call and shared afterwards.
    static const StyleTweaker tweaker;
    return tweaker;
}

QString rawValue(StyleFontRole role)
{
    switch (role) {
    case StyleFontRole::headline: return QStringLiteral("headline");
    case StyleFontRole::title2: return QStringLiteral("title2");
    case StyleFontRole::title3: return QStringLiteral("title3");
    case StyleFontRole::body: return QStringLiteral("body");
    case StyleFontRole::callout: return QStringLiteral("callout");
    case StyleFontRole::calloutSemibold: return QStringLiteral("calloutSemibold");
    case StyleFontRole::caption: return QStringLiteral("caption");
    case StyleFontRole::captionSemibold: return QStringLiteral("captionSemibold");
    case StyleFontRole::bodySemibold: return QStringLiteral("bodySemibold");
    case StyleFontRole::monospacedCaption: return QStringLiteral("monospacedCaption");
    case StyleFontRole::monospacedBody: return QStringLiteral("monospacedBody");
    }
    // Reached only for a value outside the enumerators, and yields an empty string.
    return {};
}

QFont font(StyleFontRole role)
{
    const QFont body = QGuiApplication::font();
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The fixed font takes the body's point size, with the same 10-point fallback, so monospaced
    // text matches the body before scaling.
    fixed.setPointSizeF(body.pointSizeF() > 0 ? body.pointSizeF() : 10.0);
    switch (role) {
    case StyleFontRole::headline: return scaled(body, 1.0, QFont::DemiBold);
    case StyleFontRole::title2: return scaled(body, kTitle2Scale, QFont::Bold);
    case StyleFontRole::title3: return scaled(body, kTitle3Scale, QFont::DemiBold);
    case StyleFontRole::body: return scaled(body, 1.0);
    case StyleFontRole::callout: return scaled(body, kCalloutScale);
    case StyleFontRole::calloutSemibold: return scaled(body, kCalloutScale, QFont::DemiBold);
    case StyleFontRole::caption: return scaled(body, kCaptionScale);
    case StyleFontRole::captionSemibold: return scaled(body, kCaptionScale, QFont::DemiBold);
    case StyleFontRole::bodySemibold: return scaled(body, 1.0, QFont::DemiBold);
    case StyleFontRole::monospacedCaption: return scaled(fixed, kCaptionScale);
    case StyleFontRole::monospacedBody: return scaled(fixed, 1.0);
    }
    // Reached only for a value outside the enumerators, and falls back to the unscaled body font.
    return body;
}

} // namespace velarix
