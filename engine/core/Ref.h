#pragma once
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

// A reference to an engine object that reads as null once the object is destroyed. The only
// way one object keeps another across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}                                           // NOLINT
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
