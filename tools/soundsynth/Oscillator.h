#pragma once

#include "Random.h"

#include <string>

// One periodic waveform or white noise. Square and saw are band-limited with polyBLEP
// corrections so high notes and pitch sweeps stay smooth instead of fizzing.
class Oscillator {
public:
    enum class Wave { Sine, Triangle, Square, Saw, Noise };

    Oscillator(Wave wave, double sampleRate, std::uint64_t noiseSeed);

    // Returns false for a name that is not a wave.
    static bool ParseWave(const std::string& name, Wave& wave);

    // One sample at the given frequency; phaseOffset (in cycles) carries frequency modulation.
    double Next(double frequency, double phaseOffset);

private:
    static double PolyBlep(double phase, double increment);
    double Shape(double phase, double increment) const;

    Wave wave;
    double sampleRate;
    double phase = 0.0;
    Random noise;
};
