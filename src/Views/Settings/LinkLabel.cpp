/*
 * Turns a QLabel into a link that works with the keyboard and the mouse. It renders an HTML
 * anchor, handles clicks and keys itself, draws a focus frame, and opens the URL through
 * QDesktopServices. An accessibility factory, installed on first construction, gives each instance
 * an interface with the Link role, its title as the fallback name and its URL as the value. Its
 * press and jump actions both call activate().
 */
#include "Views/Settings/LinkLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace velarix {

namespace {

// The action name screen readers use to follow a link (besides the generic press).
const QString kJumpAction = QStringLiteral("jump");

class LinkLabelAccessible final : public QAccessibleWidget {
public:
    explicit LinkLabelAccessible(LinkLabel *link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override
    {
        // The name falls back to the title only when no explicit accessible name was set, which is
        // why setLink announces a name change only in that case.
        const auto *link = static_cast<const LinkLabel *>(widget());
        if (t == QAccessible::Name && link->accessibleName().isEmpty())
            return link->title();
        if (t == QAccessible::Value)
            return link->url().toString();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = true;
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction(), kJumpAction} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &name) override
    {
        if (name == pressAction() || name == kJumpAction)
            static_cast<LinkLabel *>(widget())->activate();
        else
            QAccessibleWidget::doAction(name);
    }

    QStringList keyBindingsForAction(const QString &name) const override
    {
        if (name == pressAction() || name == kJumpAction)
            return {QStringLiteral("Return"), QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(name);
    }
};

QAccessibleInterface *linkLabelAccessible(const QString &className, QObject *object)
{
    // Only the exact LinkLabel class name matches; returning null for anything else lets Qt try
    // its other factories.
    if (className == QLatin1String(LinkLabel::staticMetaObject.className()))
        return new LinkLabelAccessible(static_cast<LinkLabel *>(object));
    return nullptr;
}

} // namespace

LinkLabel::LinkLabel(QWidget *parent) : QLabel(parent)
{
    // A function-local static runs the installation once per process, however many links are
    // created.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&linkLabelAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setTextFormat(Qt::RichText);
    // The label draws the link; this class answers the clicks and keys.
    setTextInteractionFlags(Qt::NoTextInteraction);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // As wide as its text, so that the focus frame goes round the link only.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void LinkLabel::setLink(const QUrl &url, const QString &title, Mark mark)
{
    m_url = url;
    m_title = title;
    // Both the URL and the title are HTML-escaped, so a title such as "A & B" shows as written
    // instead of being read as markup.
    setText(QStringLiteral("<a href=\"%1\">%2%3</a>")
                .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(), title.toHtmlEscaped(),
                     mark == Mark::outwardArrow ? QStringLiteral(" ↗") : QString()));
    setToolTip(url.toString());
    if (accessibleName().isEmpty()) {
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

void LinkLabel::activate()
{
    // An invalid or empty URL makes activation a no-op: no signal is emitted and nothing is
    // opened.
    if (!m_url.isValid())
        return;
    Q_EMIT activated(m_url);
    QDesktopServices::openUrl(m_url);
}

void LinkLabel::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Ignoring auto-repeats opens the page once per key press. Accepting the repeats too still
        // keeps the key from reaching the parent.
        if (!event->isAutoRepeat())
            activate();
        event->accept();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

void LinkLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    // The press is the link's: handed on, it would reach the controls and the window behind.
    m_pressed = true;
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    event->accept();
    // Activation needs both the press and the release on the label. Releasing after dragging off
    // the label cancels, and a release without a matching press is passed on.
    if (rect().contains(event->position().toPoint()))
        activate();
}

void LinkLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    // The frame is drawn only while the label has focus, over its contents rectangle, after the
    // label's own contents.
    if (!hasFocus())
        return;
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = contentsRect();
    option.backgroundColor = palette().color(backgroundRole());
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

} // namespace velarix
