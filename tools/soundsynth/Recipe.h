#pragma once

#include "Echo.h"
#include "Voice.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class JsonReader;

// A sound as the recipe file describes it: output format, level targets and the voices to
// render, either listed as layers (effects) or produced by a sequencer (a music loop).
// Loading validates everything and throws RecipeError naming the file and the field.
class Recipe {
public:
    static const int sampleRate = 44100;

    static Recipe Load(const std::string& path);
    static Recipe Parse(const nlohmann::json& document, const std::string& path);

    int channels = 1;
    bool looping = false;
    double durationSeconds = 0.0;
    double loudnessDb = -14.0;
    double peakCeilingDb = -1.0;
    std::optional<Echo::Settings> echo;
    std::vector<Voice::Settings> voices;

private:
    void ReadLayers(const JsonReader& recipe, std::uint64_t seed);
    void ReadLayer(const JsonReader& layer, std::uint64_t seed);
    void ReadDuration(const JsonReader& recipe);
};
