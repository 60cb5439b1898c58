#pragma once

#include "Views/VelarixKeyablePanel.h"

#include <QCoroTask>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace velarix {

class AppSettings;

// The Translation Window: translates typed or pasted text with one of the language pairs.
class ManualTranslationView final : public VelarixKeyablePanel {
    Q_OBJECT
public:
    explicit ManualTranslationView(AppSettings &settings, QWidget *parent = nullptr);

    void translateNow();

private:
    void reloadPairs();
    QCoro::Task<void> runTranslation();

    AppSettings &m_settings;
    QComboBox *m_pairs = nullptr;
    QPlainTextEdit *m_input = nullptr;
    QPlainTextEdit *m_output = nullptr;
    QPushButton *m_translate = nullptr;
    QLabel *m_error = nullptr;
    bool m_running = false;
};

} // namespace velarix
