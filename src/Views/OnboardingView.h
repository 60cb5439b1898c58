#pragma once

#include "Views/ProminentButton.h"
#include "Views/VelarixStyles.h"

#include <QPointer>

class QLabel;
class QPushButton;
class QVariantAnimation;

namespace velarix {

class OnboardingHero;
class OnboardingModel;
class StyleTweaker;

// The row of dots under the first-run tour: one per slide, the current one larger and in the
// accent colour. Changes of slide ease over 0.2 s. It does not react to clicks.
class OnboardingPageDots final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTransitionMs = 200;

    explicit OnboardingPageDots(int count, QWidget *parent = nullptr);

    int current() const { return m_current; }
    void setCurrent(int index, bool animated);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_count = 0;
    int m_current = 0;
    int m_previous = 0;
    QVariantAnimation *m_transition = nullptr;
};

// The first-run tour's view: the slide's picture, title and text, the back and next buttons
// with the page dots, and "Got It" on the last slide. It is the panel's drag surface; the
// arrow keys, Esc and Return go to the model. Every text follows the interface language.
class OnboardingView final : public VelarixFloatingSurface {
    Q_OBJECT
public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 520;

    explicit OnboardingView(OnboardingModel &model, QWidget *parent = nullptr, const StyleTweaker *tweaker = nullptr);

    OnboardingModel &model() const { return m_model; }
    OnboardingHero *hero() const { return m_hero; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *bodyLabel() const { return m_body; }
    QPushButton *backButton() const { return m_back; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *gotItButton() const { return m_gotIt; }
    OnboardingPageDots *pageDots() const { return m_dots; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void showSlide(bool animated);
    void retranslate();
    void updateChevrons();

    OnboardingModel &m_model;
    const StyleTweaker &m_tweaker;
    OnboardingHero *m_hero = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_body = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_next = nullptr;
    OnboardingPageDots *m_dots = nullptr;
    ProminentButton *m_gotIt = nullptr;
};

} // namespace velarix
