#include "engine/platform/BackgroundWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {
// A write that blocks until the test opens the gate, as a slow disk would, and records what it
// was given. A gate never opened gives way after a minute, so a writer that wrongly writes on the
// caller's thread fails the test instead of hanging it.
class Gate {
public:
    BackgroundWriter::Write Writer() {
        return [this](const std::string& bytes) -> std::optional<std::string> {
            std::unique_lock<std::mutex> lock(mutex);
            started.push_back(bytes);
            changed.notify_all();
            changed.wait_for(lock, std::chrono::minutes(1), [this] { return open; });
            if (bytes == "fail") return std::string("no space");
            return std::nullopt;
        };
    }
    void WaitUntilStarted(size_t count) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this, count] { return started.size() >= count; });
    }
    void Open() {
        std::lock_guard<std::mutex> guard(mutex);
        open = true;
        changed.notify_all();
    }
    std::vector<std::string> Started() {
        std::lock_guard<std::mutex> guard(mutex);
        return started;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> started;
    bool open = false;
};

std::vector<std::uint64_t> IdsOf(const std::vector<BackgroundWriter::Outcome>& outcomes) {
    std::vector<std::uint64_t> ids;
    for (const auto& outcome : outcomes) ids.push_back(outcome.id);
    return ids;
}

// Handing over returns while the disk is stuck, and writes waiting behind it give way to the
// newest: only what is still worth writing reaches the disk.
TEST(BackgroundWriterTest, HandingOverNeverWaitsForTheDiskAndOnlyTheNewestWaitingWriteRuns) {
    Gate gate;
    BackgroundWriter writer(gate.Writer());
    writer.Hand(1, "first");
    gate.WaitUntilStarted(1);
    writer.Hand(2, "second");  // returns although the first write is stuck
    writer.Hand(3, "third");
    EXPECT_TRUE(writer.TakeFinished().empty()) << "nothing has finished yet";

    gate.Open();
    writer.WaitUntilIdle();
    EXPECT_EQ(gate.Started(), (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(IdsOf(writer.TakeFinished()), (std::vector<std::uint64_t>{1, 3}));
    EXPECT_TRUE(writer.TakeFinished().empty()) << "each outcome is taken once";
}

TEST(BackgroundWriterTest, AFailureIsReportedWithItsReason) {
    Gate gate;
    gate.Open();
    BackgroundWriter writer(gate.Writer());
    writer.Hand(7, "fail");
    writer.WaitUntilIdle();
    writer.Hand(8, "fine");
    writer.WaitUntilIdle();
    const std::vector<BackgroundWriter::Outcome> outcomes = writer.TakeFinished();
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].problem, std::optional<std::string>("no space"));
    EXPECT_EQ(outcomes[1].problem, std::nullopt);
}

// A quit destroys the writer: what was handed over is still written, the waiting one included.
TEST(BackgroundWriterTest, DestroyingTheWriterFinishesWhatWasHandedOver) {
    Gate gate;
    {
        BackgroundWriter writer(gate.Writer());
        writer.Hand(1, "running");
        gate.WaitUntilStarted(1);
        writer.Hand(2, "waiting");
        gate.Open();
    }
    EXPECT_EQ(gate.Started(), (std::vector<std::string>{"running", "waiting"}));
}
}  // namespace
