#pragma once

#include "Views/Settings/SettingsSection.h"

#include <QFrame>
#include <QLabel>

namespace velarix {

// The rounded box that holds one section's content in a grouped form.
class SettingsGroupBox final : public QFrame {
    Q_OBJECT
public:
    explicit SettingsGroupBox(QWidget *content, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A grouped form: `banner` (when given) and then each section's header, box and footer, top
// to bottom.
QWidget *buildSettingsForm(const SettingsSections &sections, QWidget *banner, QWidget *parent = nullptr);

// A wrapping label in the secondary text colour (hints, footers, explanations).
QLabel *secondaryLabel(const QString &text, QWidget *parent = nullptr);
// The callout size of `base`: a little smaller than the body text.
QFont calloutFont(const QFont &base);
// A wrapping label in the callout size.
QLabel *calloutLabel(const QString &text, QWidget *parent = nullptr);

} // namespace velarix
