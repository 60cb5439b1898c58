#pragma once

#include "Shell/AccessibilityPermission.h"

#include <QAbstractButton>

namespace velarix {

// What the Accessibility category shows for a permission state.
struct AccessibilityStatusRows {
    bool granted = false;          // green check (else an orange warning sign)
    QString statusText;            // "Permission granted" / "Permission not granted"
    bool showsRequestButton = false;
    bool showsStaleNotice = false; // the relaunch offer
};
AccessibilityStatusRows accessibilityStatusRows(AccessibilityPermission::State state);

// The orange card at the top of every other category while the permission is missing; the
// whole card is the button that switches to the Accessibility category.
class AccessibilityBanner final : public QAbstractButton {
    Q_OBJECT
public:
    explicit AccessibilityBanner(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QString m_body;
};

} // namespace velarix
