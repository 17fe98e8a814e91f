/*
 * Holds the global gravity and query settings and forwards raycasts to the engine's PhysicsModule.
 * The settings are one shared static object, which a callback registered with StaticState puts
 * back to the defaults.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/Engine.h"
#include "engine/core/StaticState.h"
#include "engine/physics/PhysicsModule.h"

namespace {
constexpr Vector2 kDefaultGravity{0, -9.81f};

struct Settings {
    Vector2 gravity = kDefaultGravity;
    bool queriesStartInColliders = true;
};

Settings& Current() {
    static Settings settings;
    // Being static, this registers the callback once, on first use, and the lambda can reach
    // settings without capturing it.
    static const bool registered = StaticState::Register([] { settings = Settings{}; });
    (void)registered;
    return settings;
}
}  // namespace

Vector2 Physics2D::gravity() { return Current().gravity; }
void Physics2D::SetGravity(Vector2 value) { Current().gravity = value; }

bool Physics2D::queriesStartInColliders() { return Current().queriesStartInColliders; }
void Physics2D::SetQueriesStartInColliders(bool value) { Current().queriesStartInColliders = value; }

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance) {
    auto* module = Engine::Current().GetModule<PhysicsModule>();
    // Without a physics module the caller gets a default-constructed hit.
    return module ? module->Raycast(origin, direction, distance) : RaycastHit2D{};
}
