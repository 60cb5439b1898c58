#pragma once

#include "Models/TranslationWindowSize.h"
#include "Views/ManualTranslationModel.h"
#include "Views/LongTextArea.h"
#include "Views/VelarixStyles.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace velarix {

class AppSettings;
class BusyIndicator;
class SearchableLanguagePicker;
class StyleTweaker;

// The Translation Window's sizes, by the manual-window size setting.
struct ManualWindowMetrics final {
    int width;
    int height;
    int pickerWidth;

    static ManualWindowMetrics forSize(TranslationWindowSize size);
};

// The Translation Window's view: source and target pickers, the text to translate, the
// translation, an error line, and Copy and Translate. Escape closes the window, Ctrl+Return
// translates, Ctrl+C copies the whole translation (a text box holding a selection copies that
// selection instead). Its texts follow the interface language.
class ManualTranslationView final : public VelarixFloatingSurface {
    Q_OBJECT
public:
    ManualTranslationView(AppSettings &settings, const QString &defaultTarget, QWidget *parent = nullptr,
                          const StyleTweaker *tweaker = nullptr);

    ManualTranslationModel &model() { return m_model; }
    // Follows the size setting: the view's fixed size and the pickers' width. A valid `fitted`
    // size (the setting's size made to fit a screen) is taken instead of the setting's own;
    // the text boxes then give up height and scroll.
    void setWindowSize(TranslationWindowSize size, QSize fitted = {});

    SearchableLanguagePicker *sourcePicker() const { return m_sourcePicker; }
    SearchableLanguagePicker *targetPicker() const { return m_targetPicker; }
    QPlainTextEdit *sourceEditor() const { return m_sourceEditor; }
    LongTextArea *translationArea() const { return m_translationArea; }
    QLabel *errorLabel() const { return m_errorLabel; }
    QPushButton *pinButton() const { return m_pin; }
    QPushButton *closeButton() const { return m_close; }
    QPushButton *copyButton() const { return m_copy; }
    QPushButton *translateButton() const { return m_translate; }
    // The status at the footer's left: "Translating…", "Copied" or "Esc to close".
    QString statusText() const;

Q_SIGNALS:
    void closeRequested();
    void pinChanged(bool pinned);

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void render();
    void retranslate();
    void updateSymbols();

    const StyleTweaker &m_tweaker;
    AppSettings &m_settings;
    ManualTranslationModel m_model;
    SearchableLanguagePicker *m_sourcePicker = nullptr;
    SearchableLanguagePicker *m_targetPicker = nullptr;
    QPlainTextEdit *m_sourceEditor = nullptr;
    LongTextArea *m_translationArea = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_sourceCaption = nullptr;
    QLabel *m_targetCaption = nullptr;
    QLabel *m_textCaption = nullptr;
    QLabel *m_translationCaption = nullptr;
    QWidget *m_errorRow = nullptr;
    QLabel *m_errorIcon = nullptr;
    QLabel *m_errorLabel = nullptr;
    QLabel *m_arrow = nullptr;
    QPushButton *m_pin = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_copy = nullptr;
    QLabel *m_copyTitle = nullptr;
    QPushButton *m_translate = nullptr;
    QLabel *m_translateTitle = nullptr;
    BusyIndicator *m_busy = nullptr;
    QLabel *m_statusIcon = nullptr;
    QLabel *m_status = nullptr;
};

} // namespace velarix
