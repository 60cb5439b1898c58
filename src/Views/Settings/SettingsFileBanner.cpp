/*
 * Builds a card with a fixed red warning sign beside a column that holds a demi-bold title above
 * plain-text details. setWarning fills both labels from a SettingsFileWarning and shows the card,
 * or hides it when there is none. The card starts out hidden. paintEvent draws the translucent red
 * rounded card behind the child labels.
 */
#include "Views/Settings/SettingsFileBanner.h"

#include "Views/Settings/SettingsForm.h"
#include "Views/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace velarix {

namespace {

// One red serves for the sign, the card's fill at 10% opacity and its border at 35%.
const QColor kRed(0xff, 0x3b, 0x30);
constexpr int kInset = 14;
constexpr int kSignSize = 20;
constexpr double kRadius = 12;

} // namespace

SettingsFileBanner::SettingsFileBanner(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("settingsFileBanner"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kInset, kInset, kInset, kInset);
    row->setSpacing(12);
    auto *sign = new QLabel(this);
    sign->setFixedSize(kSignSize, kSignSize);
    sign->setPixmap(symbolIcon(Symbol::exclamationTriangleFill, kRed).pixmap(kSignSize, kSignSize));
    // AlignTop keeps the sign level with the title when the texts wrap to several lines.
    row->addWidget(sign, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("settingsFileBannerTitle"));
    m_title->setWordWrap(true);
    QFont titleFont = m_title->font();
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    texts->addWidget(m_title);
    m_details = calloutLabel(QString(), this);
    m_details->setObjectName(QStringLiteral("settingsFileBannerDetails"));
    // The path may be long and without spaces: it may be selected and copied.
    m_details->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Plain text, so a path holding '<' or '&' shows as written instead of being read as markup.
    m_details->setTextFormat(Qt::PlainText);
    texts->addWidget(m_details);
    row->addLayout(texts, 1);

    // Hidden until setWarning receives a warning.
    hide();
}

void SettingsFileBanner::setWarning(const std::optional<SettingsFileWarning> &warning)
{
    if (!warning) {
        hide();
        return;
    }
    m_title->setText(warning->title);
    m_details->setText(warning->details);
    show();
}

void SettingsFileBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel, so the 1-pixel border falls on whole pixels and is not clipped at the
    // widget's edge.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(card, kRadius, kRadius);
    QColor fill = kRed;
    fill.setAlphaF(0.10);
    painter.fillPath(shape, fill);
    QColor border = kRed;
    border.setAlphaF(0.35);
    painter.setPen(QPen(border, 1));
    painter.drawPath(shape);
}

} // namespace velarix
