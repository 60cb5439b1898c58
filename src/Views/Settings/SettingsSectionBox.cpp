/*
 * Puts a bold header label above a framed box filled with the Base colour; rows passed to addRow,
 * or added straight to body(), stack top to bottom inside the box. The header text also becomes
 * the widget's accessible name.
 */
#include "Views/Settings/SettingsSectionBox.h"

#include "Views/Settings/SettingsWidgets.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velarix {

namespace {
constexpr int kBoxPadding = 12;
constexpr int kHeaderGap = 6;
} // namespace

SettingsSectionBox::SettingsSectionBox(const QString &header, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kHeaderGap);
    m_header = new QLabel(header, this);
    QFont font = m_header->font();
    font.setBold(true);
    m_header->setFont(font);
    layout->addWidget(m_header);
    m_box = new QFrame(this);
    m_box->setFrameShape(QFrame::StyledPanel);
    // Filled with the Base role, so the box stands apart from the window colour behind it.
    m_box->setAutoFillBackground(true);
    m_box->setBackgroundRole(QPalette::Base);
    m_body = new QVBoxLayout(m_box);
    m_body->setContentsMargins(kBoxPadding, kBoxPadding, kBoxPadding, kBoxPadding);
    // Rows are spaced 2 pixels more than sectionSpacing().
    m_body->setSpacing(sectionSpacing() + 2);
    layout->addWidget(m_box);
    setAccessibleName(header);
}

QString SettingsSectionBox::header() const
{
    return m_header->text();
}

void SettingsSectionBox::addRow(QWidget *row)
{
    m_body->addWidget(row);
}

} // namespace velarix
