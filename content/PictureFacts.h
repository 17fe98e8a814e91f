#pragma once
#include <map>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

// What the game reads of its pictures' pixels, measured once when the art is built
// (art/picture-facts.json, by tools/picturefacts) so that no start decodes a picture for it.
class PictureFacts {
public:
    // Throws AssetError naming the file when it is missing, damaged or holds a bad entry.
    static PictureFacts Load(const std::string& path);

    // The picture's centre of coverage, 0..1 from its bottom left. Throws AssetError naming the
    // file and the picture when the picture was not measured.
    Vector2 CoverageCentre(const std::string& picture) const;
    // The mean colour of its clearly visible pixels, opaque. Throws as CoverageCentre.
    Color MeanColour(const std::string& picture) const;

private:
    struct Measured {
        Vector2 coverageCentre;
        Color meanColour;
    };
    const Measured& Find(const std::string& picture) const;

    std::string path;
    std::map<std::string, Measured> pictures;
};
