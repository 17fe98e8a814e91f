#pragma once

#include <string>

class AudioBuffer;

// Writes a buffer as a 16-bit PCM RIFF/WAVE file, little-endian, interleaved channels.
// Samples outside [-1, 1] are clamped. Throws std::runtime_error when the file cannot be written.
class WavWriter {
public:
    static void Write(const std::string& path, const AudioBuffer& buffer);
};
