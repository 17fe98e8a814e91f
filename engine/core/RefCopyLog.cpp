#include "engine/core/RefCopyLog.h"

#include <algorithm>

namespace {
thread_local RefCopyLog* openLog = nullptr;
}

RefCopyLog::RefCopyLog() : outer(openLog) { openLog = this; }

RefCopyLog::~RefCopyLog() { openLog = outer; }

void RefCopyLog::Made(RefBase* ref) {
    if (openLog) openLog->refs.push_back(ref);
}

// A Ref gone during the copy is usually the one made last (a temporary), so search from the end.
void RefCopyLog::Gone(RefBase* ref) {
    if (!openLog) return;
    auto& refs = openLog->refs;
    auto found = std::find(refs.rbegin(), refs.rend(), ref);
    if (found != refs.rend()) refs.erase(std::next(found).base());
}
