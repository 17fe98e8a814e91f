#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

// Runs routines: resumes each one at the phase of the frame its wait names, and destroys its
// coroutine frame once it ended or was stopped (never while it is running).
class RoutineScheduler {
public:
    ~RoutineScheduler();

    // Runs the routine now up to its first wait.
    RoutineHandle Start(Behaviour* owner, Routine routine, std::string name);

    void ResumeFrameWaits(uint64_t frame, double gameTime, double realTime);
    void ResumeEndOfFrame();
    void ResumeFixedStep();

    void Stop(const RoutineHandle& handle);
    void StopNamed(const Behaviour* owner, const std::string& name);
    void StopOwnedBy(const Behaviour* owner);
    void StopAll();

    size_t ActiveCount() const;

private:
    using StatePtr = std::shared_ptr<RoutineState>;
    void Step(const StatePtr& state);
    void File(const StatePtr& state);
    void Stop(RoutineState& state);
    template <class Visit>
    void ForEachLive(Visit visit);
    template <class Ready>
    void ResumeReady(std::vector<StatePtr>& waiting, Ready ready);
    void ForgetFinished();

    // Every started routine, also one that is running or taken out of its wait list for the
    // resume pass in progress: stopping by owner or name must reach those too.
    std::vector<StatePtr> live;
    std::vector<StatePtr> frameWaiting;
    std::vector<StatePtr> endOfFrameWaiting;
    std::vector<StatePtr> fixedWaiting;
    std::vector<StatePtr> resuming;  // the pass in progress; the engine never nests passes
};
