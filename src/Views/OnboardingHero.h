#pragma once

#include "Views/OnboardingModel.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <utility>

class QPainter;
class QVariantAnimation;

namespace velarix {

// The two colours of a slide's picture, top-leading to bottom-trailing.
std::pair<QColor, QColor> onboardingHeroPalette(OnboardingIllustration illustration);

// The picture at the top of an onboarding slide: the slide's gradient with its drawing in
// white. A change of slide slides the new picture in from the trailing edge while the old one
// leaves at the leading edge, both fading. Presses pass through to the drag surface behind.
class OnboardingHero final : public QWidget {
    Q_OBJECT
public:
    // Looks up the texts of the drawings that follow the interface language.
    using Localize = std::function<QString(const char *english)>;

    static constexpr int kHeight = 220;
    static constexpr int kTransitionMs = 280;

    explicit OnboardingHero(Localize localize, QWidget *parent = nullptr);

    OnboardingIllustration illustration() const { return m_illustration; }
    void setIllustration(OnboardingIllustration illustration, bool animated);
    bool isTransitioning() const;
    // The rounding of the panel's top corners, which the picture follows.
    void setTopCornerRadius(double radius);

    QSize sizeHint() const override;

    // Draws one whole picture (gradient, shading, drawing) into `rect`; where given, the boxes
    // of the texts drawn (in the painter's device coordinates) are added to `textBoxes`.
    static void paintHero(QPainter &painter, const QRectF &rect, OnboardingIllustration illustration,
                          const Localize &localize, QList<QRectF> *textBoxes = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Localize m_localize;
    OnboardingIllustration m_illustration = OnboardingIllustration::aiOnline;
    OnboardingIllustration m_previous = OnboardingIllustration::aiOnline;
    QVariantAnimation *m_transition = nullptr;
    double m_topCornerRadius = 0;
};

} // namespace velarix
