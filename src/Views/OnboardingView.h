#pragma once

#include "Views/VelarixKeyablePanel.h"

namespace velarix {

// The first-run panel: what Velarix does and why it needs input access.
class OnboardingView final : public VelarixKeyablePanel {
    Q_OBJECT
public:
    explicit OnboardingView(QWidget *parent = nullptr);

Q_SIGNALS:
    void finished();
};

} // namespace velarix
