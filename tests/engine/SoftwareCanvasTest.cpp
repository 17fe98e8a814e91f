// The software canvas draws what SDL's software renderer draws: the same frame, call for call,
// within 2 levels a channel (rounding). Translucent pixels may be 3 apart: SDL blends by
// dividing by 256 where 255 is meant, which takes up to 2.3 levels off, while the canvas stays
// within a level of the exact blend; a translucent picture turned and faded may be 4 apart, as
// SDL fades it on its own after turning it. Where a picture is resampled (stretched or turned) the two
// filters place their samples a little differently, so those cases use smooth pictures and are
// compared away from the picture's outline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "RenderTestWorld.h"
#include "engine/render/Graphics.h"

namespace {
struct Box {
    int x0, y0, x1, y1;
};

// Draws the case's calls over the world in its Render hook.
struct CallsModule : EngineModule {
    std::function<void()> draw;
    void Render() override { draw(); }
};

std::shared_ptr<Texture> Picture(int width, int height, const std::function<Color(int x, int y)>& pixel) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Color c = pixel(x, y);
            for (float v : {c.r, c.g, c.b, c.a}) rgba.push_back(Color::ToByte(v));
        }
    return Texture::FromRGBA(width, height, rgba.data());
}

// Sharp detail, translucent and opaque: exact cases only.
std::shared_ptr<Texture> Checker(bool translucent) {
    return Picture(40, 30, [translucent](int x, int y) {
        const bool dark = (x / 5 + y / 5) % 2 == 0;
        const float alpha = translucent ? static_cast<float>(x) / 39.0f : 1.0f;
        return dark ? Color{0.9f, 0.2f, 0.1f, alpha} : Color{0.1f, 0.6f, 0.95f, alpha};
    });
}

// Changes by about a level a pixel: any two filters agree on it.
std::shared_ptr<Texture> Gradient(bool translucent) {
    return Picture(64, 64, [translucent](int x, int y) {
        return Color{0.2f + x / 255.0f, 0.3f + y / 255.0f, 0.8f - (x + y) / 510.0f,
                     translucent ? 0.5f + y / 255.0f : 1};
    });
}

// Sharp detail inside wide clear margins, which the canvas does not keep.
std::shared_ptr<Texture> Framed() {
    return Picture(64, 48, [](int x, int y) {
        if (x < 20 || x >= 44 || y < 14 || y >= 36) return Color::clear();
        return (x + y) % 3 == 0 ? Color{0.95f, 0.85f, 0.1f, 1} : Color{0.3f, 0.1f, 0.7f, 0.6f};
    });
}

TextureDraw Whole(const Texture& t, Rect dest, Color tint = Color::white()) {
    return {.sourcePx = {0, 0, float(t.width()), float(t.height())}, .destPx = dest, .tint = tint};
}

CapturedFrame Draw(bool canvas, const std::function<void()>& calls) {
    RenderSettings settings = RenderTestWorld::SizedFrame({200, 160});
    settings.softwareCanvas = canvas;
    RenderTestWorld world(settings);
    world.camera->backgroundColor = Color::FromBytes(40, 70, 30);
    world.engine->AddModule(std::make_unique<CallsModule>())->draw = calls;
    return world.DrawFrame();
}

// The largest difference of a channel inside `compared`, and where.
std::string LargestDifference(const CapturedFrame& a, const CapturedFrame& b, Box compared, int& largest) {
    largest = 0;
    std::string where = "nowhere";
    for (int y = compared.y0; y < compared.y1; ++y)
        for (int x = compared.x0; x < compared.x1; ++x)
            for (int c = 0; c < 3; ++c) {
                const size_t at = (static_cast<size_t>(y) * a.width + x) * 3 + c;
                const int d = std::abs(int(a.rgb[at]) - int(b.rgb[at]));
                if (d > largest) largest = d, where = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
    return where;
}
}  // namespace

TEST(SoftwareCanvas, DrawsTheFramesOfSdlsSoftwareRendererWithinRounding) {
    auto opaque = Checker(false), translucent = Checker(true), smooth = Gradient(false),
         smoothTranslucent = Gradient(true), framed = Framed();
    struct Case {
        const char* name;
        std::function<void()> calls;
        Box compared;
        int tolerance = 2;
    };
    const int blended = 3, turnedAndFaded = 4;
    const Box all{0, 0, 200, 160};
    const Case cases[] = {
        {"opaque fill",
         [] {
             Graphics::FillRect({10.5f, 20.7f, 100.2f, 50.9f}, {0.8f, 0.4f, 0.2f, 1});
         },
         all},
        {"translucent fills",
         [] {
             Graphics::FillRect({0, 0, 200, 160}, {1, 1, 1, 0.3f});
             Graphics::FillRect({30.4f, 10.2f, 90.6f, 120}, {0.1f, 0.9f, 0.5f, 0.55f});
         },
         all},
        {"opaque picture copied at a fractional place",
         [&] {
             Graphics::DrawTexture(*opaque, Whole(*opaque, {12.6f, 33.3f, 40, 30}));
         },
         all},
        {"translucent picture with an alpha tint",
         [&] {
             Graphics::DrawTexture(*translucent, Whole(*translucent, {50, 40, 40, 30}, {1, 1, 1, 0.6f}));
         },
         all, blended},
        {"coloured tint",
         [&] {
             Graphics::DrawTexture(*translucent, Whole(*translucent, {20, 20, 40, 30}, {0.5f, 1, 0.25f, 0.8f}));
             Graphics::DrawTexture(*opaque, Whole(*opaque, {90, 70, 40, 30}, {0.3f, 0.7f, 1, 1}));
         },
         all, blended},
        {"mirrored both ways",
         [&] {
             TextureDraw d = Whole(*translucent, {60, 60, 40, 30});
             d.flipX = d.flipY = true;
             Graphics::DrawTexture(*translucent, d);
         },
         all, blended},
        {"part of a sheet, clipped",
         [&] {
             Graphics::PushClip({70, 0, 60, 200});
             TextureDraw d{.sourcePx = {10, 5, 20, 15}, .destPx = {60, 50, 20, 15}};
             Graphics::DrawTexture(*opaque, d);
             Graphics::DrawTexture(*translucent, Whole(*translucent, {100, 80, 40, 30}));
             Graphics::PopClip();
         },
         all, blended},
        {"picture with clear margins, whole, mirrored and in part",
         [&] {
             Graphics::DrawTexture(*framed, Whole(*framed, {3.5f, 7.2f, 64, 48}, {1, 1, 1, 0.8f}));
             TextureDraw d = Whole(*framed, {70, 10, 64, 48});
             d.flipX = true;
             Graphics::DrawTexture(*framed, d);
             Graphics::DrawTexture(*framed, {.sourcePx = {30, 0, 34, 20}, .destPx = {140, 100, 34, 20}});
             Graphics::DrawTexture(*framed, {.sourcePx = {0, 0, 16, 16}, .destPx = {0, 100, 16, 16}});
         },
         all, blended},
        {"smooth picture stretched",
         [&] {
             Graphics::DrawTexture(*smooth, Whole(*smooth, {20, 10, 150, 130}));
         },
         {24, 14, 166, 136}},
        {"smooth picture turned, large",
         [&] {
             TextureDraw d = Whole(*smooth, {50, 30, 100, 100});
             d.angleDegreesClockwise = 30;
             Graphics::DrawTexture(*smooth, d);
         },
         {75, 55, 125, 105}},
        {"smooth pictures turned, small, one faded",
         [&] {
             TextureDraw d = Whole(*smooth, {20, 40, 60, 60});
             d.angleDegreesClockwise = 30;
             Graphics::DrawTexture(*smooth, d);
             d = Whole(*smoothTranslucent, {110, 50, 60, 60}, {1, 1, 1, 0.7f});
             d.angleDegreesClockwise = -50;
             d.pivotInDestPx = {20, 25};
             Graphics::DrawTexture(*smoothTranslucent, d);
         },
         {35, 55, 65, 85}},
        {"smooth translucent picture turned about a pivot, faded",
         [&] {
             TextureDraw d = Whole(*smoothTranslucent, {110, 50, 60, 60}, {1, 1, 1, 0.7f});
             d.angleDegreesClockwise = -50;
             d.pivotInDestPx = {20, 25};
             Graphics::DrawTexture(*smoothTranslucent, d);
         },
         {128, 60, 152, 82},
         turnedAndFaded},
    };
    for (const Case& c : cases) {
        const CapturedFrame canvas = Draw(true, c.calls), sdl = Draw(false, c.calls);
        ASSERT_EQ(canvas.rgb.size(), sdl.rgb.size()) << c.name;
        int largest = 0;
        const std::string where = LargestDifference(canvas, sdl, c.compared, largest);
        EXPECT_LE(largest, c.tolerance) << c.name << ": " << largest << " levels apart at " << where;
    }
}

TEST(SoftwareCanvas, BlendsATranslucentTintedPictureWithinALevelOfTheExactBlend) {
    auto translucent = Checker(true);
    const CapturedFrame frame = Draw(true, [&] {
        Graphics::DrawTexture(*translucent, Whole(*translucent, {50, 40, 40, 30}, {1, 1, 1, 0.6f}));
    });
    // Picture pixel (31, 5): light blue at alpha 203 of 255, faded by 153 of 255, over the background.
    const float alpha = 203.0f / 255 * 153.0f / 255;
    const float expected[3] = {26 * alpha + 40 * (1 - alpha), 153 * alpha + 70 * (1 - alpha),
                               242 * alpha + 30 * (1 - alpha)};
    const size_t at = (static_cast<size_t>(45) * frame.width + 81) * 3;
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(frame.rgb[at + c], expected[c], 1.0f) << "channel " << c;
}
