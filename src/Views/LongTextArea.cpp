#include "Views/LongTextArea.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace velarix {

namespace {

// How far back from a block's end a space is looked for: a break there looks like the line's
// own wrap.
constexpr qsizetype kSpaceSearch = LongTextArea::kBlockCharacters / 4;

bool endsBlock(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator;
}

// Where a paragraph running past `limit` is broken: after the last space within reach, else at
// the user-perceived character boundary at or before `limit` (never inside a character).
qsizetype breakBefore(const QString &text, qsizetype start, qsizetype limit)
{
    for (qsizetype i = limit - 1; i > limit - kSpaceSearch && i > start; --i) {
        if (text.at(i).isSpace())
            return i + 1;
    }
    constexpr qsizetype kWindow = 32;
    const qsizetype from = std::max(start, limit - kWindow);
    const QString window = text.mid(from, std::min<qsizetype>(text.size(), limit + kWindow) - from);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, window);
    finder.setPosition(limit - from);
    if (!finder.isAtBoundary())
        finder.toPreviousBoundary();
    const qsizetype at = from + std::max<qsizetype>(finder.position(), 0);
    return at > start ? at : limit;
}

} // namespace

LongTextArea::LongTextArea(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

QList<int> LongTextArea::fill(QTextDocument &document, const QString &text)
{
    QString shown;
    QList<int> breaks;
    shown.reserve(text.size() + text.size() / kBlockCharacters + 1);
    qsizetype blockStart = 0; // in `text`
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (endsBlock(c)) {
            // A line break of two characters is one block's end, as the document takes it.
            const qsizetype end = (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                                      ? i + 2
                                      : i + 1;
            shown.append(QStringView(text).mid(blockStart, i - blockStart));
            shown.append(QLatin1Char('\n'));
            blockStart = i = end;
            continue;
        }
        if (i - blockStart >= kBlockCharacters) {
            const qsizetype at = breakBefore(text, blockStart, i);
            shown.append(QStringView(text).mid(blockStart, at - blockStart));
            breaks.append(int(shown.size()));
            shown.append(QLatin1Char('\n'));
            blockStart = i = at;
            continue;
        }
        ++i;
    }
    shown.append(QStringView(text).mid(blockStart));
    document.setPlainText(shown);
    return breaks;
}

void LongTextArea::setText(const QString &text)
{
    if (text == m_text && !document()->isEmpty())
        return;
    m_text = text;
    m_breaks = fill(*document(), text);
}

QMimeData *LongTextArea::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return nullptr;
    const int start = cursor.selectionStart();
    QString selected = cursor.selectedText();
    // The area's own breaks go (from the back, so that positions stay right); the text's own
    // ends of lines become line breaks.
    auto first = std::lower_bound(m_breaks.begin(), m_breaks.end(), start);
    auto last = std::lower_bound(first, m_breaks.end(), cursor.selectionEnd());
    for (auto it = last; it != first;) {
        --it;
        selected.remove(*it - start, 1);
    }
    selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    selected.replace(QChar::LineSeparator, QLatin1Char('\n'));
    auto *data = new QMimeData;
    data->setText(selected);
    return data;
}

} // namespace velarix
