/*
 * Builds the Accessibility category of the settings window and the card other categories show
 * while the permission is missing. The permission section and the reset row build their widgets
 * once. Each keeps them current through a lambda that runs at build time and again on every change
 * signal of AppModel or SettingsWindowState. accessibilityStatusRows turns a permission state into
 * what the section shows, apart from any widget. AccessibilityBanner paints its own card;
 * heightForWidth and paintEvent use the same fonts, insets and gaps, so changing one without the
 * other clips or pads the text.
 */
#include "Views/Settings/AccessibilityCategory.h"

#include "Models/Localization.h"
#include "Shell/AppModel.h"
#include "Views/Settings/SettingsForm.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Symbols.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace velarix {

namespace {

const QColor kOrange(0xff, 0x95, 0x00);
const QColor kGreen(0x34, 0xc7, 0x59);
constexpr int kBannerInset = 14;
constexpr int kIconSize = 20;
constexpr int kBannerSpacing = 12;

// Takes the font by value and returns a demi-bold copy; heightForWidth and paintEvent both use it
// for the title, so the measured and drawn heights agree.
QFont headlineFont(QFont font)
{
    font.setWeight(QFont::DemiBold);
    return font;
}

// A green check when granted, an orange warning triangle otherwise, drawn at 18 px to fill the
// sign label's fixed 18 by 18 size.
QPixmap statusSign(bool granted)
{
    return symbolIcon(granted ? Symbol::checkmarkCircleFill : Symbol::exclamationTriangleFill, granted ? kGreen : kOrange)
        .pixmap(18, 18);
}

QWidget *accessibilitySection(SettingsView &view)
{
    SettingsWindowState &state = view.state();
    auto *section = new QWidget;
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    column->addLayout(row);
    // The stale-session notice and its relaunch button share one widget, so the update lambda can
    // show or hide both with a single call.
    auto *stale = new QWidget(section);
    auto *staleColumn = new QVBoxLayout(stale);
    staleColumn->setContentsMargins(0, 0, 0, 0);
    staleColumn->setSpacing(8);
    staleColumn->addWidget(secondaryLabel(
        L("Your X11 session still refuses Velarix's keyboard grabs. Relaunch the app so it can check again; if that "
          "does not help, log out and log back in."),
        stale));
    auto *relaunch = new QPushButton(L("Relaunch Velarix"), stale);
    relaunch->setObjectName(QStringLiteral("relaunchButton"));
    relaunch->setAccessibleName(L("Relaunch Velarix"));
    QObject::connect(relaunch, &QPushButton::clicked, &state, &SettingsWindowState::relaunchForAccessibility);
    auto *relaunchRow = new QHBoxLayout;
    relaunchRow->addWidget(relaunch);
    relaunchRow->addStretch(1);
    staleColumn->addLayout(relaunchRow);
    column->addWidget(stale);
    column->addWidget(secondaryLabel(
        L("Velarix copies your selection with Ctrl+C and pastes the translation back with Ctrl+V by sending "
          "keystrokes, which needs an X11 session that allows synthetic input (the XTEST extension). Without it, "
          "hotkeys and the Alt + right-click menu cannot read the selected text."),
        section));

    auto *sign = new QLabel(section);
    sign->setFixedSize(18, 18);
    auto *status = new QLabel(section);
    status->setObjectName(QStringLiteral("accessibilityStatus"));
    auto *request = new QPushButton(L("Request Permission…"), section);
    request->setObjectName(QStringLiteral("requestPermissionButton"));
    request->setAccessibleName(L("Request Permission…"));
    QObject::connect(request, &QPushButton::clicked, &state, &SettingsWindowState::requestAccessibilityPermission);
    row->addWidget(sign);
    row->addWidget(status);
    row->addStretch(1);
    row->addWidget(request);

    AppModel &model = view.context().model;
    const auto update = [&model, sign, status, request, stale] {
        const AccessibilityStatusRows rows = accessibilityStatusRows(model.accessibilityState());
        sign->setPixmap(statusSign(rows.granted));
        status->setText(rows.statusText);
        request->setVisible(rows.showsRequestButton);
        stale->setVisible(rows.showsStaleNotice);
    };
    // Run once now, because the change signal fires only on later changes and the widgets would
    // otherwise start blank.
    update();
    // Passing section as the context object ends this connection when the section is destroyed, so
    // the lambda never touches deleted labels.
    QObject::connect(&model, &AppModel::accessibilityStateChanged, section, update);
    return section;
}

QWidget *resetWindowsLocationRow(SettingsView &view)
{
    SettingsWindowState &state = view.state();
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *reset = new QPushButton(L("Reset translation windows location"), row);
    reset->setObjectName(QStringLiteral("resetWindowsLocationButton"));
    reset->setAccessibleName(L("Reset translation windows location"));
    QObject::connect(reset, &QPushButton::clicked, &state, &SettingsWindowState::resetTranslationWindowsLocation);
    QLabel *done = secondaryLabel(L("Done"), row);
    done->setObjectName(QStringLiteral("resetDone"));
    done->setWordWrap(false);
    layout->addWidget(reset);
    layout->addWidget(done);
    layout->addStretch(1);
    // Done is visible only while the window state reports a finished reset; resetDoneChanged
    // reapplies this, with done as the context object.
    const auto update = [&state, done] { done->setVisible(state.showsTranslationWindowsResetDone()); };
    update();
    QObject::connect(&state, &SettingsWindowState::resetDoneChanged, done, update);
    return row;
}

} // namespace

// Granted gives the green check, no button and no notice. Stale counts as not granted, so it gives
// the warning, the request button and the relaunch notice. Any other state gives the warning and
// the button without the notice.
AccessibilityStatusRows accessibilityStatusRows(AccessibilityPermission::State state)
{
    AccessibilityStatusRows rows;
    rows.granted = state == AccessibilityPermission::State::Granted;
    rows.statusText = rows.granted ? L("Permission granted") : L("Permission not granted");
    rows.showsRequestButton = !rows.granted;
    rows.showsStaleNotice = state == AccessibilityPermission::State::Stale;
    return rows;
}

// The texts are kept in members so heightForWidth and paintEvent measure and draw the same
// strings; StrongFocus lets Tab reach the card, and the height-for-width policy makes layouts ask
// for the height that fits each width.
AccessibilityBanner::AccessibilityBanner(QWidget *parent)
    : QAbstractButton(parent),
      m_title(L("Accessibility permission required")),
      m_body(L("Hotkeys and in-place translation need Accessibility before they can read selected text."))
{
    setObjectName(QStringLiteral("accessibilityBanner"));
    setAccessibleName(m_title);
    setAccessibleDescription(m_body);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize AccessibilityBanner::sizeHint() const
{
    // Both size hints go through heightForWidth, so the preferred 420 and minimum 240 widths come
    // with heights that fit the wrapped text.
    return {420, heightForWidth(420)};
}

QSize AccessibilityBanner::minimumSizeHint() const
{
    return {240, heightForWidth(240)};
}

int AccessibilityBanner::heightForWidth(int width) const
{
    // The width left for text after both insets, the icon, two spacings and 10 px for the chevron,
    // kept at 40 or more. At width 420 that is 420 − 28 − 20 − 24 − 10 = 338, the same width
    // paintEvent wraps in.
    const int textWidth = std::max(40, width - 2 * kBannerInset - kIconSize - 2 * kBannerSpacing - 10);
    const QFontMetrics title(headlineFont(font()));
    const QFontMetrics body(calloutFont(font()));
    // A 10000 px tall box stands for unbounded height, so boundingRect returns the full wrapped
    // height.
    const int titleHeight = title.boundingRect(0, 0, textWidth, 10000, Qt::TextWordWrap, m_title).height();
    const int bodyHeight = body.boundingRect(0, 0, textWidth, 10000, Qt::TextWordWrap, m_body).height();
    // The 4 px gap matches paintEvent, which starts the body at titleRect.bottom() + 5;
    // QRect::bottom() is one less than top plus height.
    return 2 * kBannerInset + titleHeight + 4 + bodyHeight;
}

void AccessibilityBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the 1 px border is centred on pixels and not cut off at the
    // widget's edges.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(card, 12, 12);
    QColor fill = kOrange;
    // Pressing deepens the fill and focus strengthens the border; these are the card's only press
    // and focus feedback.
    fill.setAlphaF(isDown() ? 0.2 : 0.12);
    painter.fillPath(shape, fill);
    QColor border = kOrange;
    border.setAlphaF(hasFocus() ? 0.6 : 0.25);
    painter.setPen(QPen(border, 1));
    painter.drawPath(shape);

    const QRectF icon(kBannerInset, kBannerInset + 1, kIconSize, kIconSize - 2);
    symbolIcon(Symbol::exclamationTriangleFill, kOrange).paint(&painter, icon.toRect());

    const int textLeft = kBannerInset + kIconSize + kBannerSpacing;
    const int textWidth = width() - textLeft - kBannerInset - kBannerSpacing - 10;
    const QColor text = palette().color(QPalette::WindowText);
    QColor secondary = text;
    secondary.setAlphaF(0.65);
    painter.setFont(headlineFont(font()));
    painter.setPen(text);
    const QRect titleRect = painter.boundingRect(QRect(textLeft, kBannerInset, textWidth, 10000),
                                                 Qt::TextWordWrap, m_title);
    painter.drawText(titleRect, Qt::TextWordWrap, m_title);
    painter.setFont(calloutFont(font()));
    painter.setPen(secondary);
    painter.drawText(QRect(textLeft, titleRect.bottom() + 5, textWidth, 10000), Qt::TextWordWrap, m_body);

    // The chevron at the trailing edge.
    QColor tertiary = text;
    tertiary.setAlphaF(0.4);
    painter.setPen(QPen(tertiary, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The tip sits 4 px inside the right inset, at mid-height. At width 420, x is 402, the tip is
    // at 403, and the arms end at 398, 5 px above and below it.
    const double x = width() - kBannerInset - 4;
    const double y = height() / 2.0;
    painter.drawPolyline(QPolygonF{{x - 4, y - 5}, {x + 1, y}, {x - 4, y + 5}});
}

// The Accessibility section carries a callback that calls accessibilitySectionDidAppear on the
// window state; the reset row has a footnote and no callback.
SettingsSections accessibilityCategorySections(SettingsView &view)
{
    SettingsWindowState &state = view.state();
    SettingsSections sections;
    sections.append({L("Accessibility"), accessibilitySection(view), QString(),
                     [&state] { state.accessibilitySectionDidAppear(); }});
    sections.append({L("Translation Windows"), resetWindowsLocationRow(view),
                     L("Use this button if you lost your translation window or result popup and want to return it to "
                       "the center of the screen."),
                     {}});
    return sections;
}

} // namespace velarix
