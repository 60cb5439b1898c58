#pragma once

#include "Models/AIProvider.h"
#include "Views/Settings/SettingsSection.h"

#include <QObject>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace velarix {

class LinkLabel;
class OfflineEngineBlock;
class PromptWell;
class TranslationSettingsModel;

// The Translation category of the settings window: the "AI Provider" section (engine picker
// and the content of the chosen kind of provider: the online service's description, an
// offline engine block, or an own-key provider's key link, key row, model row and
// description), the "Translation Prompt" section while custom prompts apply (the "DeepL"
// note instead for DeepL) and the "Pro Mode" section. It builds the sections' content, shows
// what the model holds and hands every action to it.
class TranslationCategoryView final : public QObject {
    Q_OBJECT
public:
    explicit TranslationCategoryView(TranslationSettingsModel &model);

    // The sections in order, headed "AI Provider", "Translation Prompt", "DeepL" and "Pro Mode",
    // for a settings form (buildSettingsForm), which takes their content; this object belongs to
    // the first one's. The prompt and DeepL sections hide their content when they do not apply,
    // and the form hides them whole.
    SettingsSections sections() const;

    // The sheets, opened window-modal; each deletes itself when closed.
    void openAPIKeyEditor();
    void openGlobalPromptEditor();

protected:
    // Reads again a key the keychain could not give and loads the model list each time the
    // "AI Provider" section comes on screen.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildPlatformRow();
    QWidget *buildOwnKeyRows();
    void fillPlatformPicker();
    void showProviderContent();
    void fillModelPicker();
    void update();
    // Clears the keyboard focus of the window, at once and once more a moment later.
    void dropFocus();

    TranslationSettingsModel &m_model;
    AIProvider m_shownProvider;

    // Holds the sections until a form takes them.
    QPointer<QWidget> m_holder;
    QWidget *m_providerSection = nullptr;
    QWidget *m_promptSection = nullptr;
    QWidget *m_deepLSection = nullptr;
    QWidget *m_proModeSection = nullptr;

    QComboBox *m_platform = nullptr;
    QWidget *m_providerContent = nullptr;
    QLabel *m_onlineSummary = nullptr;
    QWidget *m_offlineHolder = nullptr;
    QVBoxLayout *m_offlineLayout = nullptr;
    QPointer<OfflineEngineBlock> m_offlineBlock;
    QWidget *m_ownKeyRows = nullptr;

    // Own-key rows.
    LinkLabel *m_keyLink = nullptr;
    QLabel *m_maskedKey = nullptr;
    QPushButton *m_editKey = nullptr;
    QPushButton *m_unlockKey = nullptr;
    QLabel *m_keyStorageError = nullptr;
    QWidget *m_modelRow = nullptr;
    QWidget *m_customModelRow = nullptr;
    QLineEdit *m_customModel = nullptr;
    QWidget *m_modelStatusRow = nullptr;
    QLabel *m_modelStatus = nullptr;
    QProgressBar *m_modelBusy = nullptr;
    QWidget *m_modelPickerRow = nullptr;
    QComboBox *m_modelPicker = nullptr;
    QPushButton *m_refreshModels = nullptr;
    QCheckBox *m_allowCustomModel = nullptr;
    QLabel *m_modelsError = nullptr;
    QLabel *m_ownKeySummary = nullptr;

    // Prompt and Pro Mode.
    PromptWell *m_promptWell = nullptr;
    QCheckBox *m_proMode = nullptr;
};

} // namespace velarix
