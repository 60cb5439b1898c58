#include "Views/TranslationResultView.h"

#include "Models/Localization.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace velarix {

namespace {

QPlainTextEdit *readOnlyText(const QString &text, QWidget *parent)
{
    auto *edit = new QPlainTextEdit(text, parent);
    edit->setReadOnly(true);
    return edit;
}

} // namespace

TranslationResultView::TranslationResultView(const QString &original, const QString &translated,
                                             const QString &diagnostics, QWidget *parent)
    : VelarixKeyablePanel(false, parent), m_original(original), m_translated(translated), m_diagnostics(diagnostics)
{
    setObjectName(QStringLiteral("VelarixResultWindow"));
    setWindowTitle(L("Translation"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(L("Original"), this));
    layout->addWidget(readOnlyText(original, this));
    layout->addWidget(new QLabel(L("Translation"), this));
    auto *translation = readOnlyText(translated, this);
    translation->setObjectName(QStringLiteral("translation"));
    layout->addWidget(translation, 2);

    auto *details = new QToolButton(this);
    details->setText(L("Timing details"));
    details->setCheckable(true);
    auto *report = readOnlyText(diagnostics, this);
    report->setVisible(false);
    connect(details, &QToolButton::toggled, report, &QWidget::setVisible);
    layout->addWidget(details);
    layout->addWidget(report, 1);

    auto *buttons = new QHBoxLayout;
    auto *copy = new QPushButton(L("Copy"), this);
    connect(copy, &QPushButton::clicked, this, [translated] { QApplication::clipboard()->setText(translated); });
    auto *close = new QPushButton(L("Close"), this);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    buttons->addStretch();
    buttons->addWidget(copy);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(520, 360);
}

} // namespace velarix
