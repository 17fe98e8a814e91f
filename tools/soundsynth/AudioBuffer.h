#pragma once

#include <cstddef>
#include <vector>

// Floating-point samples, one lane per channel. A looping buffer wraps whatever is
// mixed past its end back to the start, so note tails ring across the loop point instead
// of being cut off there.
class AudioBuffer {
public:
    AudioBuffer(int channels, std::size_t frames, int sampleRate, bool looping);

    // Mixes a mono sample in at a frame, panned from -1 (left) to 1 (right) with equal power
    // (a mono buffer ignores the pan).
    void Mix(std::size_t frame, double sample, double pan);

    int Channels() const { return static_cast<int>(lanes.size()); }
    std::size_t Frames() const { return frames; }
    int SampleRate() const { return sampleRate; }
    bool Looping() const { return looping; }
    std::vector<double>& Lane(int channel) { return lanes[static_cast<std::size_t>(channel)]; }
    const std::vector<double>& Lane(int channel) const { return lanes[static_cast<std::size_t>(channel)]; }

private:
    std::vector<std::vector<double>> lanes;
    std::size_t frames;
    int sampleRate;
    bool looping;
};
