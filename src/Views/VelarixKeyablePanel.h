#pragma once

#include <QWidget>

namespace velarix {

// The panel of the result window, the Translation Window and the onboarding panel: a window
// that floats above others and can take the keyboard focus. A visible panel whose
// `promotesDockIcon` is true keeps the application a regular one (shown in the task bar).
class VelarixKeyablePanel : public QWidget {
    Q_OBJECT
public:
    explicit VelarixKeyablePanel(bool promotesDockIcon, QWidget *parent = nullptr);

    bool promotesDockIcon() const { return m_promotesDockIcon; }

Q_SIGNALS:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_promotesDockIcon = false;
};

} // namespace velarix
