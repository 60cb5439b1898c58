#pragma once

#include "platform/FocusProbe.h"

#include <QList>

namespace velarix {

// The focused element and the focus window as a test sets them; unknown until set. A query
// answers on the next turn of the event loop.
class MemoryFocusProbe final : public FocusProbe {
    Q_OBJECT
public:
    using FocusProbe::FocusProbe;

    std::unique_ptr<PendingOperation> query() override
    {
        ++m_queries;
        if (!m_answers.isEmpty())
            m_element = m_answers.takeFirst();
        auto operation = std::make_unique<PendingOperation>();
        operation->finishLater(true);
        return operation;
    }
    FocusedElement focusedElement() const override { return m_element; }
    void setFocusedElement(const FocusedElement &element) { m_element = element; }
    // The answers of the next queries, one a query, as the focus moves in the program; after
    // the last, it stays.
    void setNextAnswers(QList<FocusedElement> answers) { m_answers = std::move(answers); }
    std::optional<quint64> focusWindow() const override { return m_window; }
    void setFocusWindow(std::optional<quint64> window) { m_window = window; }
    int queries() const { return m_queries; }

private:
    FocusedElement m_element;
    QList<FocusedElement> m_answers;
    std::optional<quint64> m_window;
    int m_queries = 0;
};

} // namespace velarix
