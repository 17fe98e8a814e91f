/*
 * Turns a JSON recipe into output settings and a flat list of voice settings. Load reads the file
 * and passes the document to Parse, which reads the global fields, then the layers, then the
 * music. Layers and music both add to the same voice list, and the length comes from the music if
 * there is any, otherwise from ReadDuration. That call has to follow the layers, because its
 * default is taken from their voices.
 */
#include "Recipe.h"

#include "JsonReader.h"
#include "Random.h"
#include "RecipeError.h"
#include "Sequencer.h"

#include <algorithm>
#include <cmath>
#include <fstream>

Recipe Recipe::Load(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        throw RecipeError(path + ": cannot open the recipe");
    }
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(file);
    } catch (const nlohmann::json::parse_error& error) {
        // Rethrown as a RecipeError so that bad syntax and bad fields reach the caller as the same
        // type.
        throw RecipeError(path + ": not valid JSON (" + error.what() + ")");
    }
    return Parse(document, path);
}

Recipe Recipe::Parse(const nlohmann::json& document, const std::string& path) {
    const JsonReader reader(document, path, "");
    reader.RejectUnknownFields({"channels", "duration", "seed", "loudness", "peak", "echo", "layers", "music"});
    Recipe recipe;
    recipe.channels = reader.Integer("channels", 1, 1, 2);
    // The upper limit of 2^30 still fits the int that Integer returns.
    const auto seed = static_cast<std::uint64_t>(reader.Integer("seed", 1, 0, 1 << 30));
    recipe.loudnessDb = reader.Number("loudness", recipe.loudnessDb, -60.0, 0.0);
    recipe.peakCeilingDb = reader.Number("peak", recipe.peakCeilingDb, -60.0, 0.0);
    if (reader.Has("echo")) {
        recipe.echo = Echo::Read(reader.Child("echo"));
    }
    if (reader.Has("layers")) {
        recipe.ReadLayers(reader, seed);
    }
    if (reader.Has("music")) {
        if (reader.Has("duration")) {
            reader.Fail("duration", "cannot be given with \"music\": the loop lasts its lengthBeats");
        }
        // Music may stand beside layers: its voices are appended after theirs, and its length sets
        // the duration even if a layer rings longer.
        const Sequencer sequencer(reader.Child("music"), seed + 1000003);
        recipe.looping = true;
        recipe.durationSeconds = sequencer.LengthSeconds();
        recipe.voices.insert(recipe.voices.end(), sequencer.Voices().begin(), sequencer.Voices().end());
    } else {
        recipe.ReadDuration(reader);
    }
    // Also catches an empty layer list and music without notes. With no voices ReadDuration ends
    // up with 0 rather than failing, so this clearer message is reached unless a bad duration was
    // given.
    if (recipe.voices.empty()) {
        reader.Fail("layers", "must hold at least one layer (or give \"music\")");
    }
    return recipe;
}

void Recipe::ReadDuration(const JsonReader& reader) {
    double end = 0.0;
    for (const Voice::Settings& voice : voices) {
        end = std::max(end, Voice(voice).End());
    }
    // Without a duration the sound lasts until its last voice has died away.
    durationSeconds = reader.Number("duration", end, 0.01, 60.0);
}

void Recipe::ReadLayers(const JsonReader& reader, std::uint64_t seed) {
    // Each layer gets its own seed, so two noise layers do not play identical samples. Recipe seed
    // 1 gives 7919, then 112648.
    std::uint64_t layerSeed = seed * 7919;
    for (const JsonReader& layer : reader.Items("layers")) {
        ReadLayer(layer, layerSeed);
        layerSeed += 104729;
    }
}

void Recipe::ReadLayer(const JsonReader& layer, std::uint64_t seed) {
    layer.RejectUnknownFields(Voice::TimbreFieldsAnd({"start", "duration", "repeat"}));
    Voice::Settings voice;
    voice.gate = layer.RequiredNumber("duration", 0.0005, 60.0);
    voice.start = layer.Number("start", 0.0, 0.0, 60.0);
    // The gate is passed as the glide time, so it has to be read before the timbre.
    voice.timbre = Voice::ReadTimbre(layer, voice.gate);
    voice.seed = seed;
    if (!voice.timbre.pitch && voice.timbre.wave != Oscillator::Wave::Noise) {
        layer.Fail("pitch", "is missing (every layer but noise needs a pitch in Hz)");
    }
    if (!layer.Has("repeat")) {
        voices.push_back(voice);
        return;
    }
    // A repeated layer scatters copies in time, level and pitch: coins, debris, crumbs, ticks.
    const JsonReader repeat = layer.Child("repeat");
    repeat.RejectUnknownFields(
        {"count", "interval", "timeJitter", "gainStep", "gainJitter", "pitchStep", "pitchJitter"});
    const int count = repeat.Integer("count", 1, 1, 512);
    const double interval = repeat.RequiredNumber("interval", 0.0, 60.0);
    const double timeJitter = repeat.Number("timeJitter", 0.0, 0.0, 1.0);
    const double gainStep = repeat.Number("gainStep", 1.0, 0.0, 2.0);
    const double gainJitter = repeat.Number("gainJitter", 0.0, 0.0, 1.0);
    const double pitchStep = repeat.Number("pitchStep", 1.0, 0.25, 4.0);
    const double pitchJitter = repeat.Number("pitchJitter", 0.0, 0.0, 1.0);
    // A generator apart from the voice's own, which is seeded with the plain seed. Every copy
    // takes three draws even when a jitter is 0, so changing one jitter leaves the other random
    // values as they were.
    Random scatter(seed ^ 0x5DEECE66DULL);
    for (int i = 0; i < count; ++i) {
        Voice::Settings copy = voice;
        // Time jitter is a fraction of the interval and only delays. With start 0, interval 0.1
        // and jitter 0.5, copy 2 starts between 0.2 and 0.25 seconds.
        copy.start = voice.start + interval * (i + timeJitter * scatter.Unit());
        // Steps compound while jitter only lowers the level: a gainStep of 0.5 leaves copy 2 at a
        // quarter of the gain before jitter.
        copy.timbre.gain = voice.timbre.gain * std::pow(gainStep, i) * (1.0 - gainJitter * scatter.Unit());
        // Scaling the ratio instead of the pitch curve shifts a whole sweep by the same factor.
        copy.timbre.ratio = voice.timbre.ratio * std::pow(pitchStep, i) * (1.0 + pitchJitter * scatter.Bipolar());
        copy.seed = seed + static_cast<std::uint64_t>(i) * 31;
        voices.push_back(copy);
    }
}
