#include "engine/platform/ShareSheet.h"

#include "engine/core/StaticState.h"
#include "engine/ui/DesktopShareSheet.h"

namespace {
std::unique_ptr<ShareSheet>& Installed() {
    static std::unique_ptr<ShareSheet> sheet;
    return sheet;
}
const bool registered = StaticState::Register([] { Installed().reset(); });
}  // namespace

ShareSheet& ShareSheet::Current() {
    if (!Installed()) Installed() = std::make_unique<DesktopShareSheet>();
    return *Installed();
}

void ShareSheet::SetCurrent(std::unique_ptr<ShareSheet> sheet) { Installed() = std::move(sheet); }
