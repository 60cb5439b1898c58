#pragma once

#include "platform/TerminalSelection.h"

#include <optional>

namespace velarix {

// The focused terminal and its selection as a test sets them: no terminal until set.
class MemoryTerminalSelection final : public TerminalSelection {
    Q_OBJECT
public:
    using TerminalSelection::TerminalSelection;

    TerminalKind focusedTerminal() override { return m_kind; }
    void setFocusedTerminal(TerminalKind kind) { m_kind = kind; }

    std::unique_ptr<ClipboardRead> readFocusedSelection() override
    {
        ++m_reads;
        ClipboardReadResult result;
        if (m_selection)
            result.content.formats.append({QStringLiteral("text/plain"), m_selection->toUtf8()});
        auto read = std::make_unique<ClipboardRead>();
        read->finishLater(result);
        return read;
    }
    // The terminal's own selection; none when it holds none.
    void setSelection(std::optional<QString> text) { m_selection = std::move(text); }
    int reads() const { return m_reads; }

private:
    TerminalKind m_kind = TerminalKind::none;
    std::optional<QString> m_selection;
    int m_reads = 0;
};

} // namespace velarix
