/*
 * Expands music written in beats into voices timed in seconds. The constructor runs the whole
 * conversion: tempo and length first, then instruments, then patterns, whose notes go through
 * ReadNote to AddVoices. The order matters, since patterns look up instruments by name and use
 * lengthBeats as a limit. Each voice is a copy of an instrument layer with the note's pitch, level
 * and timing filled in.
 */
#include "Sequencer.h"

#include "JsonReader.h"

#include <cctype>
#include <cmath>
#include <sstream>

Sequencer::Sequencer(const JsonReader& music, std::uint64_t seed) : nextSeed(seed) {
    music.RejectUnknownFields({"tempo", "lengthBeats", "instruments", "patterns"});
    // A tempo of 120 gives 0.5 seconds per beat.
    secondsPerBeat = 60.0 / music.RequiredNumber("tempo", 20.0, 400.0);
    lengthBeats = music.RequiredNumber("lengthBeats", 1.0, 4096.0);
    ReadInstruments(music.Child("instruments"));
    for (const JsonReader& pattern : music.Items("patterns")) {
        ReadPattern(pattern);
    }
}

void Sequencer::ReadInstruments(const JsonReader& list) {
    for (const std::string& name : list.Keys()) {
        const JsonReader instrument = list.Child(name);
        instrument.RejectUnknownFields({"layers"});
        Instrument layers;
        for (const JsonReader& layer : instrument.Items("layers")) {
            layer.RejectUnknownFields(Voice::TimbreFieldsAnd({}));
            // Instruments are read before any note length is known, so the glide time passed is 0.
            layers.push_back(Voice::ReadTimbre(layer, 0.0));
        }
        if (layers.empty()) {
            instrument.Fail("layers", "must name at least one layer");
        }
        instruments[name] = layers;
    }
}

void Sequencer::ReadPattern(const JsonReader& pattern) {
    pattern.RejectUnknownFields({"instrument", "start", "every", "times", "notes"});
    const std::string name = pattern.Text("instrument", "");
    const auto instrument = instruments.find(name);
    if (instrument == instruments.end()) {
        pattern.Fail("instrument", "names no instrument of \"instruments\" (got \"" + name + "\")");
    }
    const double start = pattern.Number("start", 0.0, 0.0, lengthBeats);
    // By default a repeat comes one whole piece later, so a pattern with times above 1 needs a
    // shorter "every" or its next round falls past the end.
    const double every = pattern.Number("every", lengthBeats, 0.0625, lengthBeats);
    const int times = pattern.Integer("times", 1, 1, 4096);
    const std::vector<JsonReader> notes = pattern.Items("notes");
    // The notes are read again for each round because their limit depends on the shifted beat.
    // With start 0, every 4 and times 3, the rounds begin at beats 0, 4 and 8.
    for (int repeat = 0; repeat < times; ++repeat) {
        for (const JsonReader& note : notes) {
            ReadNote(note, instrument->second, start + every * repeat);
        }
    }
}

void Sequencer::ReadNote(const JsonReader& note, const Instrument& instrument, double patternBeat) {
    note.RejectUnknownFields({"note", "beat", "length", "velocity"});
    const double beat = patternBeat + note.RequiredNumber("beat", 0.0, lengthBeats);
    // Only the start of a note must lie inside the piece; its length may carry it past the end. In
    // a piece of 16 beats, a round starting at 12 accepts a note at beat 3 but rejects one at beat
    // 4.
    if (beat >= lengthBeats) {
        std::ostringstream problem;
        problem << "falls at or after the end of the piece once its pattern repeats (beat " << beat << " of "
                << lengthBeats << ")";
        note.Fail("beat", problem.str());
    }
    const double length = note.RequiredNumber("length", 0.01, lengthBeats);
    const double velocity = note.Number("velocity", 1.0, 0.0, 2.0);
    AddVoices(instrument, ReadFrequencies(note), beat, length, velocity, note);
}

// Adds one voice per layer and pitch. A three-note chord on an instrument with one pitched layer
// and one noise layer makes four voices: three for the first and one for the second.
void Sequencer::AddVoices(const Instrument& instrument, const std::vector<double>& frequencies, double beat,
                          double lengthInBeats, double velocity, const JsonReader& note) {
    for (const Voice::Timbre& layer : instrument) {
        // A layer with its own pitch (a drum) or no pitch at all (noise) sounds once, whatever the chord.
        const bool ownPitch = layer.pitch || layer.wave == Oscillator::Wave::Noise;
        if (!ownPitch && frequencies.empty()) {
            note.Fail("note", "is needed: the instrument takes its pitch from the note");
        }
        // The 0.0 only makes the loop run once; it is never used as a pitch.
        const std::vector<double> pitches = ownPitch ? std::vector<double>{0.0} : frequencies;
        for (double frequency : pitches) {
            Voice::Settings voice;
            voice.timbre = layer;
            if (!ownPitch) {
                // The note sets the base pitch, and the layer's ratio still multiplies it when the
                // voice is rendered.
                voice.timbre.pitch = Curve(frequency);
            }
            voice.timbre.gain *= velocity;
            voice.start = beat * secondsPerBeat;
            voice.gate = lengthInBeats * secondsPerBeat;
            // Counting up gives each voice a different seed, so inserting a note changes the seeds
            // of the voices after it.
            voice.seed = nextSeed++;
            voices.push_back(voice);
        }
    }
}

// A missing note and an empty list both give no frequencies, which AddVoices accepts only if every
// layer has its own pitch or is noise.
std::vector<double> Sequencer::ReadFrequencies(const JsonReader& note) {
    if (!note.Has("note")) {
        return {};
    }
    const nlohmann::json& value = note.Field("note");
    if (!value.is_array()) {
        return {FrequencyOf(note, value)};
    }
    std::vector<double> chord;
    for (const nlohmann::json& member : value) {
        chord.push_back(FrequencyOf(note, member));
    }
    return chord;
}

double Sequencer::FrequencyOf(const JsonReader& note, const nlohmann::json& value) {
    // Starts out of range, so an unreadable name or a value of another type ends in the same error
    // as a number outside 0-127.
    int midiNote = -1;
    if (value.is_number_integer()) {
        midiNote = value.get<int>();
    } else if (value.is_string()) {
        ParseNoteName(value.get<std::string>(), midiNote);
    }
    if (midiNote < 0 || midiNote > 127) {
        note.Fail("note", "must be a note name like \"C4\", \"F#3\", \"Bb2\", a MIDI number 0-127, or a list of them");
    }
    // Note 69 is the A at 440 Hz and twelve steps double the frequency, so note 60 gives about
    // 261.6 Hz.
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

bool Sequencer::ParseNoteName(const std::string& name, int& midiNote) {
    // Semitones are counted from C, where the octave number changes, so A is 9 and not 0.
    static const int semitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
        return false;
    }
    int semitone = semitoneOfLetter[name[0] - 'A'];
    std::size_t at = 1;
    if (name[at] == '#' || name[at] == 'b') {
        semitone += name[at] == '#' ? 1 : -1;
        ++at;
    }
    const std::string octaveText = name.substr(at);
    const bool negative = !octaveText.empty() && octaveText[0] == '-';
    const std::string digits = negative ? octaveText.substr(1) : octaveText;
    // Exactly one digit may follow the letter, the accidental and an optional minus sign, so "C10"
    // is refused.
    if (digits.size() != 1 || !std::isdigit(static_cast<unsigned char>(digits[0]))) {
        return false;
    }
    const int octave = (digits[0] - '0') * (negative ? -1 : 1);
    // C4 gives 5 * 12 + 0 = 60 and Bb2 gives 3 * 12 + 10 = 46. The result can leave 0-127, as "B9"
    // does with 131; FrequencyOf checks for that.
    midiNote = (octave + 1) * 12 + semitone;
    return true;
}
