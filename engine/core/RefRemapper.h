#pragma once
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/RefBase.h"

// Maps references into a cloned hierarchy: a Ref to an object inside the original is moved to
// the matching copy; a Ref to anything outside is kept as it is.
class RefRemapper {
public:
    RefRemapper() { mapping.reserve(32); }  // a typical spawned hierarchy needs no rehash
    void Add(const Object* original, Object* copy) { mapping[original] = copy; }
    // The copy of `original`, or null when it was not part of the cloned hierarchy.
    Object* CopyOf(const Object* original) const {
        auto it = mapping.find(original);
        return it == mapping.end() ? nullptr : it->second;
    }

    // An original and its copy have the same type, so the Ref's type still holds.
    void Follow(RefBase& ref) const {
        if (Object* copy = CopyOf(ref.object())) ref.Reset(copy);
    }
    void Follow(const std::vector<RefBase*>& refs) const {
        for (RefBase* ref : refs) Follow(*ref);
    }

private:
    std::unordered_map<const Object*, Object*> mapping;
};
