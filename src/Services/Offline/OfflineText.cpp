/*
 * Text helpers for the offline translator, applying its rules on whitespace, line splitting and
 * character counting.
 */
#include "Services/Offline/OfflineText.h"

#include <QTextBoundaryFinder>

namespace velarix {

namespace {

bool isSpaceTabOrReturn(QChar c)
{
    // Separator_Space covers the plain space and other Unicode spaces; "\n" is not included, so
    // line breaks are never trimmed and never make a line blank.
    return c == u'\t' || c == u'\r' || c.category() == QChar::Separator_Space;
}

} // namespace

bool isBlankLine(const QString &line)
{
    for (QChar c : line) {
        if (!isSpaceTabOrReturn(c))
            return false;
    }
    return true;
}

QString trimmedOfSpacesAndTabs(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpaceTabOrReturn(text.at(begin)))
        ++begin;
    while (end > begin && isSpaceTabOrReturn(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

qsizetype graphemeCount(const QString &text)
{
    // Plain ASCII without CR is one character per code unit; skip the boundary finder.
    bool simple = true;
    for (QChar c : text) {
        // Non-ASCII text or any CR needs the boundary finder: "a\r\nb" has four code units but
        // three graphemes, because "\r\n" counts as one.
        if (c.unicode() >= 0x80 || c == u'\r') {
            simple = false;
            break;
        }
    }
    if (simple)
        return text.size();

    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    // Each step moves to the next boundary until -1, so the number of steps is the number of
    // clusters.
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

QStringList splitLines(const QString &text)
{
    return text.split(u'\n');
}

} // namespace velarix
