#pragma once

#include "platform/FocusProbe.h"

namespace velarix {

// The focused element as a test sets it; unknown until set.
class MemoryFocusProbe final : public FocusProbe {
    Q_OBJECT
public:
    using FocusProbe::FocusProbe;

    FocusedElement focusedElement() override
    {
        ++m_queries;
        return m_element;
    }
    void setFocusedElement(const FocusedElement &element) { m_element = element; }
    int queries() const { return m_queries; }

private:
    FocusedElement m_element;
    int m_queries = 0;
};

} // namespace velarix
