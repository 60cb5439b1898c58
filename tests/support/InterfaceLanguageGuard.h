#pragma once

#include "Models/AppLanguage.h"
#include "Models/Localization.h"

namespace velarix::test {

// Shows the interface in `language` for the guard's life, then in the language before it.
class InterfaceLanguageGuard final {
public:
    explicit InterfaceLanguageGuard(AppLanguage language) : m_previous(currentInterfaceLanguage())
    {
        setCurrentInterfaceLanguage(language);
    }
    ~InterfaceLanguageGuard() { setCurrentInterfaceLanguage(m_previous); }
    InterfaceLanguageGuard(const InterfaceLanguageGuard &) = delete;
    InterfaceLanguageGuard &operator=(const InterfaceLanguageGuard &) = delete;

private:
    AppLanguage m_previous;
};

} // namespace velarix::test
