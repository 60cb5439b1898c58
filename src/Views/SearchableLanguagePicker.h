#pragma once

#include "Views/LanguagePickerModel.h"

#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <functional>

class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace velarix {

class StyleTweaker;
class VelarixListRowButton;

// The popup of the language picker: a search field over the list of names (or "No matches").
class LanguagePickerPopup final : public QFrame {
    Q_OBJECT
public:
    LanguagePickerPopup(LanguagePickerModel &model, const StyleTweaker &tweaker, QWidget *parent);

    QLineEdit *searchField() const { return m_search; }
    // The rows shown now, option rows first, then the custom row when it is offered.
    QList<VelarixListRowButton *> rows() const;
    VelarixListRowButton *customRow() const;
    bool showsNoMatches() const;
    QScrollArea *list() const { return m_scroll; }

    void rebuild();
    // Looks its texts up again (the interface language changed) and rebuilds the list when shown.
    void retranslate();
    // Brings the stored name's row to the middle of the list (on the next turn of the loop).
    void scrollToSelection();

Q_SIGNALS:
    void hidden();

protected:
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    double popupRadius() const;

    LanguagePickerModel &m_model;
    const StyleTweaker &m_tweaker;
    QLineEdit *m_search = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_rowsHost = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QLabel *m_noMatches = nullptr;
    QPointer<VelarixListRowButton> m_customRow;
};

// A button that shows the chosen language; a click opens a popup with a search field and the
// offered names, narrowed as the user types. Where allowed, the typed text can be taken as a
// name that is not in the list. Stores raw names only. Its accessible name says the language
// shown (by default the name alone; callers put their caption around it); its description
// says what pressing it does.
class SearchableLanguagePicker final : public QPushButton {
    Q_OBJECT
public:
    // Makes the accessible name from the language shown, e.g. "Source: German".
    using AccessibleNamer = std::function<QString(const QString &shownLanguage)>;

    SearchableLanguagePicker(const QString &selection, double width, bool localizesLanguageNames, bool allowsCustom,
                             const QStringList &options, QWidget *parent = nullptr,
                             const StyleTweaker *tweaker = nullptr);

    QString selection() const { return m_model.selection(); }
    // What the button shows: the stored name in the interface language, or "Language".
    QString shownName() const;
    // Names the picker now and each time the shown language changes.
    void setAccessibleNamer(AccessibleNamer namer);
    // Asks the namer again (when something else it reads has changed).
    void updateAccessibleName();
    void setSelection(const QString &selection);
    void setOptions(const QStringList &options);
    void setPickerWidth(double width);
    // The locale of the language names (their wording and order); the picker's own texts are
    // looked up again in the interface language, in the popup too.
    void setLocale(const QLocale &locale);

    LanguagePickerModel &model() { return m_model; }
    LanguagePickerPopup *popup() const { return m_popup; }
    bool isOpen() const;
    // Opens the popup with an empty search field, or closes it when it is open.
    void toggle();

    // The picker's width (the label's width it was made with); with a shrinking size policy it
    // gives width up down to a short name's.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // A choice changed the stored name.
    void selectionChanged(const QString &selection);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void open();
    void nameThePopup();
    void updateLabel();
    void dropFocus();
    QSize sizeForLabelWidth(int width) const;

    const StyleTweaker &m_tweaker;
    LanguagePickerModel m_model;
    double m_width = 150;
    QPointer<LanguagePickerPopup> m_popup;
    AccessibleNamer m_namer;
};

} // namespace velarix
