#include "engine/platform/StopSignal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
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

// A run waiting in a call that never returns (a read of a FIFO nobody writes to) keeps waiting
// after the first signal, which only asks; the second ends it at once, by that signal.
TEST(StopSignalTest, ASecondSignalEndsAProgramStuckInABlockingCall) {
    const std::string fifo = ::testing::TempDir() + "stop-signal-" + std::to_string(::getpid());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const EndingSignal ending : {EndingSignal{SIGTERM, "SIGTERM"}, EndingSignal{SIGINT, "SIGINT"}}) {
        SCOPED_TRACE(ending.name);
        const pid_t child = ::fork();
        if (child == 0) {
            ::signal(ending.number, SIG_DFL);
            StopSignal::Install();
            const int fd = ::open(fifo.c_str(), O_RDWR);  // its own writer: the read waits, never at an end
            char byte = 0;
            while (::read(fd, &byte, 1) != 1) {}
            ::_exit(StopSignal::Requested() ? 2 : 3);
        }
        ::usleep(200 * 1000);
        ::kill(child, ending.number);
        ::usleep(200 * 1000);
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, WNOHANG), 0) << "one signal ended the run at once";
        ::kill(child, ending.number);
        pid_t ended = 0;
        for (int wait = 0; wait < 100 && ended == 0; ++wait, ::usleep(50 * 1000))
            ended = ::waitpid(child, &status, WNOHANG);
        if (ended == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            ADD_FAILURE() << "the second signal did not end the run";
            continue;
        }
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == ending.number) << "status " << status;
    }
    ::unlink(fifo.c_str());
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
