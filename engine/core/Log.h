#pragma once
#include <functional>
#include <string>

// Diagnostic log. Lines go to stderr, prefixed with the application's name, unless a sink is
// installed (tests capture them).
class Log {
public:
    enum class Level { Info, Warning, Error };
    using Sink = std::function<void(Level, const std::string&)>;

    static void Info(const std::string& message);
    static void Warning(const std::string& message);
    static void Error(const std::string& message);
    static void Write(Level level, const std::string& message);

    // Replaces the output; an empty sink restores stderr.
    static void SetSink(Sink sink);
    // Info lines are printed only when verbose (errors and warnings always are).
    static void SetVerbose(bool verbose);
    // "name: " starts every line on stderr; none until the program sets it.
    static void SetApplicationName(const std::string& name);
    // That "name: " (empty before the name is set), for lines written elsewhere: the browser's
    // console, a recording's header.
    static std::string LinePrefix();
};
