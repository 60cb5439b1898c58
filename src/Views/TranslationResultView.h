#pragma once

#include "Views/VelarixKeyablePanel.h"

namespace velarix {

// The floating result window: the captured text, its translation and the timing report.
class TranslationResultView final : public VelarixKeyablePanel {
    Q_OBJECT
public:
    TranslationResultView(const QString &original, const QString &translated, const QString &diagnostics,
                          QWidget *parent = nullptr);

    QString originalText() const { return m_original; }
    QString translatedText() const { return m_translated; }
    QString diagnosticsText() const { return m_diagnostics; }

private:
    QString m_original;
    QString m_translated;
    QString m_diagnostics;
};

} // namespace velarix
