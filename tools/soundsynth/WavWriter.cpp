/*
 * Builds the complete file in memory, a 44-byte header followed by the samples, then hands it to
 * the stream in one write. The header sizes are computed from the buffer's frame and channel
 * counts before any sample is appended, so they must agree with what the sample loops produce.
 */
#include "WavWriter.h"

#include "AudioBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace {

// Emits the lowest byte first by shifting, so the result does not depend on the host's byte order:
// 0x1234 with byteCount 2 gives 34 12.
void PutInteger(std::vector<char>& bytes, std::uint32_t value, int byteCount) {
    for (int i = 0; i < byteCount; ++i) {
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

void PutTag(std::vector<char>& bytes, const char* tag) { bytes.insert(bytes.end(), tag, tag + 4); }

std::int16_t Quantise(double sample) {
    return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0, 1.0) * 32767.0));
}

}  // namespace

void WavWriter::Write(const std::string& path, const AudioBuffer& buffer) {
    const auto channels = static_cast<std::uint32_t>(buffer.Channels());
    const auto sampleRate = static_cast<std::uint32_t>(buffer.SampleRate());
    const std::uint32_t bytesPerFrame = channels * 2;
    const auto dataBytes = static_cast<std::uint32_t>(buffer.Frames() * bytesPerFrame);

    std::vector<char> bytes;
    bytes.reserve(44 + dataBytes);
    PutTag(bytes, "RIFF");
    // The RIFF size leaves out its own tag and size field, hence 44 - 8 = 36.
    PutInteger(bytes, 36 + dataBytes, 4);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    PutInteger(bytes, 16, 4);  // size of the format chunk
    PutInteger(bytes, 1, 2);   // integer PCM
    PutInteger(bytes, channels, 2);
    PutInteger(bytes, sampleRate, 4);
    PutInteger(bytes, sampleRate * bytesPerFrame, 4);
    PutInteger(bytes, bytesPerFrame, 2);
    PutInteger(bytes, 16, 2);  // bits per sample
    PutTag(bytes, "data");
    PutInteger(bytes, dataBytes, 4);
    for (std::size_t frame = 0; frame < buffer.Frames(); ++frame) {
        for (int channel = 0; channel < buffer.Channels(); ++channel) {
            PutInteger(bytes, static_cast<std::uint16_t>(Quantise(buffer.Lane(channel)[frame])), 2);
        }
    }

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes first, so the check below also catches errors that surface late, as well as
    // a failed open.
    file.close();
    if (!file) {
        throw std::runtime_error("cannot write " + path);
    }
}
