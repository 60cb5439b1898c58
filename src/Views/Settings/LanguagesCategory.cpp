#include "Views/Settings/SettingsSection.h"

#include "Models/AppSettings.h"
#include "Models/Localization.h"
#include "Services/Glossary/GlossaryManager.h"
#include "Shell/AppModel.h"
#include "Views/Settings/GlossaryDownloads.h"
#include "Views/Settings/GlossaryDownloadsView.h"
#include "Views/Settings/LanguagePairsModel.h"
#include "Views/Settings/LanguagePairsSection.h"
#include "Views/Settings/SettingsView.h"

namespace velarix {

SettingsSections languagesCategorySections(SettingsView &view)
{
    const SettingsContext &context = view.context();
    AppSettings &settings = context.settings;

    auto *pairsModel = new LanguagePairsModel(settings);
    auto *pairs = new LanguagePairsSection(*pairsModel, &context.model.hotKeyManager());
    pairsModel->setParent(pairs);

    auto *downloads = new GlossaryDownloads(GlossaryManager::shared(), settings.pairs(), locale(settings.appLanguage()));
    auto *glossary = new GlossaryDownloadsView(*downloads);
    downloads->setParent(glossary);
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
