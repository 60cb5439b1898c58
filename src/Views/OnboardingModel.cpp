/*
 * Holds the tour's fixed slide table and the model's state: the current index, which moves only
 * within 0..kLastIndex and reports each change with the old index. Keys are turned into the same
 * commands the buttons use. Texts are looked up in the current app language on every call, and a
 * language change in the settings is forwarded as textsChanged so views fetch them again.
 */
#include "Views/OnboardingModel.h"

#include "Models/AppSettings.h"
#include "Models/Localization.h"

namespace velarix {

const std::array<OnboardingSlide, kOnboardingSlideCount> &onboardingSlides()
{
    // Built once on first call; each id equals its position, and the English strings double as
    // lookup keys.
    static const std::array<OnboardingSlide, kOnboardingSlideCount> slides = {{
        {0, "AI translation without limits",
         "Online AI that nails slang, long messages, and everyday writing — so you always sound natural, in any "
         "language.",
         OnboardingIllustration::aiOnline},
        {1, "Translate anywhere — even offline",
         "Install Smart, Balanced, or Fast offline engines and keep translating on planes, trains, and anywhere the "
         "signal drops.",
         OnboardingIllustration::offline},
        {2, "Replace selection in one keystroke",
         "Highlight text, hit your hotkey, and watch it swap for a polished translation — right where you were "
         "typing.",
         OnboardingIllustration::replaceSelection},
        {3, "See the translation before you commit",
         "Prefer a second look? Open the floating result window to review, copy, and refine — without leaving your "
         "flow.",
         OnboardingIllustration::resultWindow},
        {4, "Your always-on translation desk",
         "Paste or type into the Translation Window any time you need a classic translator — no selection required.",
         OnboardingIllustration::classicTranslator},
        {5, "Look for the tray icon",
         "After launch, Velarix runs from the system tray on your panel. Click the icon for Settings, the "
         "Translation Window, and more. Without a tray, start Velarix again to open Settings.",
         OnboardingIllustration::menuBar},
        {6, "Unlock the full power",
         "Grant Accessibility so Velarix can read selections and paste translations for you. One permission — every "
         "shortcut, every app.",
         OnboardingIllustration::accessibility},
    }};
    return slides;
}

OnboardingModel::OnboardingModel(AppSettings &settings, QObject *parent) : QObject(parent), m_settings(settings)
{
    connect(&m_settings, &AppSettings::appLanguageChanged, this, &OnboardingModel::textsChanged);
}

const OnboardingSlide &OnboardingModel::slide() const
{
    // at() would throw on a bad index, but setIndex keeps m_index within 0..kLastIndex.
    return onboardingSlides().at(std::size_t(m_index));
}

void OnboardingModel::setIndex(int index)
{
    // A repeated index emits nothing, and out-of-range values such as -1 or 7 are ignored.
    if (index == m_index || index < 0 || index > kLastIndex)
        return;
    const int previous = m_index;
    m_index = index;
    // Emitted after storing, so handlers reading index() already see the new slide.
    Q_EMIT indexChanged(m_index, previous);
}

void OnboardingModel::showPreviousSlide()
{
    if (canShowPrevious())
        setIndex(m_index - 1);
}

void OnboardingModel::showNextSlide()
{
    if (canShowNext())
        setIndex(m_index + 1);
}

void OnboardingModel::onboardingExitCommand()
{
    if (isLastSlide())
        completeOnboarding();
}

void OnboardingModel::completeOnboarding()
{
    // The flag is stored before finished, so a listener that closes the tour finds it already
    // saved.
    m_settings.setHasSeenOnboarding(true);
    Q_EMIT finished();
}

bool OnboardingModel::handleKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
        showPreviousSlide();
        // Claimed even on the first slide, where nothing moves.
        return true;
    case Qt::Key_Right:
        showNextSlide();
        return true;
    case Qt::Key_Escape:
        onboardingExitCommand();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Before the last slide, Return is left for the caller to handle.
        if (!isLastSlide())
            return false;
        completeOnboarding();
        return true;
    default:
        return false;
    }
}

QString OnboardingModel::text(const char *english, const QVariantList &arguments) const
{
    // The key is read as UTF-8 and translated on every call.
    return localizedText(m_settings.appLanguage(), QString::fromUtf8(english), arguments);
}

QString OnboardingModel::title() const
{
    return text(slide().titleKey);
}

QString OnboardingModel::body() const
{
    return text(slide().bodyKey);
}

} // namespace velarix
