#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <array>

namespace velarix {

class AppSettings;

// The picture of an onboarding slide.
enum class OnboardingIllustration {
    aiOnline,
    offline,
    replaceSelection,
    resultWindow,
    classicTranslator,
    menuBar,
    accessibility,
};

// One slide of the first-run tour: its position, its English title and text (also their
// keys in the string tables) and its picture.
struct OnboardingSlide final {
    int id = 0;
    const char *titleKey = "";
    const char *bodyKey = "";
    OnboardingIllustration illustration = OnboardingIllustration::aiOnline;
};

inline constexpr int kOnboardingSlideCount = 7;
// The seven slides, in order (id = position).
const std::array<OnboardingSlide, kOnboardingSlideCount> &onboardingSlides();

// The first-run tour without its window: which slide is shown, how the keys and buttons move
// through the slides, the texts of the current slide in the interface language, and the
// completion. Every text is looked up again when the interface language changes.
class OnboardingModel final : public QObject {
    Q_OBJECT
public:
    static constexpr int kLastIndex = kOnboardingSlideCount - 1;

    explicit OnboardingModel(AppSettings &settings, QObject *parent = nullptr);

    int index() const { return m_index; }
    const OnboardingSlide &slide() const;
    bool canShowPrevious() const { return m_index >= 1; }
    bool canShowNext() const { return m_index < kLastIndex; }
    // The last slide, the only one with "Got It".
    bool isLastSlide() const { return m_index >= kLastIndex; }

    // The back button and the left arrow key; nothing at the first slide.
    void showPreviousSlide();
    // The next button and the right arrow key; nothing at the last slide.
    void showNextSlide();
    // Esc: the same as "Got It" on the last slide, nothing on the others.
    void onboardingExitCommand();
    // "Got It" (button or Return): records that the tour was seen, then reports `finished`.
    void completeOnboarding();
    // A key pressed in the tour: the arrow keys, Esc and Return (Return only where "Got It"
    // is shown). True when the key belongs to the tour, also where it changes nothing.
    bool handleKey(int key);

    // The current slide's texts and the other texts of the tour, in the interface language.
    QString title() const;
    QString body() const;
    QString text(const char *english, const QVariantList &arguments = {}) const;

Q_SIGNALS:
    void indexChanged(int index, int previous);
    // The interface language changed: every text must be looked up again.
    void textsChanged();
    void finished();

private:
    void setIndex(int index);

    AppSettings &m_settings;
    int m_index = 0;
};

} // namespace velarix
