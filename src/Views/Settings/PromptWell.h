#pragma once

#include <QLabel>
#include <QStringList>

namespace velarix {

// A prompt shown read-only on a rounded, tinted well, word-wrapped to the well's width and cut
// to at most `maxLines` lines: when more would follow, the last line shown ends with "…".
// text() is what the well shows; prompt() the whole prompt, which is also its accessible
// description (what a screen reader reads; the accessible name says what the well is).
class PromptWell final : public QLabel {
    Q_OBJECT
public:
    explicit PromptWell(int maxLines, QWidget *parent = nullptr);

    void setPrompt(const QString &prompt);
    QString prompt() const { return m_prompt; }

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The lines shown when the text may take `textWidth` pixels.
    QStringList linesFor(int textWidth) const;
    void relayout();

    int m_maxLines;
    QString m_prompt;
    QStringList m_lines;
};

} // namespace velarix
