#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include "engine/audio/AudioMixer.h"

namespace {
constexpr Uint16 kDeviceBufferFrames = 1024;  // ~23 ms at 44.1 kHz: low latency, no underruns

void PullFromMixer(void* mixer, Uint8* stream, int bytes) {
    auto frames = static_cast<size_t>(bytes) / (sizeof(float) * AudioClip::kMixChannels);
    static_cast<AudioMixer*>(mixer)->Mix(reinterpret_cast<float*>(stream), frames);
}
}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(AudioMixer& mixer, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = AudioClip::kMixFrequency;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = AudioClip::kMixChannels;
    wanted.samples = kDeviceBufferFrames;
    wanted.callback = PullFromMixer;
    wanted.userdata = &mixer;
    // No allowed changes: SDL converts our format to whatever the hardware wants.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (id == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(id, 0);
    return std::unique_ptr<AudioDevice>(new AudioDevice(id));
}

AudioDevice::~AudioDevice() {
    SDL_CloseAudioDevice(id);  // waits for the callback to return, so the mixer is free afterwards
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
