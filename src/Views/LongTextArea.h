#pragma once

#include <QList>
#include <QPlainTextEdit>
#include <QString>

class QTextDocument;

namespace velarix {

// A read-only text area for texts of any length. A text area lays a paragraph out whole as
// soon as any of it shows, which takes seconds for a paragraph of megabytes (and far longer
// when it has no spaces to wrap at); this one holds a long paragraph in blocks of at most
// kBlockCharacters, broken after a space where one is near, so that only what shows is laid
// out. The breaks are the area's own: text() and a copied selection leave them out.
class LongTextArea final : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr qsizetype kBlockCharacters = 2000;

    explicit LongTextArea(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }

    // Puts `text` into `document` as the area shows it; gives the document positions of the
    // breaks it added, in order.
    static QList<int> fill(QTextDocument &document, const QString &text);

protected:
    QMimeData *createMimeDataFromSelection() const override;

private:
    QString m_text;
    QList<int> m_breaks;
};

} // namespace velarix
