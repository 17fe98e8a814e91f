#pragma once
#include <memory>
#include <string>

#include "engine/core/Coroutine.h"

class Behaviour;

// What a suspended routine waits for.
enum class RoutineWait { None, NextFrame, GameTime, RealTime, EndOfFrame, FixedStep, OtherRoutine };

// Book-keeping of one running routine, shared by the scheduler and the handles.
struct RoutineState {
    coro::coroutine_handle<> coroutine;
    Behaviour* owner = nullptr;
    std::string name;
    RoutineWait wait = RoutineWait::None;
    double until = 0;             // GameTime / RealTime deadline
    uint64_t suspendedFrame = 0;  // frame waits never resume in the frame they began
    std::weak_ptr<RoutineState> awaited;
    bool running = false;   // inside resume(): the frame must not be destroyed now
    bool finished = false;  // ran to its end or was stopped
};

// Return type of a routine: a member function `Routine Fade(float seconds)` that waits with
// co_await NextFrame{}, WaitForSeconds{t}, WaitForSecondsRealtime{t}, EndOfFrame{}, FixedStep{}
// or another routine's handle. Hand it to Behaviour::StartRoutine; a Routine never started
// is simply dropped. Take parameters by value: the body runs after the caller returned.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() { return Routine{coro::coroutine_handle<promise_type>::from_promise(*this)}; }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : coroutine(other.coroutine) { other.coroutine = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to the scheduler.
    Handle Release();

private:
    explicit Routine(Handle h) : coroutine(h) {}
    Handle coroutine;
};

// Observes a started routine; stays valid (and reads as not running) after it ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state(std::move(s)) {}
    bool IsRunning() const;
    const std::weak_ptr<RoutineState>& State() const { return state; }

    // co_await handle: resumes once that routine has ended.
    bool await_ready() const noexcept { return !IsRunning(); }
    void await_suspend(Routine::Handle waiting) const noexcept;
    void await_resume() const noexcept {}

private:
    std::weak_ptr<RoutineState> state;
};

struct RoutineAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

// Resumes in the next frame's routine phase.
struct NextFrame : RoutineAwaiter {
    void await_suspend(Routine::Handle h) const noexcept;
};
// Resumes in the first frame whose game time is at or past now + seconds (0: the next frame).
struct WaitForSeconds : RoutineAwaiter {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Routine::Handle h) const noexcept;
};
// Like WaitForSeconds on the real-time clock.
struct WaitForSecondsRealtime : RoutineAwaiter {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Routine::Handle h) const noexcept;
};
// Resumes after this frame has been drawn (a screen capture sees the frame).
struct EndOfFrame : RoutineAwaiter {
    void await_suspend(Routine::Handle h) const noexcept;
};
// Resumes right after the next physics step.
struct FixedStep : RoutineAwaiter {
    void await_suspend(Routine::Handle h) const noexcept;
};
