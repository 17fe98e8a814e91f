#pragma once
#include <cstddef>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/RefCopyLog.h"

// The part of a Ref that does not depend on its type: the shared handle, and the note every
// Ref leaves in an open RefCopyLog, by which clones find the Refs their components hold.
class RefBase {
public:
    Object* object() const { return handle && handle->object ? handle->object : nullptr; }
    const std::shared_ptr<ObjectHandle>& Handle() const { return handle; }
    // Points this Ref at another object (used when clones remap their references).
    void Reset(Object* target) { handle = target ? target->Handle() : nullptr; }

protected:
    RefBase() { RefCopyLog::Made(this); }
    explicit RefBase(Object* target) : handle(target ? target->Handle() : nullptr) { RefCopyLog::Made(this); }
    RefBase(const RefBase& other) : handle(other.handle) { RefCopyLog::Made(this); }
    RefBase(RefBase&& other) noexcept : handle(std::move(other.handle)) { RefCopyLog::Made(this); }
    RefBase& operator=(const RefBase&) = default;
    RefBase& operator=(RefBase&&) noexcept = default;
    ~RefBase() { RefCopyLog::Gone(this); }

private:
    std::shared_ptr<ObjectHandle> handle;
};
