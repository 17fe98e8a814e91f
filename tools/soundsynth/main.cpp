// soundsynth <recipe.json> <out.wav>: renders one sound recipe at build time.

#include "Mastering.h"
#include "Recipe.h"
#include "RecipeError.h"
#include "Synthesiser.h"
#include "WavWriter.h"

#include <cstdio>
#include <exception>

// Exits with 2 for a wrong argument count, 1 when rendering or writing throws, and 0 on success.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: soundsynth <recipe.json> <out.wav>\n");
        return 2;
    }
    try {
        const AudioBuffer buffer = Synthesiser::Render(Recipe::Load(argv[1]));
        // Writing comes before measuring, so the summary is printed only once the file is on disk.
        WavWriter::Write(argv[2], buffer);
        const Mastering::Levels levels = Mastering::Measure(buffer);
        std::printf("soundsynth: %s: %.3f s, peak %.1f dBFS, rms %.1f dBFS, loudest 50 ms %.1f dBFS\n", argv[2],
                    static_cast<double>(buffer.Frames()) / buffer.SampleRate(), levels.peakDb, levels.rmsDb,
                    levels.loudestWindowDb);
    } catch (const RecipeError& error) {
        // Handlers are tried in order, so this one stays first to print recipe errors without the
        // path prefix.
        std::fprintf(stderr, "soundsynth: error: %s\n", error.what());
        return 1;
    } catch (const std::exception& error) {
        // The prefix is the recipe path even when the output could not be written.
        std::fprintf(stderr, "soundsynth: error: %s: %s\n", argv[1], error.what());
        return 1;
    }
    return 0;
}
