#pragma once

#include <QImage>
#include <QMargins>
#include <QPointer>
#include <QWidget>

namespace velarix {

// The borderless panel of the result window, the Translation Window and the onboarding
// panel. It takes the keyboard although it has no title bar. A floating panel stays above
// other windows (level 3); a normal one (level 0) does not. A visible panel whose
// `promotesDockIcon` is true keeps the application a regular one (shown in the task bar).
//
// installRoundedChrome() gives it its look: the view rounded to the panel radius with a soft
// shadow of its own where a compositor runs; an opaque rounded shape where none does.
class VelarixKeyablePanel : public QWidget {
    Q_OBJECT
    // Read by the activation policy (by name: the shell sees no view type).
    Q_PROPERTY(bool promotesDockIcon READ promotesDockIcon CONSTANT)
public:
    static constexpr int kFloatingLevel = 3;
    static constexpr int kNormalLevel = 0;

    // A panel that promotes the dock icon starts at the normal level, any other floating.
    explicit VelarixKeyablePanel(bool promotesDockIcon, QWidget *parent = nullptr);

    bool promotesDockIcon() const { return m_promotesDockIcon; }

    bool isFloatingPanel() const { return m_floating; }
    int level() const { return m_floating ? kFloatingLevel : kNormalLevel; }
    // Floating: level 3 and kept above other windows; else level 0. Applied to a visible
    // panel at once.
    void setFloatingPanel(bool floating);

    // Hosts `host` as the panel's whole view, rounded to `cornerRadius`, with the shadow.
    void installRoundedChrome(QWidget *host, double cornerRadius);
    QWidget *host() const { return m_host; }
    double cornerRadius() const { return m_cornerRadius; }
    // The room around the view that the shadow takes (empty without a compositor).
    QMargins chromeMargins() const { return m_chromeMargins; }

    // The panel as the user sees it (without the shadow), in global coordinates.
    QRect panelFrame() const;
    void setPanelFrameOrigin(QPoint topLeft);
    // Sets the size of the view (the panel without its shadow).
    void setContentSize(QSize size);
    // Centres the panel on the screen under the pointer, a little above the middle.
    void centerPanel();

Q_SIGNALS:
    void closed();
    // The panel moved on screen (by dragging or by code).
    void moved();

protected:
    // Tab and Shift+Tab follow the reading order (ReadingTabOrder).
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void updateMask();
    const QImage &shadowImage();

    bool m_promotesDockIcon = false;
    bool m_floating = false;
    QPointer<QWidget> m_host;
    double m_cornerRadius = 0;
    bool m_translucent = false;
    QMargins m_chromeMargins;
    QImage m_shadow;
};

} // namespace velarix
