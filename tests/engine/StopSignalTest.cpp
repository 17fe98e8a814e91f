#include "engine/platform/StopSignal.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

namespace {
// Runs `body` in a child, so the test process keeps its own signal handling; the child's exit
// status, or -1 when a signal ended it.
int InChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(body());
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct EndingSignal {
    int number;
    const char* name;
};

TEST(StopSignalTest, EverySignalThatEndsAProgramOnlyRaisesTheRequest) {
    const EndingSignal signals[] = {
        {SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP (the terminal closed)"}, {SIGQUIT, "SIGQUIT"}};
    for (const EndingSignal& ending : signals) {
        SCOPED_TRACE(ending.name);
        const int status = InChild([&] {
            ::signal(ending.number, SIG_DFL);  // whatever the test runner set up
            StopSignal::Install();
            StopSignal::Install();
            if (StopSignal::Requested()) return 2;
            ::raise(ending.number);
            if (!StopSignal::Requested()) return 3;
            StopSignal::Reset();
            return StopSignal::Requested() ? 4 : 0;
        });
        EXPECT_NE(status, -1) << "the signal ended the process";
        EXPECT_EQ(status, 0);
    }
}

TEST(StopSignalTest, AHangupIgnoredAtStartStaysIgnored) {
    const int status = InChild([] {
        ::signal(SIGHUP, SIG_IGN);  // as nohup starts a program
        StopSignal::Install();
        ::raise(SIGHUP);
        return StopSignal::Requested() ? 2 : 0;
    });
    EXPECT_EQ(status, 0) << "a run under nohup stopped when its terminal closed";
}
}  // namespace
