#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

// How a second copy of a run-long service goes away.
enum class DuplicateRemoval { AtOnce, EndOfFrame };

// The first live component of a kind claims `instance` for the whole run and its object
// survives scene loads; a later copy (a reload builds the services again) removes its own
// object. Returns whether `self` is the one that stays. Call it from Awake.
template <class T>
bool ClaimRunLongInstance(Ref<T>& instance, T* self, DuplicateRemoval removal = DuplicateRemoval::AtOnce) {
    if (instance && instance.get() != self) {
        if (removal == DuplicateRemoval::AtOnce) Object::DestroyImmediate(self->gameObject());
        else Object::Destroy(self->gameObject());
        return false;
    }
    instance = self;
    Object::DontDestroyOnLoad(self->gameObject());
    return true;
}
