#include "engine/platform/StopSignal.h"

#include <csignal>

#include "engine/core/StaticState.h"

namespace {
// Only a lock-free flag may be touched from a signal handler.
volatile std::sig_atomic_t stopRequested = 0;

void OnStopSignal(int) { stopRequested = 1; }

// A new run of the application starts without a stop request left over from the last one.
const bool resetRegistered = StaticState::Register([] { StopSignal::Reset(); });

void Handle(int signalNumber) {
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Restart interrupted calls, so a save in progress is not cut short by EINTR. The first
    // signal asks; a second of the same kind ends the program at once, even in a call that
    // does not return (the handler gives way to the default action after its first run).
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(signalNumber, &action, nullptr);
}

bool IsIgnored(int signalNumber) {
    struct sigaction current = {};
    return sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}
}  // namespace

void StopSignal::Install() {
    for (const int signalNumber : {SIGINT, SIGTERM, SIGQUIT}) Handle(signalNumber);
    // Started under nohup, the run is meant to outlive its terminal.
    if (!IsIgnored(SIGHUP)) Handle(SIGHUP);
}

bool StopSignal::Requested() { return stopRequested != 0; }

void StopSignal::Reset() { stopRequested = 0; }
