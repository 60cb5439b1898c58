#include "Views/OnboardingView.h"

#include "Models/Localization.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velarix {

OnboardingView::OnboardingView(QWidget *parent) : VelarixKeyablePanel(false, parent)
{
    setObjectName(QStringLiteral("VelarixOnboarding"));
    setWindowTitle(L("Welcome to Velarix"));
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(L("Welcome to Velarix"), this);
    QFont font = title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.4);
    title->setFont(font);
    layout->addWidget(title);
    auto *body = new QLabel(L("Select text in any application and press a language pair's hot key: Velarix "
                              "translates it and puts the translation in place of the selection."),
                            this);
    body->setWordWrap(true);
    layout->addWidget(body);
    auto *access = new QLabel(L("To copy the selection and paste the translation, Velarix needs permission to "
                                "send and watch keyboard and mouse input."),
                              this);
    access->setWordWrap(true);
    layout->addWidget(access);
    auto *row = new QHBoxLayout;
    row->addStretch();
    auto *start = new QPushButton(L("Get Started"), this);
    start->setObjectName(QStringLiteral("getStarted"));
    start->setDefault(true);
    connect(start, &QPushButton::clicked, this, &OnboardingView::finished);
    row->addWidget(start);
    layout->addLayout(row);
    resize(460, 240);
}

} // namespace velarix
