#pragma once

#include "Models/SettingsFileWarning.h"

#include <QFrame>
#include <optional>

class QLabel;

namespace velarix {

// The card at the top of the settings window while the settings file cannot be written: a
// warning sign, the heading and the text naming the file and the cause. Hidden while writes
// succeed. It only shows; nothing on it is pressed.
class SettingsFileBanner final : public QFrame {
    Q_OBJECT
public:
    explicit SettingsFileBanner(QWidget *parent = nullptr);

    // Shows the warning, or hides the card for none.
    void setWarning(const std::optional<SettingsFileWarning> &warning);

    QLabel *titleLabel() const { return m_title; }
    QLabel *detailsLabel() const { return m_details; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_title = nullptr;
    QLabel *m_details = nullptr;
};

} // namespace velarix
