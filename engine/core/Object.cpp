/*
 * Gives each object its own handle and id, and passes destruction requests to the current engine.
 * Null or already destroyed objects are ignored, so repeated requests do nothing.
 */
#include "engine/core/Object.h"

#include <atomic>

#include "engine/core/Engine.h"

namespace {
uint64_t NextInstanceId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
}  // namespace

Object::Object() : handle(std::make_shared<ObjectHandle>()), instanceId(NextInstanceId()) { handle->object = this; }

Object::Object(const Object& other)
    : name(other.name), handle(std::make_shared<ObjectHandle>()), instanceId(NextInstanceId()) {
    handle->object = this;
}

// The handle can outlive the object through its Refs, so it is nulled here for them to read null.
Object::~Object() { handle->object = nullptr; }

void Object::Destroy(Object* obj, float delaySeconds) {
    if (obj && obj->IsAlive()) Engine::Current().QueueDestroy(obj, delaySeconds);
}

void Object::DestroyImmediate(Object* obj) {
    if (obj && obj->IsAlive()) Engine::Current().DestroyNow(obj);
}

void Object::DontDestroyOnLoad(Object* obj) {
    if (obj && obj->IsAlive()) Engine::Current().MakePersistent(obj);
}
