#include "support/Screenshots.h"
#include "Views/TranslationResultView.h"

#include <QTest>

using namespace velarix;

// The windows of this area rendered in the run's interface language.
class ViewsScreenshots final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void resultWindow();
};

void ViewsScreenshots::resultWindow()
{
    TranslationResultView window(QStringLiteral("Select text anywhere and press the hot key."),
                                 QStringLiteral("Выделите текст где угодно и нажмите горячую клавишу."), QString());
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    QVERIFY(test::saveScreenshot(&window, QStringLiteral("result-window")));
}

QTEST_MAIN(ViewsScreenshots)
#include "tst_views_screenshots.moc"
