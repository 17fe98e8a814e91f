/*
 * Mixes every voice into one buffer, adds the optional echo and masters the result. Mastering
 * comes last so that its level measurement includes the overlapping voices and the echo.
 */
#include "Synthesiser.h"

#include "Echo.h"
#include "Mastering.h"
#include "Recipe.h"

#include <cmath>

AudioBuffer Synthesiser::Render(const Recipe& recipe) {
    const auto frames = static_cast<std::size_t>(std::llround(recipe.durationSeconds * Recipe::sampleRate));
    AudioBuffer buffer(recipe.channels, frames, Recipe::sampleRate, recipe.looping);
    for (const Voice::Settings& voice : recipe.voices) {
        Voice(voice).Render(buffer);
    }
    if (recipe.echo) {
        Echo(*recipe.echo).Apply(buffer);
    }
    Mastering(recipe.loudnessDb, recipe.peakCeilingDb).Apply(buffer);
    return buffer;
}
