#include "Views/MenuBarView.h"

#include "Models/AppSettings.h"
#include "Models/Localization.h"
#include "Shell/AppModel.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velarix {

MenuBarView::MenuBarView(AppSettings &settings, AppModel &model, Actions actions, QWidget *parent)
    : QWidget(parent, Qt::Popup), m_settings(settings), m_model(model), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("VelarixTray"));
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Velarix"), this);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    layout->addWidget(m_status);
    m_pairsBox = new QWidget(this);
    m_pairsLayout = new QVBoxLayout(m_pairsBox);
    m_pairsLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pairsBox);

    const auto addAction = [&](const QString &text, const std::function<void()> &action) {
        auto *button = new QPushButton(text, this);
        button->setFlat(true);
        connect(button, &QPushButton::clicked, this, [this, action] {
            hide();
            if (action)
                action();
        });
        layout->addWidget(button);
    };
    addAction(L("Translation Window"), m_actions.translationWindow);
    addAction(L("Settings…"), m_actions.settings);
    addAction(L("Quit"), m_actions.quit);

    connect(&m_model, &AppModel::statusChanged, this, &MenuBarView::updateStatus);
    connect(&m_model, &AppModel::isBusyChanged, this, &MenuBarView::updateStatus);
    connect(&m_settings, &AppSettings::pairsChanged, this, &MenuBarView::rebuildPairs);
    updateStatus();
    rebuildPairs();
}

QString MenuBarView::statusText() const
{
    return m_status->text();
}

void MenuBarView::updateStatus()
{
    m_status->setText(m_model.isBusy() ? m_model.status() + QStringLiteral(" ⏳") : m_model.status());
}

void MenuBarView::rebuildPairs()
{
    while (QLayoutItem *item = m_pairsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const LanguagePair &pair : m_settings.enabledPairs()) {
        QString text = pair.source + QStringLiteral(" → ") + pair.target;
        if (pair.hotKey)
            text += QStringLiteral("   ") + pair.hotKey->displayString();
        m_pairsLayout->addWidget(new QLabel(text, m_pairsBox));
    }
}

void MenuBarView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_actions.onShown)
        m_actions.onShown();
    rebuildPairs();
    updateStatus();
}

} // namespace velarix
