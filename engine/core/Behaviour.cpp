/*
 * Keeps the enabled flag and passes its changes, along with routine calls, to the current engine,
 * which runs the routines.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

// Only the flag is copied; `started`, `listed` and `waitingForStart` take their defaults, so the
// copy counts as not yet started.
Behaviour::Behaviour(const Behaviour& other) : Component(other), enabledFlag(other.enabledFlag) {}

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool value) {
    if (enabledFlag == value) return;
    // Set before the engine is told, so that isActiveAndEnabled() already answers with the new
    // value during that call.
    enabledFlag = value;
    if (gameObject() && IsAlive()) Engine::Current().OnEnabledChanged(this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine, std::string routineName) {
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        Log::Warning("routine '" + routineName + "' not started: its object is inactive");
        return RoutineHandle{};
    }
    return Engine::Current().routines.Start(this, std::move(routine), std::move(routineName));
}

void Behaviour::StopRoutine(const RoutineHandle& routine) { Engine::Current().routines.Stop(routine); }

void Behaviour::StopRoutine(const std::string& routineName) { Engine::Current().routines.StopNamed(this, routineName); }

void Behaviour::StopAllRoutines() { Engine::Current().routines.StopOwnedBy(this); }
