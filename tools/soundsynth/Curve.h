#pragma once

#include <utility>
#include <vector>

class JsonReader;

// A value that moves over a voice's lifetime through breakpoints: constant, a glide
// from one value to another, or a list of (time, value) points. Exponential curves glide
// by equal ratios per second, which is how pitch and filter sweeps sound even to the ear.
class Curve {
public:
    explicit Curve(double constant);
    Curve(std::vector<std::pair<double, double>> points, bool exponential);

    // Accepts 440, {"from": 880, "to": 220, "time": 0.1} or {"points": [[0, 600], [0.1, 2400]]}.
    // A glide without "time" spans glideTime seconds; with glideTime 0 the time is required.
    static Curve Read(const JsonReader& parent, const char* key, double min, double max, double glideTime,
                      bool exponential);

    double ValueAt(double seconds) const;

private:
    static double Blend(double from, double to, double fraction, bool exponential);

    std::vector<std::pair<double, double>> points{{0.0, 0.0}};
    bool exponential = false;
};
