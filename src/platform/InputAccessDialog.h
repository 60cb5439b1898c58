#pragma once

#include "platform/TextLookup.h"

#include <QDialog>

class QLabel;

namespace velarix {

// Our explanation of why Velarix cannot send or watch input in this session, shown in
// place of a system permission prompt. Opened with open(); never modal to the process.
class InputAccessDialog final : public QDialog {
    Q_OBJECT
public:
    explicit InputAccessDialog(TextLookup lookup, QWidget *parent = nullptr);

    // Shown under the explanation after a check that still found no access.
    void showStillUnavailable();
    QString explanation() const;

Q_SIGNALS:
    // The user asks to check again.
    void checkRequested();

private:
    QString text(const char *english) const;

    TextLookup m_lookup;
    QLabel *m_explanation = nullptr;
    QLabel *m_note = nullptr;
};

} // namespace velarix
