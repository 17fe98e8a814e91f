#pragma once
#include <type_traits>

#include "engine/core/RefBase.h"

// A reference to an engine object that reads as null once the object is destroyed. The only
// way one object keeps another across frames. A Ref held by a component (as a field, in a
// list, or captured by a stored handler) follows clones: in the copy of a hierarchy it points
// at the copy of whatever it named inside the original.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}               // NOLINT
    Ref(T* object) : RefBase(object) {}  // NOLINT
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT

    T* get() const { return static_cast<T*>(object()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }  // NOLINT
    explicit operator bool() const { return get() != nullptr; }
};
