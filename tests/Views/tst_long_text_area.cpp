#include "LaidOutText.h"
#include "Views/LongTextArea.h"
#include "support/StateWait.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>

using namespace velarix;

namespace {

const QString kFamily = QString::fromUtf8("👨‍👩‍👧");

QString filled(const QString &piece, qsizetype size)
{
    QString text;
    text.reserve(size + piece.size());
    while (text.size() < size)
        text += piece;
    return text;
}

} // namespace

class LongTextAreaTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keepsTheTextWhole_data();
    void keepsTheTextWhole();
    void onlyWhatShowsIsLaidOut_data();
    void onlyWhatShowsIsLaidOut();
};

void LongTextAreaTest::keepsTheTextWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("copied");       // what a copy of all of it gives
    QTest::addColumn<bool>("breaksAfterSpaces"); // every break the area adds follows a space

    const QString words = filled(QStringLiteral("Markieren Sie den Text und drücken Sie das Tastenkürzel. "), 9000);
    QTest::newRow("short") << QStringLiteral("Hallo Welt") << QStringLiteral("Hallo Welt") << true;
    QTest::newRow("one paragraph of words") << words << words << true;
    const QString letters(9001, QLatin1Char('x'));
    QTest::newRow("no spaces") << letters << letters << false;
    // Seven code points make one character: never broken inside.
    const QString families = QStringLiteral("a") + filled(kFamily, 9000);
    QTest::newRow("emoji families") << families << families << false;
    const QString devanagari = filled(QString::fromUtf8("क्षत्रिय"), 9000);
    QTest::newRow("Devanagari without spaces") << devanagari << devanagari << false;
    const QString lines = filled(QStringLiteral("short line\n") + QString(2500, QLatin1Char('y')) + QLatin1Char('\n'), 9000);
    QTest::newRow("lines short and long") << lines << lines << false;
    QTest::newRow("line ends of every kind")
        << QStringLiteral("one\r\ntwo\rthree") + QChar(QChar::ParagraphSeparator) + QStringLiteral("four\n")
        << QStringLiteral("one\ntwo\nthree\nfour\n") << true;
}

void LongTextAreaTest::keepsTheTextWhole()
{
    QFETCH(QString, text);
    QFETCH(QString, copied);
    QFETCH(bool, breaksAfterSpaces);

    QTextDocument document;
    const QList<int> breaks = LongTextArea::fill(document, text);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        QVERIFY2(block.length() - 1 <= LongTextArea::kBlockCharacters, qPrintable(QString::number(block.length())));
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, copied);
    for (qsizetype i = 0; i < breaks.size(); ++i) {
        // The break's place in the text: its position less the breaks before it.
        const qsizetype at = breaks.at(i) - i;
        characters.setPosition(at);
        QVERIFY2(characters.isAtBoundary(), qPrintable(QStringLiteral("break inside a character at %1").arg(at)));
        if (breaksAfterSpaces)
            QVERIFY2(copied.at(at - 1).isSpace(), qPrintable(QStringLiteral("break after a letter at %1").arg(at)));
    }

    LongTextArea area;
    area.setText(text);
    QCOMPARE(area.text(), text);
    area.selectAll();
    area.copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);

    // A selection across the breaks copies just its part of the text.
    if (!text.contains(QLatin1Char('\r'))) {
        const int from = int(text.size() / 3);
        const int to = int(2 * text.size() / 3);
        // A place in the text as a position in the area: after the breaks up to it.
        const auto position = [&breaks](int index) {
            int before = 0;
            for (qsizetype i = 0; i < breaks.size(); ++i)
                before += breaks.at(i) - i <= index ? 1 : 0;
            return index + before;
        };
        QTextCursor cursor(area.document());
        cursor.setPosition(position(from));
        cursor.setPosition(position(to), QTextCursor::KeepAnchor);
        area.setTextCursor(cursor);
        area.copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), text.mid(from, to - from));
    }
}

void LongTextAreaTest::onlyWhatShowsIsLaidOut_data()
{
    test::addLongTranslationRows(512 * 1024);
}

void LongTextAreaTest::onlyWhatShowsIsLaidOut()
{
    QFETCH(QString, text);
    LongTextArea area;
    area.resize(400, 300);
    area.setText(text);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area, test::kStateWaitMs));
    // Shown, then scrolled to the end, the middle and back: what was laid out is a few screens
    // of text, not the whole.
    QScrollBar *bar = area.verticalScrollBar();
    for (int value : {bar->maximum(), bar->maximum() / 2, 0}) {
        bar->setValue(value);
        area.viewport()->repaint();
    }
    QVERIFY2(test::laidOutCharacters(*area.document()) < 64 * 1024,
             qPrintable(QStringLiteral("%1 characters laid out").arg(test::laidOutCharacters(*area.document()))));
    QCOMPARE(area.text(), text);
}

QTEST_MAIN(LongTextAreaTest)
#include "tst_long_text_area.moc"
