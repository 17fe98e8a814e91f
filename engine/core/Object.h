#pragma once
#include <cstdint>
#include <memory>
#include <string>

class Object;
class GameObject;

// Shared by an object and every Ref to it; `object` goes null the moment the object is destroyed.
struct ObjectHandle {
    Object* object = nullptr;
};

// Base of every engine object (game objects and components). Copying an object gives the copy
// a fresh identity: Refs to the original never see the copy.
class Object {
public:
    Object();
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    std::string name;

    uint64_t GetInstanceID() const { return instanceId; }
    // False from the moment the object is destroyed (at once or at its deferred time).
    bool IsAlive() const { return handle->object != nullptr; }
    const std::shared_ptr<ObjectHandle>& Handle() const { return handle; }

    // Destroys at the end of the current update phase, or `delaySeconds` of game time later.
    static void Destroy(Object* obj, float delaySeconds = 0.0f);
    // Destroys now: deactivates, calls OnDisable and OnDestroy, and nulls every Ref. The memory
    // lives until the end of the frame, so code still running in this step stays safe.
    static void DestroyImmediate(Object* obj);
    // Moves a root game object (or the object of a component) to the set that survives scene loads.
    static void DontDestroyOnLoad(Object* obj);

protected:
    friend class Engine;
    void MarkDestroyed() { handle->object = nullptr; }

private:
    std::shared_ptr<ObjectHandle> handle;
    uint64_t instanceId;
};
