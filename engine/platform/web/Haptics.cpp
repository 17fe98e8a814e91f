#include "engine/platform/Haptics.h"

#include <emscripten.h>

namespace {
// Browsers without a vibration motor (or with it blocked until the page is touched) ignore it.
// clang-format off
EM_JS(void, engine_vibrate, (int milliseconds), {
    if (navigator.vibrate) navigator.vibrate(milliseconds);
})
// clang-format on
}  // namespace

void Haptics::Pulse(int milliseconds, float) {
    if (milliseconds > 0) engine_vibrate(milliseconds);
}
