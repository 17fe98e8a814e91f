#include "AudioBuffer.h"

#include <cmath>
#include <numbers>

AudioBuffer::AudioBuffer(int channels, std::size_t frameCount, int framesPerSecond, bool loops)
    : lanes(static_cast<std::size_t>(channels), std::vector<double>(frameCount, 0.0)),
      frames(frameCount),
      sampleRate(framesPerSecond),
      looping(loops) {}

void AudioBuffer::Mix(std::size_t frame, double sample, double pan) {
    if (frames == 0) {
        return;
    }
    if (frame >= frames) {
        if (!looping) {
            return;
        }
        frame %= frames;
    }
    if (lanes.size() == 1) {
        lanes[0][frame] += sample;
        return;
    }
    // Equal-power law: a centred sound is 3 dB down in each side, as loud overall as at the edges.
    const double angle = (pan + 1.0) * std::numbers::pi / 4.0;
    lanes[0][frame] += sample * std::cos(angle);
    lanes[1][frame] += sample * std::sin(angle);
}
