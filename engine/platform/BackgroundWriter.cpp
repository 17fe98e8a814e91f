/*
 * A one-slot queue between the thread that hands writes over and a worker started on demand.
 * `mutex` guards the slot, the flags and the outcomes. `changed` serves both directions: it wakes
 * the worker for a job or the stop, and wakes WaitUntilIdle after a write.
 */
#include "engine/platform/BackgroundWriter.h"

#include <utility>

BackgroundWriter::BackgroundWriter(Write writeBytes) : write(std::move(writeBytes)) {}

BackgroundWriter::~BackgroundWriter() {
#ifndef __EMSCRIPTEN__
    {
        std::lock_guard<std::mutex> guard(mutex);
        stopping = true;
    }
    changed.notify_all();
    if (thread.joinable()) thread.join();
#endif
}

void BackgroundWriter::Hand(std::uint64_t id, std::string bytes) {
#ifdef __EMSCRIPTEN__
    finished.push_back({id, write(bytes)});
#else
    {
        std::lock_guard<std::mutex> guard(mutex);
        waiting = Job{id, std::move(bytes)};
        if (!thread.joinable()) thread = std::thread([this] { Run(); });
    }
    changed.notify_all();
#endif
}

std::vector<BackgroundWriter::Outcome> BackgroundWriter::TakeFinished() {
    std::lock_guard<std::mutex> guard(mutex);
    return std::exchange(finished, {});
}

void BackgroundWriter::WaitUntilIdle() {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [this] { return !waiting && !running; });
}

#ifndef __EMSCRIPTEN__
// Runs until the writer is destroyed and nothing is left to write.
void BackgroundWriter::Run() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return waiting || stopping; });
        // Reached with an empty slot only when stopping; a job still in the slot is written first.
        if (!waiting) return;
        Job job = std::move(*waiting);
        // A moved-from optional still holds a value: without the reset the loop would run the
        // emptied job again.
        waiting.reset();
        running = true;
        lock.unlock();
        std::optional<std::string> problem = write(job.bytes);
        lock.lock();
        running = false;
        finished.push_back({job.id, std::move(problem)});
        changed.notify_all();
    }
}
#endif
