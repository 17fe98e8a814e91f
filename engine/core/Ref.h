#pragma once
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

// A reference to an engine object that reads as null once the object is destroyed. The only
// way one object keeps another across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT
    Ref(T* object) : handle(object ? object->Handle() : nullptr) {}  // NOLINT
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT

    T* get() const { return handle && handle->object ? static_cast<T*>(handle->object) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }  // NOLINT
    explicit operator bool() const { return get() != nullptr; }

    const std::shared_ptr<ObjectHandle>& Handle() const { return handle; }
    // Points this Ref at another object (used when clones remap their references).
    void Reset(Object* object) { handle = object ? object->Handle() : nullptr; }

private:
    std::shared_ptr<ObjectHandle> handle;
};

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
