/*
 * Finishes a rendered buffer in place: centres it on zero, fades the tail of a one-shot, then
 * applies one gain to all channels. Measure supplies the levels for that gain and only reads the
 * buffer. Normalise must run last, because removing the offset and fading both change the levels
 * it relies on. Looping buffers skip the fade, which would leave a dip at the seam.
 */
#include "Mastering.h"

#include "AudioBuffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace {

const double silenceDb = -120.0;

// Amplitude 1.0 gives 0 dB and 0.5 about -6 dB. Zero has no logarithm, so it reports the floor, as
// does anything quieter than -120 dB.
double ToDb(double amplitude) {
    return amplitude > 0.0 ? std::max(silenceDb, 20.0 * std::log10(amplitude)) : silenceDb;
}

double FromDb(double decibels) { return std::pow(10.0, decibels / 20.0); }

}  // namespace

Mastering::Mastering(double targetLoudnessDb, double ceilingDb)
    : loudnessDb(targetLoudnessDb), peakCeilingDb(ceilingDb) {}

void Mastering::Apply(AudioBuffer& buffer) const {
    RemoveDcOffset(buffer);
    if (!buffer.Looping()) {
        FadeOutEnd(buffer);
    }
    Normalise(buffer);
}

void Mastering::RemoveDcOffset(AudioBuffer& buffer) {
    for (int channel = 0; channel < buffer.Channels(); ++channel) {
        std::vector<double>& lane = buffer.Lane(channel);
        if (buffer.Looping()) {
            // Subtracting the mean keeps the loop circular; a filter would start cold at the seam.
            const double mean = std::accumulate(lane.begin(), lane.end(), 0.0) / static_cast<double>(lane.size());
            for (double& sample : lane) {
                sample -= mean;
            }
            continue;
        }
        // One-pole DC blocker (corner near 5 Hz): keeps a one-shot starting from silence.
        const double pole = 1.0 - 2.0 * std::numbers::pi * 5.0 / buffer.SampleRate();
        double previousInput = 0.0;
        double previousOutput = 0.0;
        for (double& sample : lane) {
            // The output is the change in input plus most of the last output, so a constant input
            // decays towards zero. The raw sample must be saved before it is overwritten.
            const double output = sample - previousInput + pole * previousOutput;
            previousInput = sample;
            previousOutput = output;
            sample = output;
        }
    }
}

void Mastering::FadeOutEnd(AudioBuffer& buffer) {
    // Five milliseconds, which is 220 frames at 44100 Hz, or the whole buffer if that is shorter.
    const std::size_t fadeFrames = std::min(buffer.Frames(), static_cast<std::size_t>(buffer.SampleRate() / 200));
    for (int channel = 0; channel < buffer.Channels(); ++channel) {
        std::vector<double>& lane = buffer.Lane(channel);
        for (std::size_t i = 0; i < fadeFrames; ++i) {
            // Here i counts back from the end, so the last sample is multiplied by 0 and the
            // earliest faded one by 219/220.
            lane[lane.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(fadeFrames);
        }
    }
}

void Mastering::Normalise(AudioBuffer& buffer) const {
    const Levels levels = Measure(buffer);
    if (levels.peakDb <= silenceDb) {
        return;
    }
    // The smaller gain wins, so the ceiling beats the loudness target. With target -14, ceiling
    // -1, loudest window -20 and peak -3, the choices are +6 and +2 dB, and +2 is applied.
    const double gainDb = std::min(loudnessDb - levels.loudestWindowDb, peakCeilingDb - levels.peakDb);
    const double gain = FromDb(gainDb);
    for (int channel = 0; channel < buffer.Channels(); ++channel) {
        for (double& sample : buffer.Lane(channel)) {
            sample *= gain;
        }
    }
}

Mastering::Levels Mastering::Measure(const AudioBuffer& buffer) {
    const std::size_t frames = buffer.Frames();
    // At 44100 Hz the window is 2205 frames. The lower limit of 1 avoids a division by zero for an
    // empty buffer.
    const std::size_t window =
        std::max<std::size_t>(1, std::min(frames, static_cast<std::size_t>(buffer.SampleRate() / 20)));
    double peak = 0.0;
    double totalSquares = 0.0;
    std::vector<double> squares(frames, 0.0);
    for (int channel = 0; channel < buffer.Channels(); ++channel) {
        const std::vector<double>& lane = buffer.Lane(channel);
        for (std::size_t i = 0; i < frames; ++i) {
            peak = std::max(peak, std::abs(lane[i]));
            // Averages power over the channels, so a signal copied to two channels measures the
            // same as in one.
            squares[i] += lane[i] * lane[i] / buffer.Channels();
        }
    }
    double windowSum = 0.0;
    double loudestWindow = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        totalSquares += squares[i];
        windowSum += squares[i];
        if (i >= window) {
            windowSum -= squares[i - window];
        }
        loudestWindow = std::max(loudestWindow, windowSum);
    }
    Levels levels;
    levels.peakDb = ToDb(peak);
    levels.rmsDb = frames > 0 ? ToDb(std::sqrt(totalSquares / static_cast<double>(frames))) : silenceDb;
    levels.loudestWindowDb = ToDb(std::sqrt(std::max(0.0, loudestWindow) / static_cast<double>(window)));
    return levels;
}
