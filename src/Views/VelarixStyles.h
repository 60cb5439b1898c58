#pragma once

#include "Views/WindowDragHandle.h"

#include <QAbstractButton>
#include <QColor>
#include <QFrame>
#include <QIcon>
#include <QPalette>
#include <QRectF>
#include <optional>

class QLabel;
class QPainter;
class QVariantAnimation;

namespace velarix {

class StyleTweaker;
enum class StyleFontRole;

// A label in a text-style role and palette colour that lets presses through to the drag
// surface behind it.
QLabel *passThroughLabel(const QString &text, StyleFontRole role, QPalette::ColorRole colour, QWidget *parent);

// A one-point divider line across (Qt::Horizontal) or down the parent, in the separator colour.
QFrame *makeDivider(Qt::Orientation orientation, QWidget *parent);

// The fill of a selectable list row, by the first state that applies: pressed (accent at
// 0.22), selected (accent at 0.16), hovered (the selection colour at 0.12), else clear.
struct VelarixListRowButtonStyle final {
    bool pressed = false;
    bool selected = false;
    bool hovering = false;

    QColor fill(const QPalette &palette) const;
    // How long a change to this state animates: 0.1 s for a press change, 0.12 s for a hover
    // change, none while the desktop asks to reduce motion.
    static int animationMs(bool pressChange, bool reduceMotion);
};

// A row of a list that the user picks from (the language picker's rows): the whole width is
// clickable, its rounded fill follows VelarixListRowButtonStyle, and a selected row shows a
// check mark at its trailing edge.
class VelarixListRowButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit VelarixListRowButton(const QString &text, QWidget *parent = nullptr,
                                  const StyleTweaker *tweaker = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // An icon before the text (the custom row's plus sign).
    void setLeadingIcon(const QIcon &icon);
    // The fill the row is heading for (the end of a running animation), and the one it
    // paints now.
    QColor targetFill() const;
    QColor currentFill() const { return m_fill; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void updateFill(bool pressChange);

    const StyleTweaker &m_tweaker;
    bool m_selected = false;
    bool m_hovering = false;
    QIcon m_leadingIcon;
    QColor m_fill = Qt::transparent;
    QVariantAnimation *m_animation = nullptr;
};

// Set on a panel's window: whether it was made translucent (a compositor runs).
inline constexpr char kTranslucentPanelProperty[] = "velarixTranslucentPanel";

// How a floating panel's surface is drawn.
enum class FloatingSurfaceLook {
    opaqueForReducedTransparency, // window colour, 1 px separator border
    translucent,                  // window colour slightly see-through, light 0.5 px rim
    opaque,                       // no compositor: window colour, light 0.5 px rim
};
FloatingSurfaceLook floatingSurfaceLook(bool reduceTransparency, bool compositing);
void paintFloatingSurface(QPainter &painter, const QRectF &rect, double radius, FloatingSurfaceLook look,
                          const QPalette &palette);
// `focused`: the keyboard is inside the well; its edge takes the accent colour, as a focused
// text box's frame does.
void paintContentWell(QPainter &painter, const QRectF &rect, double radius, const QPalette &palette,
                      bool focused = false);

// The root of a floating panel's view: the drag surface, drawn as the panel's rounded
// surface. Without a radius it uses the panel radius token (at least 0); a given radius is
// used unchanged.
class VelarixFloatingSurface : public WindowDragHandle {
    Q_OBJECT
public:
    explicit VelarixFloatingSurface(QWidget *parent = nullptr, std::optional<double> cornerRadius = std::nullopt,
                                    const StyleTweaker *tweaker = nullptr);

    double cornerRadius() const;
    FloatingSurfaceLook look() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const StyleTweaker &m_tweaker;
    std::optional<double> m_cornerRadius;
};

// An inset content area: the control background in a rounded shape with a thin separator
// border. Presses it does not handle go on to the drag surface behind it.
class VelarixContentWell final : public QFrame {
    Q_OBJECT
public:
    explicit VelarixContentWell(QWidget *parent = nullptr, std::optional<double> cornerRadius = std::nullopt,
                                const StyleTweaker *tweaker = nullptr);

    double cornerRadius() const;

    // Whether the keyboard focus is on a text box inside the well (its edge is marked then).
    bool holdsFocus() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const StyleTweaker &m_tweaker;
    std::optional<double> m_cornerRadius;
};

} // namespace velarix
