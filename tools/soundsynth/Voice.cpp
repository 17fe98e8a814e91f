/*
 * Reads the sound description of a layer and renders one voice from it. ReadTimbre serves both
 * recipe layers and sequencer instruments, while start, gate and seed are filled in by those
 * callers. Render then runs the voice sample by sample: pitch and modulation drive the carrier,
 * whose output passes through filter, envelope and gain into the shared buffer.
 */
#include "Voice.h"

#include "AudioBuffer.h"
#include "JsonReader.h"

#include <cmath>
#include <numbers>

Voice::Voice(const Settings& voiceSettings) : settings(voiceSettings) {}

// Callers add their own field names to the shared ones, so a new timbre field has to be listed
// here or RejectUnknownFields will refuse it.
std::vector<std::string> Voice::TimbreFieldsAnd(std::vector<std::string> extraFields) {
    for (const char* field : {"wave", "pitch", "ratio", "gain", "pan", "envelope", "filter", "fm"}) {
        extraFields.emplace_back(field);
    }
    return extraFields;
}

Oscillator::Wave Voice::ReadWave(const JsonReader& layer) {
    Oscillator::Wave wave = Oscillator::Wave::Sine;
    if (!Oscillator::ParseWave(layer.Text("wave", "sine"), wave)) {
        layer.Fail("wave", "must be \"sine\", \"triangle\", \"square\", \"saw\" or \"noise\"");
    }
    return wave;
}

Voice::Modulation Voice::ReadModulation(const JsonReader& modulation, double glideTime) {
    modulation.RejectUnknownFields({"ratio", "index"});
    Modulation result;
    result.ratio = modulation.Number("ratio", result.ratio, 0.01, 64.0);
    result.index = Curve::Read(modulation, "index", 0.0, 100.0, glideTime, false);
    return result;
}

// Absent fields keep the defaults of Timbre. Pitch stays unset rather than defaulted, because the
// callers must tell a layer with its own pitch from one without.
Voice::Timbre Voice::ReadTimbre(const JsonReader& layer, double glideTime) {
    Timbre timbre;
    timbre.wave = ReadWave(layer);
    if (layer.Has("pitch")) {
        timbre.pitch = Curve::Read(layer, "pitch", 1.0, 20000.0, glideTime, true);
    }
    timbre.ratio = layer.Number("ratio", timbre.ratio, 0.01, 64.0);
    timbre.gain = layer.Number("gain", timbre.gain, 0.0, 10.0);
    timbre.pan = layer.Number("pan", timbre.pan, -1.0, 1.0);
    if (layer.Has("envelope")) {
        timbre.envelope = Envelope::Read(layer.Child("envelope"));
    }
    if (layer.Has("filter")) {
        timbre.filter = Filter::Read(layer.Child("filter"), glideTime);
    }
    if (layer.Has("fm")) {
        timbre.modulation = ReadModulation(layer.Child("fm"), glideTime);
    }
    return timbre;
}

// Uses the same envelope length as Render, so a duration derived from it covers the voice to its
// end.
double Voice::End() const { return settings.start + Envelope(settings.timbre.envelope, settings.gate).Length(); }

void Voice::Render(AudioBuffer& buffer) const {
    const Timbre& timbre = settings.timbre;
    const double sampleRate = buffer.SampleRate();
    const Envelope envelope(timbre.envelope, settings.gate);
    const Curve pitch = timbre.pitch.value_or(Curve(440.0));
    // The oscillators and the filter carry state between samples, so they are created anew for
    // each render and it starts from the same point.
    Oscillator carrier(timbre.wave, sampleRate, settings.seed);
    Oscillator modulator(Oscillator::Wave::Sine, sampleRate, settings.seed);
    Filter filter(timbre.filter, sampleRate);

    const auto firstFrame = static_cast<std::size_t>(std::llround(settings.start * sampleRate));
    const auto frames = static_cast<std::size_t>(std::ceil(envelope.Length() * sampleRate));
    for (std::size_t i = 0; i < frames; ++i) {
        // Time counts from the start of the voice, not of the buffer, so curves and envelope run
        // the same wherever the voice is placed.
        const double seconds = static_cast<double>(i) / sampleRate;
        const double frequency = pitch.ValueAt(seconds) * timbre.ratio;
        double phaseOffset = 0.0;
        if (timbre.modulation) {
            const double deviation = timbre.modulation->index.ValueAt(seconds);
            // The index is a peak phase shift in radians and the oscillator expects cycles, hence
            // the division: an index of 2 shifts by up to about 0.32 cycles.
            phaseOffset =
                deviation * modulator.Next(frequency * timbre.modulation->ratio, 0.0) / (2.0 * std::numbers::pi);
        }
        const double raw = carrier.Next(frequency, phaseOffset);
        const double sample = filter.Process(raw, seconds) * envelope.LevelAt(seconds) * timbre.gain;
        // The frame index is not limited here and can pass the end of the buffer, for instance
        // when a recipe sets a duration shorter than its voices.
        buffer.Mix(firstFrame + i, sample, timbre.pan);
    }
}
