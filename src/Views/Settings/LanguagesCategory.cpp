/*
 * Builds the two sections of the languages category: the language-pair rows with their hotkeys,
 * and the glossary downloads with a recommendation footer. Each section's helper model is made a
 * child of its widget, so it is deleted along with that widget. Signals from the settings and the
 * translation model keep both widgets current while they exist.
 */
#include "Views/Settings/SettingsSection.h"

#include "Models/AppSettings.h"
#include "Models/Localization.h"
#include "Services/Glossary/GlossaryManager.h"
#include "Shell/AppModel.h"
#include "Views/Settings/GlossaryDownloads.h"
#include "Views/Settings/GlossaryDownloadsView.h"
#include "Views/Settings/LanguagePairsModel.h"
#include "Views/Settings/LanguagePairsSection.h"
#include "Views/Settings/PromptEditSheet.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Settings/TranslationSettingsModel.h"

namespace velarix {

namespace {

// A pair's prompt sheet: window-modal over the settings window; Save hands the prompt to the row.
QDialog *openPromptSheet(const QString &pairLabel, const QString &initial, QWidget *parent,
                         std::function<void(const QString &)> save)
{
    auto *sheet = new PromptEditSheet(pairLabel, initial, parent);
    // The sheet is the connection's context, so the save callback is dropped when the sheet is
    // destroyed. The sheet is returned unshown, for the caller to open.
    QObject::connect(sheet, &PromptEditSheet::saved, sheet, std::move(save));
    return sheet;
}

} // namespace

SettingsSections languagesCategorySections(SettingsView &view)
{
    const SettingsContext &context = view.context();
    AppSettings &settings = context.settings;

    auto *pairsModel = new LanguagePairsModel(settings);
    auto *pairs = new LanguagePairsSection(*pairsModel, &context.model.hotKeyManager(), openPromptSheet);
    pairsModel->setParent(pairs);
    // The prompt line follows the engine and its key check, live.
    TranslationSettingsModel &translation = view.state().translation();
    auto followPromptUI = [pairs, &translation] { pairs->setShowsCustomPromptUI(translation.canUseCustomPrompt()); };
    // Run once now so the rows start in the right state before any of the three signals fires.
    // With the section as context, the connections end when it is destroyed.
    followPromptUI();
    QObject::connect(&translation, &TranslationSettingsModel::changed, pairs, followPromptUI);
    QObject::connect(&settings, &AppSettings::providerChanged, pairs, followPromptUI);
    QObject::connect(&settings, &AppSettings::apiKeyChanged, pairs, followPromptUI);

    auto *downloads = new GlossaryDownloads(GlossaryManager::shared(), settings.pairs(), locale(settings.appLanguage()));
    auto *glossary = new GlossaryDownloadsView(*downloads);
    downloads->setParent(glossary);
    // The glossary list is seeded with the pairs at creation and replaced on every pairs change,
    // so it follows additions and removals made in the pairs section.
    QObject::connect(&settings, &AppSettings::pairsChanged, downloads,
                     [downloads, &settings] { downloads->setPairs(settings.pairs()); });

    return {
        {localizedFormat(QStringLiteral("Language pairs & hotkeys (up to %lld)"), {qlonglong(AppSettings::kMaxPairs)}),
         pairs, QString(), {}},
        {L("Translation glossaries"), glossary,
         L("We also recommend downloading dictionaries for your language pairs. They help offline engines translate "
           "terms more accurately and consistently."),
         {}},
    };
}

} // namespace velarix
