#pragma once
#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <vector>

// dynamic_cast<T*>(object) for the engine's lookups (components by type, modules by type),
// which ask the same questions every frame: whether an object of a given most-derived type is a
// T, and where its T part starts, is fixed by that type, so the answer of one dynamic_cast per
// pair of types is kept in a small table and read back from then on. Two type_info objects of
// one type (one per shared library) only make two rows. Not thread-safe.
template <class T, class Base>
T* CachedCast(Base* object) {
    if (!object) return nullptr;
    struct Answer {
        const std::type_info* type;
        bool isT;
        std::ptrdiff_t offset;  // of the T part from `object`
    };
    static std::vector<Answer> answers;
    const std::type_info* type = &typeid(*object);
    auto* bytes = reinterpret_cast<char*>(const_cast<std::remove_cv_t<Base>*>(object));
    for (const Answer& a : answers)
        if (a.type == type) return a.isT ? reinterpret_cast<T*>(bytes + a.offset) : nullptr;
    T* typed = dynamic_cast<T*>(object);
    answers.push_back({type, typed != nullptr,
                       typed ? reinterpret_cast<const char*>(typed) - reinterpret_cast<const char*>(bytes) : 0});
    return typed;
}
