/*
 * Asks the browser's reduced-motion media query afresh on each call, and answers false where the
 * page has no matchMedia.
 */
#include "engine/platform/MotionPreference.h"

#include <emscripten.h>

namespace {
// clang-format off
EM_JS(int, engine_prefers_reduced_motion, (), {
    return window.matchMedia && window.matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
})
// clang-format on
}  // namespace

bool MotionPreference::SystemPrefersReducedMotion() { return engine_prefers_reduced_motion() != 0; }
