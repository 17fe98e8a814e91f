#include "engine/platform/Haptics.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>

void Haptics::Pulse(int milliseconds, float strength) {
    // Without the controller subsystem (headless runs) there is nothing to rumble.
    if (milliseconds <= 0 || SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
    const auto motor = static_cast<std::uint16_t>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        // Only controllers the window already opened; a device without a motor refuses quietly.
        SDL_GameController* controller = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        if (controller) SDL_GameControllerRumble(controller, motor, motor, static_cast<std::uint32_t>(milliseconds));
    }
}
