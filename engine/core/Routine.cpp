/*
 * Records what a suspended routine waits for; nothing here resumes one. Each await goes through
 * Suspend, which fills the RoutineState reached through the promise, so that pointer must be set
 * before the body first runs. Routine owns the coroutine until Release, while RoutineHandle only
 * observes the state.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {
RoutineState& StateOf(Routine::Handle h) { return *h.promise().state; }

void Suspend(Routine::Handle h, RoutineWait wait, double until = 0) {
    RoutineState& s = StateOf(h);
    s.wait = wait;
    s.until = until;
    s.suspendedFrame = Engine::Current().time.frameCount;
}
}  // namespace

void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error("routine '" + (state ? state->name : std::string{}) + "' stopped by an exception: " + e.what());
    } catch (...) {
        Log::Error("routine stopped by an unknown exception");
    }
    // The exception ends here, so marking the state is what makes handles read the routine as no
    // longer running.
    if (state) state->finished = true;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // Frees the coroutine already held, which would otherwise leak when overwritten.
        if (coroutine) coroutine.destroy();
        coroutine = other.coroutine;
        other.coroutine = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (coroutine) coroutine.destroy();
}

Routine::Handle Routine::Release() {
    Handle h = coroutine;
    coroutine = nullptr;
    return h;
}

bool RoutineHandle::IsRunning() const {
    // An expired state counts as ended, so awaiting such a handle continues without suspending.
    auto s = state.lock();
    return s && !s->finished;
}

void RoutineHandle::await_suspend(Routine::Handle waiting) const noexcept {
    Suspend(waiting, RoutineWait::OtherRoutine);
    StateOf(waiting).awaited = state;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept { Suspend(h, RoutineWait::NextFrame); }

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    // The deadline is absolute: waiting 2.5 seconds at game time 10 stores 12.5.
    Suspend(h, RoutineWait::GameTime, Engine::Current().time.time + seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    Suspend(h, RoutineWait::RealTime, Engine::Current().time.realtimeSinceStartup + seconds);
}

void EndOfFrame::await_suspend(Routine::Handle h) const noexcept { Suspend(h, RoutineWait::EndOfFrame); }

void FixedStep::await_suspend(Routine::Handle h) const noexcept { Suspend(h, RoutineWait::FixedStep); }
