#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

class Collider2D;

// A component that can be switched on and off and that the frame calls: Start once before its
// first Update, then Update / FixedUpdate / LateUpdate while active and enabled. Owns the
// routines it starts; they end when it is destroyed or its object is deactivated.
class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other);
    ~Behaviour() override;

    bool enabled() const { return enabledFlag; }
    void SetEnabled(bool value);
    // Asked for every behaviour in every pass of the frame: kept inline.
    bool isActiveAndEnabled() const { return enabledFlag && gameObject() && gameObject()->activeInHierarchy(); }
    bool IsEnabledSelf() const override { return enabledFlag; }

    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnApplicationQuit() {}
    // An overlap with a trigger collider began (delivered to both objects' behaviours).
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}

    // Runs the routine now up to its first wait; `name` lets StopRoutine(name) find it.
    RoutineHandle StartRoutine(Routine routine, std::string name = {});
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutine(const std::string& name);
    void StopAllRoutines();

private:
    friend class Engine;
    Behaviour* AsBehaviour() override { return this; }
    bool enabledFlag = true;
    bool started = false;
    bool listed = false;           // in the engine's update list
    bool waitingForStart = false;  // left the start queue while switched off; rejoins at OnEnable
};
