/*
 * Drives coroutines through the frame. Start records a routine in live and steps it at once; each
 * Step resumes it to its next suspension, then either destroys it or files it in the list its wait
 * names, where a later resume pass picks it up. Stopping only marks the shared state finished and
 * destroys the frame if it isn't running, so wait lists may hold finished entries, which the
 * passes skip.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Log.h"

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine, std::string name) {
    auto state = std::make_shared<RoutineState>();
    Routine::Handle h = routine.Release();
    if (!h) return RoutineHandle{};
    // The promise keeps a raw pointer, so the state must outlive the coroutine frame; the shared
    // pointers held here see to that.
    h.promise().state = state.get();
    state->coroutine = h;
    state->owner = owner;
    state->name = std::move(name);
    // Listed before the first step, so that code run by that step can already stop the routine by
    // owner or name.
    live.push_back(state);
    Step(state);
    return RoutineHandle{state};
}

void RoutineScheduler::Step(const StatePtr& state) {
    // Cleared first, so a suspension that sets no wait falls into the default case of File and is
    // resumed on the next frame.
    state->wait = RoutineWait::None;
    state->running = true;
    state->coroutine.resume();
    state->running = false;
    // The finished flag may have been set by a Stop made from inside the routine; that call had to
    // leave the frame alone, and this second one destroys it.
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

// The list is emptied first, so routines that wait again during the pass wait for the next
// one. The two buffers trade places, so a frame allocates nothing once they have grown.
template <class Ready>
void RoutineScheduler::ResumeReady(std::vector<StatePtr>& waiting, Ready ready) {
    resuming.swap(waiting);
    for (const StatePtr& s : resuming) {
        // Covers routines stopped while waiting and those stopped by one resumed earlier in this
        // same pass.
        if (s->finished) continue;
        if (ready(*s)) Step(s);
        else waiting.push_back(s);
    }
    resuming.clear();
}

void RoutineScheduler::ResumeFrameWaits(uint64_t frame, double gameTime, double realTime) {
    ForgetFinished();
    ResumeReady(frameWaiting, [&](const RoutineState& s) {
        // A routine suspended in frame 7 is first considered in frame 8, even if its deadline has
        // already passed.
        if (s.suspendedFrame >= frame) return false;
        // The tolerance keeps a clock that sums frame times from missing an exact deadline.
        switch (s.wait) {
            case RoutineWait::GameTime: return gameTime + 1e-9 >= s.until;
            case RoutineWait::RealTime: return realTime + 1e-9 >= s.until;
            case RoutineWait::OtherRoutine: {
                auto awaited = s.awaited.lock();
                // An expired pointer means the awaited routine's state is gone, which counts as
                // ended. One that ends earlier in this pass releases its waiter in the same pass.
                return !awaited || awaited->finished;
            }
            default: return true;
        }
    });
}

void RoutineScheduler::ResumeEndOfFrame() {
    ResumeReady(endOfFrameWaiting, [](const RoutineState&) { return true; });
}

void RoutineScheduler::ResumeFixedStep() {
    ResumeReady(fixedWaiting, [](const RoutineState&) { return true; });
}

void RoutineScheduler::Stop(RoutineState& state) {
    // Set before the frame is destroyed, so destructors run by destroy() that look at this routine
    // see it as ended.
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
    // Runs only at the start of the frame pass, outside ForEachLive, whose indices an erase would
    // shift.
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
    // Frames are destroyed before the lists let go of the states. The resuming list is left alone,
    // since a pass in progress may be iterating it and skips finished entries.
    ForEachLive([&](RoutineState& s) { Stop(s); });
    live.clear();
    frameWaiting.clear();
    endOfFrameWaiting.clear();
    fixedWaiting.clear();
}

size_t RoutineScheduler::ActiveCount() const {
    return static_cast<size_t>(std::count_if(live.begin(), live.end(), [](const StatePtr& s) { return !s->finished; }));
}
