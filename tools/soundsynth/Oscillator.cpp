/*
 * Produces one sample per call to Next, which keeps a phase in cycles between 0 and 1 and lets
 * Shape turn it into a waveform value. Noise bypasses the phase and draws from the seeded
 * generator instead.
 */
#include "Oscillator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

Oscillator::Oscillator(Wave shape, double framesPerSecond, std::uint64_t noiseSeed)
    : wave(shape), sampleRate(framesPerSecond), noise(noiseSeed) {}

bool Oscillator::ParseWave(const std::string& name, Wave& wave) {
    static const std::pair<const char*, Wave> names[] = {{"sine", Wave::Sine},
                                                         {"triangle", Wave::Triangle},
                                                         {"square", Wave::Square},
                                                         {"saw", Wave::Saw},
                                                         {"noise", Wave::Noise}};
    for (const auto& [text, value] : names) {
        if (name == text) {
            wave = value;
            return true;
        }
    }
    return false;
}

// Returns a correction only within one sample step of the wrap: it rises from 0 to 1 just before
// it and runs from -1 back to 0 after it. Subtracted from the saw, it brings both sides of the
// jump to 0.
double Oscillator::PolyBlep(double phase, double increment) {
    if (phase < increment) {
        const double t = phase / increment;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - increment) {
        const double t = (phase - 1.0) / increment;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Oscillator::Shape(double at, double increment) const {
    switch (wave) {
        case Wave::Sine: return std::sin(2.0 * std::numbers::pi * at);
        // The quarter-cycle shift makes the triangle start at 0 and rise, like the sine, reaching
        // 1 at phase 0.25.
        case Wave::Triangle: return 1.0 - 4.0 * std::abs(std::fmod(at + 0.25, 1.0) - 0.5);
        case Wave::Square: {
            // Moves the falling edge at 0.5 to the wrap point, where PolyBlep can correct it.
            const double half = std::fmod(at + 0.5, 1.0);
            return (at < 0.5 ? 1.0 : -1.0) + PolyBlep(at, increment) - PolyBlep(half, increment);
        }
        case Wave::Saw: return 2.0 * at - 1.0 - PolyBlep(at, increment);
        case Wave::Noise: break;
    }
    return 0.0;
}

double Oscillator::Next(double frequency, double phaseOffset) {
    if (wave == Wave::Noise) {
        return noise.Bipolar();
    }
    const double increment = std::min(frequency / sampleRate, 0.5);
    double at = std::fmod(phase + phaseOffset, 1.0);
    // fmod keeps the sign, so a phase of -0.3 becomes 0.7 here.
    if (at < 0.0) {
        at += 1.0;
    }
    const double sample = Shape(at, increment);
    // Only the plain increment is stored; the modulation offset must not build up from sample to
    // sample.
    phase = std::fmod(phase + increment, 1.0);
    return sample;
}
