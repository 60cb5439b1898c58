#pragma once

#include "platform/FocusProbe.h"

namespace velarix {

// The focused element as a test sets it; unknown until set. A query answers on the next turn
// of the event loop.
class MemoryFocusProbe final : public FocusProbe {
    Q_OBJECT
public:
    using FocusProbe::FocusProbe;

    std::unique_ptr<PendingOperation> query() override
    {
        ++m_queries;
        auto operation = std::make_unique<PendingOperation>();
        operation->finishLater(true);
        return operation;
    }
    FocusedElement focusedElement() const override { return m_element; }
    void setFocusedElement(const FocusedElement &element) { m_element = element; }
    int queries() const { return m_queries; }

private:
    FocusedElement m_element;
    int m_queries = 0;
};

} // namespace velarix
