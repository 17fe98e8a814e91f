#pragma once
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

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

    template <class T>
    void operator()(Ref<T>& ref) const {
        T* target = ref.get();
        if (!target) return;
        auto it = mapping.find(static_cast<const Object*>(target));
        if (it != mapping.end()) ref.Reset(it->second);
    }
    template <class T>
    void operator()(std::vector<Ref<T>>& refs) const {
        for (auto& r : refs) (*this)(r);
    }

private:
    std::unordered_map<const Object*, Object*> mapping;
};
