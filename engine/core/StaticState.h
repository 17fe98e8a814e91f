#pragma once
#include <functional>

// Statics that outlive scene loads register a reset here; every new run of the application
// (each Engine) calls ResetAll, so a test starts as a fresh process would.
//   static const bool registered = StaticState::Register([] { Foo::Instance = nullptr; });
class StaticState {
public:
    static bool Register(std::function<void()> reset);
    static void ResetAll();
};
