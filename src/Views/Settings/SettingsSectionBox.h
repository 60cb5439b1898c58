#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QVBoxLayout;

namespace velarix {

// One group of a settings form: a plain header above a framed box holding the rows.
class SettingsSectionBox final : public QWidget {
    Q_OBJECT
public:
    explicit SettingsSectionBox(const QString &header, QWidget *parent = nullptr);

    QString header() const;
    // The rows go here, top to bottom.
    QVBoxLayout *body() const { return m_body; }
    void addRow(QWidget *row);

private:
    QLabel *m_header = nullptr;
    QFrame *m_box = nullptr;
    QVBoxLayout *m_body = nullptr;
};

} // namespace velarix
