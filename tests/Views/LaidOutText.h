#pragma once

#include <QString>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace velarix::test {

// Characters of the document whose blocks have been laid out (a block is laid out whole).
inline qsizetype laidOutCharacters(const QTextDocument &document)
{
    qsizetype characters = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.layout() && block.layout()->lineCount() > 0)
            characters += block.length();
    }
    return characters;
}

// Rows of long translations, `size` characters each: one paragraph of words, one run of
// letters without a space, and long lines.
inline void addLongTranslationRows(qsizetype size)
{
    QTest::addColumn<QString>("text");
    QString words;
    words.reserve(size + 64);
    while (words.size() < size)
        words += QStringLiteral("Sie drücken das Tastenkürzel des Paares. ");
    QTest::newRow("one paragraph of words") << words;
    QTest::newRow("no spaces") << QString(size, QLatin1Char('x'));
    QString lines;
    lines.reserve(size + 4096);
    while (lines.size() < size)
        lines += QString(3000, QLatin1Char('z')) + QLatin1Char('\n');
    QTest::newRow("long lines") << lines;
}

} // namespace velarix::test
