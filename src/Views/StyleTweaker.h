#pragma once

#include <QFont>
#include <QString>
#include <algorithm>
#include <array>

namespace velarix {

// The text-style roles of the windows. `font()` gives the desktop's font for each role.
enum class StyleFontRole {
    headline,
    title2,
    title3,
    body,
    callout,
    calloutSemibold,
    caption,
    captionSemibold,
    bodySemibold,
    monospacedCaption,
    monospacedBody,
};

inline constexpr std::array<StyleFontRole, 11> allStyleFontRoles = {
    StyleFontRole::headline,          StyleFontRole::title2,        StyleFontRole::title3,
    StyleFontRole::body,              StyleFontRole::callout,       StyleFontRole::calloutSemibold,
    StyleFontRole::caption,           StyleFontRole::captionSemibold, StyleFontRole::bodySemibold,
    StyleFontRole::monospacedCaption, StyleFontRole::monospacedBody};

// The case name ("calloutSemibold").
QString rawValue(StyleFontRole role);
// The font of a role, sized from the desktop's body font: title2 bold, the other emphasised
// roles semibold, the monospaced ones from the desktop's fixed-width font.
QFont font(StyleFontRole role);

struct TrayLayoutTokens final {
    double padding = 14;
    double width = 320;
    double contentSpacing = 12;
};

struct SettingsLayoutTokens final {
    double minWidth = 820;
    double minHeight = 580;
};

struct SheetLayoutTokens final {
    double padding = 20;
    double minWidth = 420;
    double resultWidth = 500;
    double resultPadding = 20;
    double pickerWidth = 240;
    double pickerHeight = 300;
};

struct TypographyTokens final {
    StyleFontRole panelTitle = StyleFontRole::headline;
    StyleFontRole sheetTitle = StyleFontRole::title2;
    StyleFontRole resultTitle = StyleFontRole::title3;
    StyleFontRole sectionLabel = StyleFontRole::calloutSemibold;
    StyleFontRole bodyHint = StyleFontRole::callout;
    StyleFontRole pairDirection = StyleFontRole::calloutSemibold;
    StyleFontRole hotKeyLabel = StyleFontRole::body;
};

struct SpacingTokens final {
    double xs = 4;
    double sm = 8;
    double md = 12;
    double lg = 16;
    double xl = 20;
    double xxl = 24;
    double footerSpacing = 8;
};

// The design tokens every window takes its radii, paddings, widths, spacings and text styles
// from (lengths in device-independent pixels). The shared instance keeps the values below;
// a test may build its own and change them. Readers apply the lower bounds through the
// `used…` accessors, which never write back.
class StyleTweaker final {
public:
    static const StyleTweaker &shared();

    double panelRadius = 20;
    double wellRadius = 12;
    double controlRadius = 8;
    double listRowRadius = 8;
    TrayLayoutTokens tray;
    SettingsLayoutTokens settings;
    SheetLayoutTokens sheets;
    TypographyTokens typography;
    SpacingTokens spacing;

    double usedPanelRadius() const { return std::max(0.0, panelRadius); }
    double usedWellRadius() const { return std::max(0.0, wellRadius); }
    double usedListRowRadius() const { return std::max(0.0, listRowRadius); }
    double usedTrayPadding() const { return std::max(8.0, tray.padding); }
    double usedTrayWidth() const { return std::max(260.0, tray.width); }
    double usedTrayContentSpacing() const { return std::max(4.0, tray.contentSpacing); }
};

} // namespace velarix
