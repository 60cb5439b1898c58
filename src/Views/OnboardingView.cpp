/*
 * Builds the tour's view and page dots, and keeps them in step with the model. The layout stacks
 * the hero, the title, the fixed-width body, the arrow row with the dots, and a fixed-height slot
 * for "Got It". The buttons and the key handling feed the model. The model's indexChanged signal
 * drives showSlide, and its textsChanged signal drives retranslate. The dots run a 0–1 animation
 * and blend size and colour between the old and new slide.
 */
#include "Views/OnboardingView.h"

#include "Models/Localization.h"
#include "Views/OnboardingHero.h"
#include "Views/OnboardingModel.h"
#include "Views/StyleTweaker.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace velarix {

namespace {

constexpr int kDotSpacing = 8;
constexpr double kCurrentDot = 8;
constexpr double kOtherDot = 6;
constexpr double kDimmedOpacity = 0.35;
constexpr int kArrowButtonSize = 36;
constexpr int kChevronSize = 14;
constexpr int kGotItSlotHeight = 36;
constexpr int kBodyMaxWidth = 400;

// Multiplies the colour's existing alpha, so an opaque colour at 0.35 gets alpha 0.35 and a
// half-transparent one gets 0.175.
QColor fadedBy(QColor colour, double opacity)
{
    colour.setAlphaF(float(colour.alphaF() * opacity));
    return colour;
}

// A chevron pointing left or right, semibold, in `colour`.
QIcon chevronIcon(bool left, const QColor &colour, qreal pixelRatio)
{
    const int side = kChevronSize;
    // Sized in device pixels and then given the ratio, so at ratio 2 a 28×28 pixmap still draws as
    // 14×14 logical pixels.
    QPixmap pixmap(QSize(side, side) * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // At side 14, a left chevron runs from x≈9.24 to its tip at x=4.2 and back. A right chevron
    // mirrors it from x≈4.76 to x=9.8. The y values are 1.96, 7 and 12.04.
    const double x0 = left ? side * 0.66 : side * 0.34;
    const double x1 = left ? side * 0.3 : side * 0.7;
    const QPointF points[] = {{x0, side * 0.14}, {x1, side * 0.5}, {x0, side * 0.86}};
    painter.drawPolyline(points, 3);
    painter.end();
    return QIcon(pixmap);
}

QLabel *wrappingLabel(StyleFontRole role, QPalette::ColorRole colour, QWidget *parent)
{
    QLabel *label = passThroughLabel({}, role, colour, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Never squeezed below the height its lines need at its width.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    label->setSizePolicy(policy);
    return label;
}

} // namespace

OnboardingPageDots::OnboardingPageDots(int count, QWidget *parent) : QWidget(parent), m_count(count)
{
    setObjectName(QStringLiteral("onboardingPageDots"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_transition = new QVariantAnimation(this);
    m_transition->setStartValue(0.0);
    m_transition->setEndValue(1.0);
    m_transition->setDuration(kTransitionMs);
    m_transition->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_transition, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void OnboardingPageDots::setCurrent(int index, bool animated)
{
    // An unchanged index returns before m_previous is overwritten, so a running transition carries
    // on undisturbed.
    if (index == m_current)
        return;
    m_previous = m_current;
    m_current = index;
    // Stopping first restarts an animated change from 0. A non-animated change leaves the
    // animation stopped, and paintEvent then uses progress 1, so the dots jump.
    m_transition->stop();
    if (animated)
        m_transition->start();
    update();
}

QSize OnboardingPageDots::sizeHint() const
{
    // With 4 slides the width is 8 + 3×(6+8) + 8 = 58 and the height is 10. The idle dots take 8 +
    // 3×6 + 3×8 = 50, so paintEvent centres them with 4 px on each side.
    const int width = int(kCurrentDot) + (m_count - 1) * (int(kOtherDot) + kDotSpacing) + kDotSpacing;
    return {width, int(kCurrentDot) + 2};
}

void OnboardingPageDots::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const bool running = m_transition->state() == QAbstractAnimation::Running;
    // When idle, progress counts as 1, so only the current dot has weight 1.
    const double progress = running ? m_transition->currentValue().toDouble() : 1.0;
    const QColor accent = palette().color(QPalette::Highlight);
    const QColor other = fadedBy(palette().color(QPalette::PlaceholderText), kDimmedOpacity);
    // How much each dot is the current one (1) or not (0), eased between the two slides.
    const auto weight = [&](int i) {
        if (i == m_current)
            return running ? progress : 1.0;
        // Only while running does the previous dot shrink as the current one grows. Their weights
        // sum to 1, so the row keeps its idle width and stays centred. At progress 0.5 both dots
        // are 7 px.
        if (running && i == m_previous)
            return 1.0 - progress;
        return 0.0;
    };
    double total = 0;
    for (int i = 0; i < m_count; ++i)
        total += kOtherDot + (kCurrentDot - kOtherDot) * weight(i);
    total += kDotSpacing * (m_count - 1);
    double x = (width() - total) / 2;
    const double mid = height() / 2.0;
    for (int i = 0; i < m_count; ++i) {
        const double w = weight(i);
        const double size = kOtherDot + (kCurrentDot - kOtherDot) * w;
        QColor fill;
        // Each channel, alpha included, is blended linearly, so weight 0.5 gives the midpoint
        // between the dimmed and accent colours.
        fill.setRgbF(float(other.redF() + (accent.redF() - other.redF()) * w),
                     float(other.greenF() + (accent.greenF() - other.greenF()) * w),
                     float(other.blueF() + (accent.blueF() - other.blueF()) * w),
                     float(other.alphaF() + (accent.alphaF() - other.alphaF()) * w));
        painter.setBrush(fill);
        painter.drawEllipse(QRectF(x, mid - size / 2, size, size));
        x += size + kDotSpacing;
    }
}

OnboardingView::OnboardingView(OnboardingModel &model, QWidget *parent, const StyleTweaker *tweaker)
    : VelarixFloatingSurface(parent, std::nullopt, tweaker),
      m_model(model),
      m_tweaker(tweaker ? *tweaker : StyleTweaker::shared())
{
    setObjectName(QStringLiteral("VelarixOnboarding"));
    setFixedSize(kWidth, kHeight);
    // Focusable so that the panel hands it the arrow keys.
    setFocusPolicy(Qt::StrongFocus);
    const SpacingTokens &spacing = m_tweaker.spacing;
    const int sidePadding = int(m_tweaker.sheets.resultPadding);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    // The hero fetches its texts through the model, so they follow the same language as the rest
    // of the view.
    m_hero = new OnboardingHero([this](const char *english) { return m_model.text(english); }, this);
    m_hero->setTopCornerRadius(cornerRadius());
    root->addWidget(m_hero);

    auto *column = new QVBoxLayout;
    column->setContentsMargins(sidePadding, int(spacing.lg), sidePadding, sidePadding);
    column->setSpacing(int(spacing.md));
    m_title = wrappingLabel(m_tweaker.typography.sheetTitle, QPalette::WindowText, this);
    m_title->setObjectName(QStringLiteral("onboardingTitle"));
    column->addWidget(m_title);
    m_body = wrappingLabel(m_tweaker.typography.bodyHint, QPalette::PlaceholderText, this);
    m_body->setObjectName(QStringLiteral("onboardingBody"));
    // The fixed width is min(400, 480 − 2×padding). A padding of 20 gives min(400, 440) = 400.
    // retranslate relies on this width to compute the body's height.
    m_body->setFixedWidth(std::min(kBodyMaxWidth, kWidth - 2 * sidePadding));
    column->addWidget(m_body, 0, Qt::AlignHCenter);
    // The expanding spacer pushes the footer to the bottom. It is at least spacing.sm tall.
    column->addSpacerItem(new QSpacerItem(0, int(spacing.sm), QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto *footer = new QVBoxLayout;
    footer->setSpacing(int(spacing.lg));
    auto *navigation = new QHBoxLayout;
    navigation->setSpacing(int(spacing.md));
    const auto arrowButton = [this](const char *name) {
        auto *button = new QPushButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setFixedSize(kArrowButtonSize, kArrowButtonSize);
        button->setIconSize(QSize(kChevronSize, kChevronSize));
        // TabFocus only: a click does not pull the focus off the view, but Tab still reaches the
        // button.
        button->setFocusPolicy(Qt::TabFocus);
        button->installEventFilter(this);
        // Starts off. showSlide turns it on exactly while the button is disabled, giving it 0.35
        // opacity.
        auto *dim = new QGraphicsOpacityEffect(button);
        dim->setOpacity(kDimmedOpacity);
        dim->setEnabled(false);
        button->setGraphicsEffect(dim);
        return button;
    };
    m_back = arrowButton("onboardingBack");
    m_next = arrowButton("onboardingNext");
    m_dots = new OnboardingPageDots(int(onboardingSlides().size()), this);
    navigation->addWidget(m_back);
    navigation->addStretch();
    navigation->addWidget(m_dots);
    navigation->addStretch();
    navigation->addWidget(m_next);
    footer->addLayout(navigation);

    // "Got It" on the last slide; an empty slot of the same height on the others, so that
    // nothing moves.
    auto *slot = new QWidget(this);
    slot->setObjectName(QStringLiteral("onboardingGotItSlot"));
    slot->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    slot->setFixedHeight(kGotItSlotHeight);
    auto *slotLayout = new QVBoxLayout(slot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    m_gotIt = new ProminentButton(slot);
    m_gotIt->setObjectName(QStringLiteral("onboardingGotIt"));
    m_gotIt->setFont(velarix::font(StyleFontRole::headline));
    m_gotIt->setFixedHeight(kGotItSlotHeight);
    m_gotIt->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_gotIt->setDefault(true);
    // The same key filter as the arrows, so the tour's keys still reach the model while "Got It"
    // has the focus.
    m_gotIt->installEventFilter(this);
    slotLayout->addWidget(m_gotIt);
    footer->addWidget(slot);
    column->addLayout(footer);
    root->addLayout(column, 1);

    connect(m_back, &QPushButton::clicked, &m_model, &OnboardingModel::showPreviousSlide);
    connect(m_next, &QPushButton::clicked, &m_model, &OnboardingModel::showNextSlide);
    connect(m_gotIt, &QPushButton::clicked, &m_model, &OnboardingModel::completeOnboarding);
    // Slide changes from the model animate. The first display, at the end of the constructor, does
    // not.
    connect(&m_model, &OnboardingModel::indexChanged, this, [this] { showSlide(true); });
    connect(&m_model, &OnboardingModel::textsChanged, this, &OnboardingView::retranslate);

    // The chevrons bake in the current ButtonText colour. changeEvent redraws them when the
    // palette changes.
    updateChevrons();
    showSlide(false);
}

void OnboardingView::showSlide(bool animated)
{
    const int index = m_model.index();
    m_hero->setIllustration(m_model.slide().illustration, animated);
    m_dots->setCurrent(index, animated);
    m_back->setEnabled(m_model.canShowPrevious());
    m_back->graphicsEffect()->setEnabled(!m_model.canShowPrevious());
    m_next->setEnabled(m_model.canShowNext());
    m_next->graphicsEffect()->setEnabled(!m_model.canShowNext());
    m_gotIt->setVisible(m_model.isLastSlide());
    // On the last slide, Next is disabled. If an arrow held the focus, "Got It" takes it instead.
    // If "Got It" held the focus and is now hidden, the view takes it back, so the keys keep
    // working.
    if (m_model.isLastSlide() && (m_back->hasFocus() || m_next->hasFocus()))
        m_gotIt->setFocus(Qt::OtherFocusReason);
    else if (!hasFocus() && !m_back->hasFocus() && !m_next->hasFocus())
        setFocus(Qt::OtherFocusReason);
    // The title and body depend on the index, so every slide change refreshes all the texts.
    retranslate();
}

void OnboardingView::retranslate()
{
    const int index = m_model.index();
    m_title->setText(m_model.title());
    m_title->setAccessibleName(m_model.title());
    m_body->setText(m_model.body());
    m_body->setAccessibleName(m_model.body());
    // The layout does not ask an aligned label for its height at its fixed width: give it the
    // height its lines need, so a long slide text (Russian) is never cut off.
    m_body->setMinimumHeight(m_body->heightForWidth(m_body->width()));
    m_back->setAccessibleName(m_model.text("Back"));
    m_back->setToolTip(m_back->accessibleName());
    m_next->setAccessibleName(m_model.text("Next"));
    m_next->setToolTip(m_next->accessibleName());
    m_gotIt->setText(m_model.text("Got It"));
    m_gotIt->setAccessibleName(m_gotIt->text());
    m_dots->setAccessibleName(
        m_model.text("Slide %d of %d", {index + 1, kOnboardingSlideCount}));
    m_hero->setAccessibleName(m_model.title());
    const QString welcome = m_model.text("Welcome to Velarix");
    setAccessibleName(welcome);
    // When the view is its own window, it gets no window title.
    if (window() != this)
        window()->setWindowTitle(welcome);
    // The hero's texts are looked up as it paints, so it repaints to take up the new language.
    m_hero->update();
}

void OnboardingView::updateChevrons()
{
    const QColor colour = palette().color(QPalette::ButtonText);
    m_back->setIcon(chevronIcon(true, colour, devicePixelRatioF()));
    m_next->setIcon(chevronIcon(false, colour, devicePixelRatioF()));
}

void OnboardingView::keyPressEvent(QKeyEvent *event)
{
    // Keys the model does not consume fall through to the surface's default handling.
    if (m_model.handleKey(event->key()))
        return;
    VelarixFloatingSurface::keyPressEvent(event);
}

bool OnboardingView::eventFilter(QObject *watched, QEvent *event)
{
    // The arrow keys, Esc and Return belong to the tour also while a button has the focus.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Space is left to a focused button so that it still clicks it. Other keys the model
        // consumes are swallowed and never reach the button.
        if (key != Qt::Key_Space && m_model.handleKey(key))
            return true;
    }
    return VelarixFloatingSurface::eventFilter(watched, event);
}

void OnboardingView::changeEvent(QEvent *event)
{
    VelarixFloatingSurface::changeEvent(event);
    // Base handling runs first. A palette change then redraws the chevron pixmaps, which do not
    // follow the palette on their own.
    if (event->type() == QEvent::PaletteChange)
        updateChevrons();
}

} // namespace velarix
