#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Writes handed over by the main thread run one at a time on a thread of this writer's own, so no
// frame waits for a disk. A write handed over while another runs waits for it; one still waiting
// when a newer one comes is dropped, since the newer bytes hold everything it would have written.
// The browser build has no threads: there each write runs as it is handed over.
//
// The outcomes are taken by the thread that hands the writes over; only `write` runs elsewhere,
// so it must touch nothing that thread changes.
class BackgroundWriter {
public:
    // Writes the bytes; why they could not be written, or nothing.
    using Write = std::function<std::optional<std::string>(const std::string& bytes)>;
    struct Outcome {
        std::uint64_t id;  // as handed over
        std::optional<std::string> problem;
    };

    explicit BackgroundWriter(Write write);
    // Finishes the write that runs and the one waiting.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    void Hand(std::uint64_t id, std::string bytes);
    // The outcomes of the writes finished since the last call, oldest first.
    std::vector<Outcome> TakeFinished();
    // Returns once nothing is waiting or running.
    void WaitUntilIdle();

private:
    struct Job {
        std::uint64_t id;
        std::string bytes;
    };

    Write write;
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<Job> waiting;
    bool running = false;
    std::vector<Outcome> finished;
#ifndef __EMSCRIPTEN__
    void Run();

    bool stopping = false;
    std::thread thread;  // started with the first write
#endif
};
