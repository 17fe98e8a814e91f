/*
 * Runs each channel through its own circular delay line, which takes back part of what it gives
 * out, and adds the delayed signal to the dry one.
 */
#include "Echo.h"

#include "AudioBuffer.h"
#include "JsonReader.h"

#include <cmath>
#include <vector>

Echo::Echo(const Settings& echoSettings) : settings(echoSettings) {}

Echo::Settings Echo::Read(const JsonReader& echo) {
    echo.RejectUnknownFields({"time", "feedback", "mix"});
    Settings settings;
    settings.time = echo.RequiredNumber("time", 0.001, 5.0);
    settings.feedback = echo.Number("feedback", settings.feedback, 0.0, 0.95);
    settings.mix = echo.Number("mix", settings.mix, 0.0, 1.0);
    return settings;
}

void Echo::Apply(AudioBuffer& buffer) const {
    const auto delayFrames = static_cast<std::size_t>(std::llround(settings.time * buffer.SampleRate()));
    const int laps = buffer.Looping() ? 2 : 1;
    for (int channel = 0; channel < buffer.Channels(); ++channel) {
        std::vector<double>& lane = buffer.Lane(channel);
        // The lane is overwritten in place, so a second lap needs this copy to start from the dry
        // sound again.
        const std::vector<double> dry = lane;
        std::vector<double> line(delayFrames, 0.0);
        std::size_t position = 0;
        // The delay line and its position carry over between laps; clearing them would lose the
        // echoes that cross the loop point.
        for (int lap = 0; lap < laps; ++lap) {
            for (std::size_t i = 0; i < dry.size(); ++i) {
                // Read before the write below: the slot still holds what went in delayFrames
                // samples ago.
                const double delayed = line[position];
                line[position] = dry[i] + delayed * settings.feedback;
                position = (position + 1) % delayFrames;
                lane[i] = dry[i] + delayed * settings.mix;
            }
        }
    }
}
