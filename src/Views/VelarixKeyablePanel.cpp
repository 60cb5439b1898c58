#include "Views/VelarixKeyablePanel.h"

#include <QCloseEvent>

namespace velarix {

VelarixKeyablePanel::VelarixKeyablePanel(bool promotesDockIcon, QWidget *parent)
    : QWidget(parent, (promotesDockIcon ? Qt::Window : Qt::Tool) | Qt::WindowStaysOnTopHint),
      m_promotesDockIcon(promotesDockIcon)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void VelarixKeyablePanel::closeEvent(QCloseEvent *event)
{
    Q_EMIT closed();
    QWidget::closeEvent(event);
}

} // namespace velarix
