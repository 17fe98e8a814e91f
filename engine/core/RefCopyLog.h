#pragma once
#include <vector>

class RefBase;

// While one exists, every Ref made on this thread is noted in it until that Ref is destroyed:
// the engine keeps one open while it copies the components of a cloned hierarchy, so it
// knows every Ref the copies hold (fields, lists, Refs captured by stored handlers) without
// a component listing them.
class RefCopyLog {
public:
    RefCopyLog();
    ~RefCopyLog();
    RefCopyLog(const RefCopyLog&) = delete;
    RefCopyLog& operator=(const RefCopyLog&) = delete;

    // The Refs made since it opened and still alive, oldest first.
    const std::vector<RefBase*>& Refs() const { return refs; }

    static void Made(RefBase* ref);
    static void Gone(RefBase* ref);

private:
    std::vector<RefBase*> refs;
    RefCopyLog* outer;
};
