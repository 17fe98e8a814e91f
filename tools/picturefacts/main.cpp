// picturefacts OUTPUT.json NAME=PICTURE.png ...
// Measures, once when the art is built, what the game would otherwise decode pictures for at
// every start: each picture's centre of coverage (alpha-weighted mean of its pixels, 0..1 from
// the bottom left) and the mean colour of its clearly visible pixels. Give it the copy the game
// loads (the densest), so the colour is the one the game would measure itself.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {
struct Rgba {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;
    float Channel(int x, int y, int channel) const {
        return bytes[(static_cast<size_t>(y) * width + x) * 4 + channel] / 255.0f;
    }
};

Rgba Decode(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) throw std::runtime_error(path + ": " + image.message);
    image.format = PNG_FORMAT_RGBA;
    Rgba rgba{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    rgba.bytes.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.bytes.data(), 0, nullptr))
        throw std::runtime_error(path + ": " + image.message);
    return rgba;
}

// Every pixel counts (a build can afford it); the middle when the picture is empty.
nlohmann::json CoverageCentre(const Rgba& picture) {
    double weight = 0, sumX = 0, sumY = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const float a = picture.Channel(x, y, 3);
            weight += a;
            sumX += a * (x + 0.5);
            sumY += a * (picture.height - y - 0.5);
        }
    if (weight <= 0) return {0.5f, 0.5f};
    return {static_cast<float>(sumX / weight / picture.width), static_cast<float>(sumY / weight / picture.height)};
}

// A coarse grid is plenty for a mean colour; opaque white when nothing is clearly visible.
nlohmann::json MeanColour(const Rgba& picture) {
    constexpr int samples = 48;
    float r = 0, g = 0, b = 0;
    int counted = 0;
    for (int j = 0; j < samples; ++j)
        for (int i = 0; i < samples; ++i) {
            const int x = static_cast<int>((i + 0.5f) * picture.width / samples);
            const int y = static_cast<int>((j + 0.5f) * picture.height / samples);
            if (picture.Channel(x, y, 3) < 0.9f) continue;
            r += picture.Channel(x, y, 0);
            g += picture.Channel(x, y, 1);
            b += picture.Channel(x, y, 2);
            ++counted;
        }
    if (counted == 0) return {1.0f, 1.0f, 1.0f};
    return {r / counted, g / counted, b / counted};
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: picturefacts OUTPUT.json NAME=PICTURE.png ...\n";
        return 2;
    }
    try {
        nlohmann::json facts = nlohmann::json::object();
        for (int i = 2; i < argc; ++i) {
            const std::string argument = argv[i];
            const size_t equals = argument.find('=');
            if (equals == std::string::npos || equals == 0) throw std::runtime_error("not NAME=PICTURE: " + argument);
            const Rgba picture = Decode(argument.substr(equals + 1));
            facts[argument.substr(0, equals)] = {{"coverageCentre", CoverageCentre(picture)},
                                                 {"meanColour", MeanColour(picture)}};
        }
        std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
        out << facts.dump() << '\n';
        if (!out) throw std::runtime_error(std::string(argv[1]) + ": cannot write");
    } catch (const std::exception& error) {
        std::cerr << "picturefacts: " << error.what() << '\n';
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
