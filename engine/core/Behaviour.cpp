#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

Behaviour::Behaviour(const Behaviour& other) : Component(other), enabledFlag(other.enabledFlag) {}

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool value) {
    if (enabledFlag == value) return;
    enabledFlag = value;
    if (gameObject() && IsAlive()) Engine::Current().OnEnabledChanged(this);
}

bool Behaviour::isActiveAndEnabled() const { return enabledFlag && gameObject() && gameObject()->activeInHierarchy(); }

RoutineHandle Behaviour::StartRoutine(Routine routine, std::string name) {
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        Log::Warning("routine '" + name + "' not started: its object is inactive");
        return RoutineHandle{};
    }
    return Engine::Current().routines.Start(this, std::move(routine), std::move(name));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) { Engine::Current().routines.Stop(handle); }

void Behaviour::StopRoutine(const std::string& routineName) { Engine::Current().routines.StopNamed(this, routineName); }

void Behaviour::StopAllRoutines() { Engine::Current().routines.StopOwnedBy(this); }
