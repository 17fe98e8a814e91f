#pragma once

#include "Voice.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

class JsonReader;

// Turns a tempo, named instruments and repeated patterns of notes into voices. The piece
// lasts exactly lengthBeats, so a loop ends on the bar line; notes ringing past the end are
// wrapped to the start by the looping buffer.
class Sequencer {
public:
    Sequencer(const JsonReader& music, std::uint64_t seed);

    double LengthSeconds() const { return lengthBeats * secondsPerBeat; }
    const std::vector<Voice::Settings>& Voices() const { return voices; }

private:
    using Instrument = std::vector<Voice::Timbre>;

    void ReadInstruments(const JsonReader& instruments);
    void ReadPattern(const JsonReader& pattern);
    void ReadNote(const JsonReader& note, const Instrument& instrument, double patternBeat);
    void AddVoices(const Instrument& instrument, const std::vector<double>& frequencies, double beat,
                   double lengthInBeats, double velocity, const JsonReader& note);
    static std::vector<double> ReadFrequencies(const JsonReader& note);
    static double FrequencyOf(const JsonReader& note, const nlohmann::json& value);
    static bool ParseNoteName(const std::string& name, int& midiNote);

    double secondsPerBeat = 0.5;
    double lengthBeats = 0.0;
    std::map<std::string, Instrument> instruments;
    std::vector<Voice::Settings> voices;
    std::uint64_t nextSeed;
};
