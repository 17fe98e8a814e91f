#pragma once

#include "Curve.h"
#include "Envelope.h"
#include "Filter.h"
#include "Oscillator.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class AudioBuffer;
class JsonReader;

// One sounding layer: oscillator (optionally frequency-modulated by a sine), filter and
// amplitude envelope, placed at a start time with a gain and a pan.
class Voice {
public:
    struct Modulation {
        double ratio = 1.0;  // modulator frequency as a multiple of the carrier's
        Curve index{0.0};    // peak phase deviation in radians; higher is brighter and more metallic
    };

    struct Timbre {
        Oscillator::Wave wave = Oscillator::Wave::Sine;
        std::optional<Curve> pitch;  // Hz; absent on instruments that take the note's pitch
        double ratio = 1.0;          // multiplies a note's pitch (instrument layers)
        double gain = 1.0;
        double pan = 0.0;
        Envelope::Shape envelope;
        Filter::Settings filter;
        std::optional<Modulation> modulation;
    };

    struct Settings {
        Timbre timbre;
        double start = 0.0;
        double gate = 0.1;  // seconds the envelope's gate stays open
        std::uint64_t seed = 1;
    };

    explicit Voice(const Settings& settings);

    // Reads the fields shared by effect layers and instrument layers; glideTime is the default
    // length of glides ("time" is required where it is 0).
    static Timbre ReadTimbre(const JsonReader& layer, double glideTime);
    // The field names ReadTimbre understands plus the caller's own, for unknown-field checks.
    static std::vector<std::string> TimbreFieldsAnd(std::vector<std::string> extraFields);

    // Seconds from the start until the release has finished.
    double End() const;
    void Render(AudioBuffer& buffer) const;

private:
    static Oscillator::Wave ReadWave(const JsonReader& layer);
    static Modulation ReadModulation(const JsonReader& modulation, double glideTime);

    Settings settings;
};
