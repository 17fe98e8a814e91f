// Any JSON document as a sound recipe: it parses into something the synthesiser can render,
// or RecipeError names the field. Text that is not JSON stops at the JSON library, as in
// Recipe::Load.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "Recipe.h"
#include "RecipeError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) return 0;
    try {
        const Recipe recipe = Recipe::Parse(document, "sound.json");
        const bool renderable = !recipe.voices.empty() && std::isfinite(recipe.durationSeconds) &&
                                recipe.durationSeconds > 0 && (recipe.channels == 1 || recipe.channels == 2);
        if (!renderable) std::abort();
    } catch (const RecipeError&) {}
    return 0;
}
