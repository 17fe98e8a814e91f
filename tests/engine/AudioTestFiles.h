/*
 * Encodes float samples into complete WAV files byte by byte. Tone fills a buffer with one level,
 * Wav encodes it and puts the header in front, and Bytes stores the result and returns its path.
 * Bytes can also be called directly with arbitrary content. The folder is deleted with the object,
 * so returned paths must not be used after that.
 */
#pragma once
// Writes small WAV files for the audio tests into a fresh temporary folder.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ScratchFolder.h"

class AudioTestFiles {
public:
    AudioTestFiles() {
        folder = ScratchFolder("audio");
        std::filesystem::create_directories(folder);
    }
    ~AudioTestFiles() { std::filesystem::remove_all(folder); }

    std::string Path(const std::string& file) const { return (folder / file).string(); }

    // `samples` interleaved in [-1, 1]; bits 8/16/24 are PCM, 32 is float.
    std::string Wav(const std::string& file, int bits, int channels, int frequency, const std::vector<float>& samples) {
        // The samples are encoded first because two size fields in the header depend on the length
        // of the result.
        std::vector<uint8_t> data;
        for (float s : samples) AppendSample(data, s, bits);
        std::vector<uint8_t> bytes;
        Append(bytes, "RIFF");
        // The RIFF size counts what follows this field: 4 bytes for WAVE, 24 for the fmt chunk and
        // 8 for the data chunk's header, 36 in total, plus the samples.
        Append32(bytes, static_cast<uint32_t>(36 + data.size()));
        Append(bytes, "WAVE");
        Append(bytes, "fmt ");
        Append32(bytes, 16);
        // Format tag 3 means IEEE float and 1 means integer PCM.
        Append16(bytes, bits == 32 ? 3 : 1);
        Append16(bytes, static_cast<uint16_t>(channels));
        Append32(bytes, static_cast<uint32_t>(frequency));
        // Bytes per second, for example 44100 * 1 * 16 / 8 = 88200; the next field is the bytes
        // per frame, here 2.
        Append32(bytes, static_cast<uint32_t>(frequency * channels * bits / 8));
        Append16(bytes, static_cast<uint16_t>(channels * bits / 8));
        Append16(bytes, static_cast<uint16_t>(bits));
        Append(bytes, "data");
        Append32(bytes, static_cast<uint32_t>(data.size()));
        bytes.insert(bytes.end(), data.begin(), data.end());
        return Bytes(file, bytes);
    }

    // A constant-level clip: `seconds` long at 44.1 kHz, 16-bit.
    std::string Tone(const std::string& file, float level, double seconds, int channels = 1) {
        // Rounded to the nearest frame, so 0.25 s gives 11025.
        auto frames = static_cast<size_t>(std::lround(seconds * 44100));
        return Wav(file, 16, channels, 44100, std::vector<float>(frames * channels, level));
    }

    std::string Bytes(const std::string& file, const std::vector<uint8_t>& bytes) {
        // The stream is closed when the function ends, so the file is complete before the caller
        // opens it.
        std::ofstream out(Path(file), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return Path(file);
    }

private:
    static void Append(std::vector<uint8_t>& b, const char* text) { b.insert(b.end(), text, text + std::strlen(text)); }
    // WAV numbers are little-endian: 0x1234 is stored as 34 12, whatever the byte order of the
    // machine.
    static void Append16(std::vector<uint8_t>& b, uint16_t v) {
        b.push_back(v & 0xFF);
        b.push_back(v >> 8);
    }
    static void Append32(std::vector<uint8_t>& b, uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
    }
    static void AppendSample(std::vector<uint8_t>& b, float s, int bits) {
        if (bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128, so -1, 0 and 1 become 1, 128 and
            // 255.
            b.push_back(static_cast<uint8_t>(std::lround(s * 127) + 128));
        } else if (bits == 16) {
            // Going through int16_t keeps the two's complement pattern: -1 becomes -32767, stored
            // as 0x8001.
            Append16(b, static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767))));
        } else if (bits == 24) {
            auto v = static_cast<uint32_t>(static_cast<int32_t>(std::lround(s * 8388607)));
            // The low three bytes hold the signed 24-bit value; the fourth only repeats the sign.
            for (int i = 0; i < 3; ++i) b.push_back((v >> (8 * i)) & 0xFF);
        } else {
            uint32_t raw;
            std::memcpy(&raw, &s, 4);
            Append32(b, raw);
        }
    }

    std::filesystem::path folder;
};
