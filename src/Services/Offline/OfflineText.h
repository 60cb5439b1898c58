#pragma once

#include <QString>
#include <QStringList>

namespace velarix {

// Text rules shared by the offline translation road.

// A line is blank when nothing is left after removing spaces (any Unicode space separator),
// tabs and carriage returns from both ends, so the empty lines of CRLF text stay blank.
bool isBlankLine(const QString &line);

// Removes spaces, tabs and carriage returns from both ends (never other line breaks).
QString trimmedOfSpacesAndTabs(const QString &text);

// Number of user-perceived characters (extended grapheme clusters).
qsizetype graphemeCount(const QString &text);

// The text split at "\n"; a text without "\n" is one line, a trailing "\n" gives a last,
// empty line.
QStringList splitLines(const QString &text);

} // namespace velarix
