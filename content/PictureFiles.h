#pragma once
#include <filesystem>
#include <string>
#include <vector>

// Where a picture named in the scene data may lie among the assets, in the order the game
// prefers them. Art shown larger than its world size (a knife in the shop, any picture on a
// dense screen) also ships denser: art/<name>-3x.png, -2x or -1.5x holds it at that many
// times the pixels and is preferred, at as many more pixels per world unit, so the world
// size never changes; art/<name>.png comes last.
class PictureFiles {
public:
    struct Candidate {
        std::string path;  // relative to the assets' root
        float density;
    };
    static std::vector<Candidate> Candidates(const std::string& name);
    // Every picture file (art/*.png) there is under `root` now, relative to it, in name order:
    // the whole art set, whatever screen or density picks among it.
    static std::vector<std::string> Present(const std::filesystem::path& root);
};
