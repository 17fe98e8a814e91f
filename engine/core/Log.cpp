/*
 * Sends each message to the installed sink or else to stderr, keeping sink, name and verbosity as
 * process-wide state behind accessor functions.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace {
// A function-local static is built on first use, so logging during another file's static
// initialisation still finds it constructed.
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
std::string& ApplicationName() {
    static std::string name;
    return name;
}
bool& Verbose() {
    static bool verbose = true;
    return verbose;
}
const char* Prefix(Log::Level level) {
    switch (level) {
        case Log::Level::Info: return "";
        case Log::Level::Warning: return "warning: ";
        case Log::Level::Error: return "error: ";
    }
    return "";
}
}  // namespace

void Log::Info(const std::string& message) { Write(Level::Info, message); }
void Log::Warning(const std::string& message) { Write(Level::Warning, message); }
void Log::Error(const std::string& message) { Write(Level::Error, message); }

void Log::Write(Level level, const std::string& message) {
    if (CurrentSink()) {
        CurrentSink()(level, message);
        return;
    }
    // Tested after the sink, so a sink receives Info messages even when verbose is off.
    if (level == Level::Info && !Verbose()) return;
    // With the name "demo", Warning("low") prints "demo: warning: low".
    std::fprintf(stderr, "%s%s%s\n", LinePrefix().c_str(), Prefix(level), message.c_str());
}

std::string Log::LinePrefix() {
    const std::string& name = ApplicationName();
    return name.empty() ? name : name + ": ";
}

void Log::SetSink(Sink sink) { CurrentSink() = std::move(sink); }
void Log::SetVerbose(bool verbose) { Verbose() = verbose; }
void Log::SetApplicationName(const std::string& name) { ApplicationName() = name; }
