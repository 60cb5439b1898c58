#pragma once

#include "Models/TranslationWindowSize.h"
#include "Views/LongTextArea.h"
#include "Views/VelarixStyles.h"

class QLabel;
class QPushButton;

namespace velarix {

class StyleTweaker;

// Result window sizes, by the result-window size setting.
struct ResultWindowMetrics final {
    int baseWidth;
    int originalMaxHeight;    // the "Original" text area
    int translationMaxHeight; // the "Translation" text area

    static constexpr int kMinAreaHeight = 64;
    static constexpr int kMinContentHeight = 280;
    static constexpr int kMaxContentHeight = 1200;

    static ResultWindowMetrics forSize(TranslationWindowSize size);
};

// The window's width: the size's base width, moved by how far the result-width token is
// from its usual 500.
int resultWindowWidth(TranslationWindowSize size, const StyleTweaker &tweaker);

// The result window's view: the captured text and its translation, each in a scrolling
// area that grows with its text up to the size's maximum, a Copy button and a close button.
// The "Esc to close" hint shows only while the window has the keyboard: a window shown
// without it (the user is at work in another program) gets no Escape until it is clicked.
class TranslationResultView final : public VelarixFloatingSurface {
    Q_OBJECT
public:
    TranslationResultView(const QString &original, const QString &translated, TranslationWindowSize size,
                          QWidget *parent = nullptr, const StyleTweaker *tweaker = nullptr);

    QString originalText() const { return m_original; }
    QString translatedText() const { return m_translated; }
    bool copied() const { return m_copied; }

    // Follows a new size setting: width and the text areas' maxima.
    void setWindowSize(TranslationWindowSize size);
    // The most room the view may take (its screen's work area); an empty size sets no limit.
    // A width below the size's is taken at the next setWindowSize.
    void setSizeLimit(QSize limit);
    // The height the view needs at its width (without the window's minimum). Past the limit's
    // height the text areas give up room, down to their minimum, and scroll.
    int fittingHeight();

    QPushButton *copyButton() const { return m_copy; }
    QPushButton *closeButton() const { return m_close; }
    LongTextArea *originalArea() const { return m_originalArea; }
    LongTextArea *translationArea() const { return m_translationArea; }
    QLabel *closeHint() const { return m_hint; }

    // Puts the translation on the clipboard; the button and the footer then read "Copied".
    void copyResultTranslation();
    // Sets every text and accessible name again in the interface language (after it changed).
    void retranslate();

Q_SIGNALS:
    void closeRequested();

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fitAreas();
    // The height of the laid-out view, its sections measured again.
    int measuredHeight();
    void updateCopied();
    void updateSymbols();
    // The hint shows while the window is the active one.
    void updateCloseHint();

    const StyleTweaker &m_tweaker;
    QString m_original;
    QString m_translated;
    TranslationWindowSize m_size;
    QSize m_limit;
    bool m_copied = false;
    LongTextArea *m_originalArea = nullptr;
    LongTextArea *m_translationArea = nullptr;
    QPushButton *m_copy = nullptr;
    QPushButton *m_close = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_hint = nullptr;
    QLabel *m_originalCaption = nullptr;
    QLabel *m_translationCaption = nullptr;
    QLabel *m_copiedLabel = nullptr;
    QLabel *m_copiedIcon = nullptr;
};

} // namespace velarix
