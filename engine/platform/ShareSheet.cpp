/*
 * Holds the single installed share sheet and builds a plain ShareSheet, which only logs, when
 * Current finds none.
 */
#include "engine/platform/ShareSheet.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"

namespace {
std::unique_ptr<ShareSheet>& Installed() {
    static std::unique_ptr<ShareSheet> sheet;
    return sheet;
}
// The reset destroys the installed sheet, so a reference taken from Current must not be kept
// across it.
const bool registered = StaticState::Register([] { Installed().reset(); });
}  // namespace

ShareSheet& ShareSheet::Current() {
    if (!Installed()) Installed() = std::make_unique<ShareSheet>();
    return *Installed();
}

void ShareSheet::SetCurrent(std::unique_ptr<ShareSheet> sheet) { Installed() = std::move(sheet); }

void ShareSheet::Share(const std::string&, const std::string& filePath, const std::string&) {
    Log::Warning("nothing to share " + filePath + " with on this platform");
}
