#pragma once

#include <QLabel>
#include <QUrl>

namespace velarix {

// A link to a web page as a control of its own: its title in the link colour, underlined and,
// when asked, followed by "↗". It takes the keyboard focus (Tab), and a click, Return, Enter or
// Space opens the page. Assistive technology finds it as a link (role Link, named by its title)
// whose press action opens the page.
class LinkLabel final : public QLabel {
    Q_OBJECT
public:
    enum class Mark { none, outwardArrow };

    explicit LinkLabel(QWidget *parent = nullptr);

    void setLink(const QUrl &url, const QString &title, Mark mark = Mark::outwardArrow);
    QUrl url() const { return m_url; }
    QString title() const { return m_title; }

    // Opens the page in the desktop's browser.
    void activate();

Q_SIGNALS:
    void activated(const QUrl &url);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QUrl m_url;
    QString m_title;
    bool m_pressed = false;
};

} // namespace velarix
