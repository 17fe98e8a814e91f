/*
 * Shake sets a strength and a countdown; LateUpdate runs the countdown down and draws a fresh
 * random offset in a square that shrinks linearly with the time left.
 */
#include "engine/fx/CameraShake.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"

void CameraShake::Awake() {
    rng.InitState(static_cast<uint32_t>(GetInstanceID() * 2246822519u) ^ 0x85EBCA6Bu);
    camera = GetComponent<Camera>();
}

void CameraShake::Shake(float newAmplitude, float newDuration) {
    if (newAmplitude <= 0 || newDuration <= 0) return;
    // The strength left now: amplitude 1 with 1 s of 2 s remaining gives 0.5. A new shake of 0.3
    // for 3 s then keeps 0.5 and runs 3 s.
    const float current = remaining > 0 ? amplitude * remaining / duration : 0;
    if (current >= newAmplitude && remaining >= newDuration) return;
    amplitude = std::max(newAmplitude, current);
    duration = remaining = std::max(newDuration, remaining);
}

void CameraShake::LateUpdate() {
    if (remaining <= 0 || !camera) return;
    remaining -= Time::deltaTime();
    if (remaining <= 0) {
        Rest();
        return;
    }
    const float reach = amplitude * remaining / duration;
    camera->renderOffset = {rng.Range(-reach, reach), rng.Range(-reach, reach)};
}

void CameraShake::OnDisable() { Rest(); }

void CameraShake::Rest() {
    remaining = 0;
    // May run without a camera, as when none was found in Awake.
    if (camera) camera->renderOffset = {};
}
