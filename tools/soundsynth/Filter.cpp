/*
 * Filters a stream one sample at a time with a second-order recursive filter whose cutoff can
 * move. Process refreshes the coefficients from the cutoff curve now and then, through
 * UpdateCoefficients, and combines them with the last two inputs and outputs. That history belongs
 * to one signal, so each stream needs its own Filter, fed in order.
 */
#include "Filter.h"

#include "JsonReader.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
const int updateInterval = 8;
}

Filter::Filter(const Settings& filterSettings, double framesPerSecond)
    : settings(filterSettings), sampleRate(framesPerSecond) {}

Filter::Settings Filter::Read(const JsonReader& filter, double glideTime) {
    filter.RejectUnknownFields({"type", "cutoff", "resonance"});
    Settings settings;
    const std::string type = filter.Text("type", "");
    if (type == "lowpass") {
        settings.type = Type::LowPass;
    } else if (type == "highpass") {
        settings.type = Type::HighPass;
    } else if (type == "bandpass") {
        settings.type = Type::BandPass;
    } else {
        filter.Fail("type", "must be \"lowpass\", \"highpass\" or \"bandpass\"");
    }
    // The lower limit of 10 keeps every cutoff positive, so the exponential glide never falls back
    // to a linear one.
    settings.cutoff = Curve::Read(filter, "cutoff", 10.0, 20000.0, glideTime, true);
    settings.resonance = filter.Number("resonance", settings.resonance, 0.1, 20.0);
    return settings;
}

void Filter::UpdateCoefficients(double cutoff) {
    // Stays below half the sample rate, where the sine would reach zero: at 44100 a cutoff of
    // 20000 becomes 19845.
    const double frequency = std::clamp(cutoff, 10.0, sampleRate * 0.45);
    const double omega = 2.0 * std::numbers::pi * frequency / sampleRate;
    const double alpha = std::sin(omega) / (2.0 * settings.resonance);
    const double cosine = std::cos(omega);
    const double a0 = 1.0 + alpha;
    switch (settings.type) {
        case Type::LowPass:
            b0 = (1.0 - cosine) / 2.0;
            b1 = 1.0 - cosine;
            b2 = b0;
            break;
        case Type::HighPass:
            b0 = (1.0 + cosine) / 2.0;
            b1 = -(1.0 + cosine);
            b2 = b0;
            break;
        case Type::BandPass:
            // Peak gain 1 at the centre, whatever the resonance.
            b0 = alpha;
            b1 = 0.0;
            b2 = -alpha;
            break;
        case Type::None: return;
    }
    // Dividing by a0 here lets Process leave it out. It has to follow the switch, where b2 may
    // copy the undivided b0.
    b0 /= a0;
    b1 /= a0;
    b2 /= a0;
    a1 = -2.0 * cosine / a0;
    a2 = (1.0 - alpha) / a0;
}

double Filter::Process(double input, double seconds) {
    if (settings.type == Type::None) {
        return input;
    }
    // The sines and cosines are costly, so after each update eight samples reuse the same
    // coefficients.
    if (samplesUntilUpdate-- <= 0) {
        UpdateCoefficients(settings.cutoff.ValueAt(seconds));
        samplesUntilUpdate = updateInterval;
    }
    const double output = b0 * input + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older value moves first; the other way round, both slots would hold the newest sample.
    x2 = x1;
    x1 = input;
    y2 = y1;
    y1 = output;
    return output;
}
