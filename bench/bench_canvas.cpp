// The software frame's costly draws, one at a time into a 1080x1920 frame: the software canvas
// (pixman) beside SDL's software renderer drawing the same call. The cases are the game's own
// worst: the curtain (a small translucent picture stretched over the frame with an alpha tint),
// the rays (a large translucent picture turned and drawn larger than the frame), a turned target,
// and the background (an opaque picture copied whole). Synthetic pictures of the game's sizes.
// Run: taskset -c 3 build/release/bench/bench_canvas
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/SoftwareCanvas.h"
#include "engine/render/SoftwarePicture.h"

namespace {
constexpr int kWidth = 1080, kHeight = 1920;

struct Case {
    int pictureSize[2];
    TextureDraw draw;
    bool opaque;
};

// Soft round shapes with translucent edges, or a plain opaque scene.
uint32_t PixelOf(int x, int y, int w, int h, bool opaque) {
    const uint32_t r = 255u * x / w, g = 255u * y / h, b = 128;
    if (opaque) return 0xFF000000u | r << 16 | g << 8 | b;
    const int dx = x - w / 2, dy = y - h / 2;
    const uint32_t a = (dx * dx + dy * dy) * 4 < w * h ? 200u : (x + y) % 7 == 0 ? 90u : 0u;
    return a << 24 | r << 16 | g << 8 | b;
}

Case CaseOf(int which) {
    auto rect = [](float x, float y, float w, float h) { return Rect{x, y, w, h}; };
    switch (which) {
        case 0:
            return {{270, 480},
                    {rect(0, 0, 270, 480), rect(0, 0, kWidth, kHeight), 0, {-1, -1}, false, false, {1, 1, 1, 0.6f}},
                    false};
        case 1: return {{1024, 1024}, {rect(0, 0, 1024, 1024), rect(-260, 160, 1600, 1600), 17}, false};
        case 2: return {{512, 512}, {rect(0, 0, 512, 512), rect(-260, 160, 1600, 1600), 17}, false};
        case 3: return {{480, 480}, {rect(0, 0, 480, 480), rect(300, 300, 480, 480), 33}, false};
        default: return {{kWidth, kHeight}, {rect(0, 0, kWidth, kHeight), rect(0, 0, kWidth, kHeight)}, true};
    }
}

const char* NameOf(int which) {
    static const char* names[] = {"curtain 270x480 stretched, alpha tint", "rays 1024^2 turned at 1600 px",
                                  "rays 512^2 turned at 1600 px", "target 480^2 turned", "background 1080x1920 copied"};
    return names[which];
}

void Canvas(benchmark::State& state) {
    const Case c = CaseOf(static_cast<int>(state.range(0)));
    state.SetLabel(NameOf(static_cast<int>(state.range(0))));
    std::vector<uint32_t> frame(static_cast<size_t>(kWidth) * kHeight, 0xFF203040u);
    SoftwarePicture picture(c.pictureSize[0], c.pictureSize[1]);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.words()[y * picture.width() + x] = PixelOf(x, y, picture.width(), picture.height(), c.opaque);
    picture.Seal(c.opaque);
    SoftwareCanvas canvas;
    canvas.Target(frame.data(), kWidth, kHeight, kWidth * 4);
    for (auto _ : state) canvas.Draw(picture, c.draw, canvas.Whole());
    benchmark::DoNotOptimize(frame.data());
}

// pixman's own filtered turn of the same picture (OVER), what the one-pass loop stands in for.
void PixmanTurnedBilinear(benchmark::State& state) {
    const Case c = CaseOf(3);
    state.SetLabel("target 480^2 turned, pixman bilinear");
    std::vector<uint32_t> frame(static_cast<size_t>(kWidth) * kHeight, 0xFF203040u);
    std::vector<uint32_t> pixels(static_cast<size_t>(c.pictureSize[0]) * c.pictureSize[1]);
    for (int y = 0; y < c.pictureSize[1]; ++y)
        for (int x = 0; x < c.pictureSize[0]; ++x)
            pixels[y * c.pictureSize[0] + x] = PixelOf(x, y, c.pictureSize[0], c.pictureSize[1], false);
    pixman_image_t* target = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, frame.data(), kWidth * 4);
    pixman_image_t* picture = pixman_image_create_bits(PIXMAN_a8r8g8b8, c.pictureSize[0], c.pictureSize[1],
                                                       pixels.data(), c.pictureSize[0] * 4);
    // The frame's pixel to the picture's: turned 33 degrees about the frame point (540, 540).
    const double cosine = std::cos(33 * M_PI / 180), sine = std::sin(33 * M_PI / 180);
    pixman_f_transform_t turn{};
    turn.m[0][0] = cosine, turn.m[0][1] = sine, turn.m[0][2] = 240 - 540 * (cosine + sine);
    turn.m[1][0] = -sine, turn.m[1][1] = cosine, turn.m[1][2] = 240 - 540 * (cosine - sine);
    turn.m[2][2] = 1;
    pixman_transform_t fixed;
    pixman_transform_from_pixman_f_transform(&fixed, &turn);
    pixman_image_set_transform(picture, &fixed);
    pixman_image_set_filter(picture, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    for (auto _ : state)
        pixman_image_composite32(PIXMAN_OP_OVER, picture, nullptr, target, 208, 208, 0, 0, 208, 208, 664, 664);
    pixman_image_unref(picture);
    pixman_image_unref(target);
}

void BareSdl(benchmark::State& state) {
    const Case c = CaseOf(static_cast<int>(state.range(0)));
    state.SetLabel(NameOf(static_cast<int>(state.range(0))));
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(frame);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                             c.pictureSize[0], c.pictureSize[1]);
    std::vector<uint32_t> pixels(static_cast<size_t>(c.pictureSize[0]) * c.pictureSize[1]);
    for (int y = 0; y < c.pictureSize[1]; ++y)
        for (int x = 0; x < c.pictureSize[0]; ++x)
            pixels[y * c.pictureSize[0] + x] = PixelOf(x, y, c.pictureSize[0], c.pictureSize[1], c.opaque);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), c.pictureSize[0] * 4);
    SDL_SetTextureBlendMode(texture, c.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(texture, Color::ToByte(c.draw.tint.a));
    const SDL_Rect source{0, 0, c.pictureSize[0], c.pictureSize[1]};
    const SDL_FRect dest{c.draw.destPx.x, c.draw.destPx.y, c.draw.destPx.width, c.draw.destPx.height};
    for (auto _ : state) {
        SDL_RenderCopyExF(renderer, texture, &source, &dest, c.draw.angleDegreesClockwise, nullptr, SDL_FLIP_NONE);
        SDL_RenderFlush(renderer);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(frame);
}
}  // namespace

BENCHMARK(Canvas)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(PixmanTurnedBilinear)->Unit(benchmark::kMillisecond);
BENCHMARK(BareSdl)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
