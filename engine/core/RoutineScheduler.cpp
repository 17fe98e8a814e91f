#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Log.h"

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine, std::string name) {
    auto state = std::make_shared<RoutineState>();
    Routine::Handle h = routine.Release();
    if (!h) return RoutineHandle{};
    h.promise().state = state.get();
    state->coroutine = h;
    state->owner = owner;
    state->name = std::move(name);
    live.push_back(state);
    Step(state);
    return RoutineHandle{state};
}

void RoutineScheduler::Step(const StatePtr& state) {
    state->wait = RoutineWait::None;
    state->running = true;
    state->coroutine.resume();
    state->running = false;
    if (state->finished || state->coroutine.done()) {
        Stop(*state);
        return;
    }
    File(state);
}

void RoutineScheduler::File(const StatePtr& state) {
    switch (state->wait) {
    case RoutineWait::EndOfFrame: endOfFrameWaiting.push_back(state); break;
    case RoutineWait::FixedStep: fixedWaiting.push_back(state); break;
    default: frameWaiting.push_back(state); break;
    }
}

void RoutineScheduler::ResumeFrameWaits(uint64_t frame, double gameTime, double realTime) {
    ForgetFinished();
    std::vector<StatePtr> batch;
    batch.swap(frameWaiting);
    for (const StatePtr& s : batch) {
        if (s->finished) continue;
        bool ready = s->suspendedFrame < frame;
        // The tolerance keeps a clock that sums frame times from missing an exact deadline.
        if (ready && s->wait == RoutineWait::GameTime) ready = gameTime + 1e-9 >= s->until;
        if (ready && s->wait == RoutineWait::RealTime) ready = realTime + 1e-9 >= s->until;
        if (ready && s->wait == RoutineWait::OtherRoutine) {
            auto awaited = s->awaited.lock();
            ready = !awaited || awaited->finished;
        }
        if (ready) Step(s);
        else frameWaiting.push_back(s);
    }
}

void RoutineScheduler::ResumeEndOfFrame() {
    std::vector<StatePtr> batch;
    batch.swap(endOfFrameWaiting);
    for (const StatePtr& s : batch)
        if (!s->finished) Step(s);
}

void RoutineScheduler::ResumeFixedStep() {
    std::vector<StatePtr> batch;
    batch.swap(fixedWaiting);
    for (const StatePtr& s : batch)
        if (!s->finished) Step(s);
}

void RoutineScheduler::Stop(RoutineState& state) {
    state.finished = true;
    if (state.running || !state.coroutine) return;  // destroyed by Step once it suspends
    state.coroutine.destroy();
    state.coroutine = nullptr;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (auto s = handle.State().lock()) Stop(*s);
}

template <class Visit>
void RoutineScheduler::ForEachLive(Visit visit) {
    // Index loop: a visit may end a routine whose frame starts another one.
    for (size_t i = 0; i < live.size(); ++i)
        if (!live[i]->finished) visit(*live[i]);
}

void RoutineScheduler::ForgetFinished() {
    live.erase(std::remove_if(live.begin(), live.end(), [](const StatePtr& s) { return s->finished; }), live.end());
}

void RoutineScheduler::StopNamed(const Behaviour* owner, const std::string& name) {
    ForEachLive([&](RoutineState& s) {
        if (s.owner == owner && s.name == name) Stop(s);
    });
}

void RoutineScheduler::StopOwnedBy(const Behaviour* owner) {
    ForEachLive([&](RoutineState& s) {
        if (s.owner == owner) Stop(s);
    });
}

void RoutineScheduler::StopAll() {
    ForEachLive([&](RoutineState& s) { Stop(s); });
    live.clear();
    frameWaiting.clear();
    endOfFrameWaiting.clear();
    fixedWaiting.clear();
}

size_t RoutineScheduler::ActiveCount() const {
    return static_cast<size_t>(std::count_if(live.begin(), live.end(), [](const StatePtr& s) { return !s->finished; }));
}
