#pragma once

#include "Curve.h"

class JsonReader;

// Two-pole resonant filter whose cutoff may sweep over the voice's life; coefficients are
// recomputed every few samples so sweeps stay smooth.
class Filter {
public:
    enum class Type { None, LowPass, HighPass, BandPass };

    struct Settings {
        Type type = Type::None;
        Curve cutoff{1000.0};
        double resonance = 0.707;
    };

    Filter(const Settings& settings, double sampleRate);

    static Settings Read(const JsonReader& filter, double glideTime);

    double Process(double input, double seconds);

private:
    void UpdateCoefficients(double cutoff);

    Settings settings;
    double sampleRate;
    int samplesUntilUpdate = 0;
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
};
