#pragma once
#include <memory>
#include <string>

class AudioMixer;

// The system's audio output: SDL's audio thread pulls frames from the mixer while it is open.
class AudioDevice {
public:
    // Opens the default device for `mixer` (which must outlive the device). On failure returns
    // null and puts the reason in `error`.
    static std::unique_ptr<AudioDevice> Open(AudioMixer& mixer, std::string& error);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

private:
    explicit AudioDevice(unsigned deviceId) : id(deviceId) {}
    unsigned id;
};
