#pragma once

#include "platform/InputAccess.h"

namespace velarix {

// Input access as a test sets it; granted at first. requestPrompt() counts the dialogs that
// would have been shown.
class MemoryInputAccess final : public InputAccess {
    Q_OBJECT
public:
    using InputAccess::InputAccess;

    bool isTrusted() override { return m_trusted; }
    bool probe() override { return m_probe; }
    void requestPrompt() override
    {
        if (!m_trusted)
            ++m_prompts;
    }

    void setTrusted(bool trusted) { m_trusted = trusted; }
    void setProbeSucceeds(bool succeeds) { m_probe = succeeds; }
    int promptsShown() const { return m_prompts; }

private:
    bool m_trusted = true;
    bool m_probe = true;
    int m_prompts = 0;
};

} // namespace velarix
