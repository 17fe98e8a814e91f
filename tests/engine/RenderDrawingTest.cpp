// The cheap drawing paths give the pixels the blended ones would: plain fills blend by their
// alpha, opaque pictures at full alpha copy straight, and a full-frame opaque picture hides
// what sorts before it without changing the frame.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "RenderTestWorld.h"
#include "engine/render/Graphics.h"

namespace {
struct Rgb {
    int r, g, b;
};

// Pixels are packed three bytes each, row after row from the top, so the offset is (y * width + x)
// * 3. The point must lie inside the frame, as the index is not checked.
Rgb RgbAt(const CapturedFrame& frame, int x, int y) {
    const uint8_t* p = &frame.rgb[(static_cast<size_t>(y) * frame.width + x) * 3];
    return {p[0], p[1], p[2]};
}

::testing::AssertionResult Near(Rgb expected, Rgb actual) {
    // One step of slack per channel, since a half such as 127.5 may round either way.
    auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
    if (near(expected.r, actual.r) && near(expected.g, actual.g) && near(expected.b, actual.b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected rgb(" << expected.r << ", " << expected.g << ", " << expected.b
                                         << ") but the pixel is rgb(" << actual.r << ", " << actual.g << ", "
                                         << actual.b << ")";
}

// Draws a plain rectangle over the world in its Render hook.
struct FillModule : EngineModule {
    Rect rect;
    Color color;
    void Render() override { Graphics::FillRect(rect, color); }
};

// Stretches a picture over a rectangle in its Render hook, recording the calls Graphics received.
struct StretchModule : EngineModule {
    // Must be set before the first frame after the module is added, because Render dereferences
    // it.
    std::shared_ptr<Texture> picture;
    Rect rect;
    Color tint;
    std::vector<DrawCall> calls;
    void Render() override {
        // Recording is on only around this one draw, so calls holds what this module drew and not
        // the sprites or the background.
        Graphics::Record(&calls);
        Graphics::DrawTexture(
            *picture,
            {.sourcePx = {0, 0, float(picture->width()), float(picture->height())}, .destPx = rect, .tint = tint});
        Graphics::Record(nullptr);
    }
};

// Counts the frames in which the render module asked it to draw.
struct CountingDrawable : WorldDrawable {
    int order = 0;
    int draws = 0;
    int SortingOrder() const override { return order; }
    // The same for every instance, so two of them need different order values to sort predictably.
    uint64_t CreationOrder() const override { return 0; }
    void DrawWorld(const WorldView&) override { ++draws; }
};

// A 0.5-unit square sprite scaled to cover the 9 x 16 unit frame exactly.
SpriteRenderer* AddFullFrameSprite(RenderTestWorld& world, Color color, int order) {
    SpriteRenderer* cover = world.AddSprite(RenderTestWorld::SolidSprite(color), {0, 0, 0}, order);
    cover->transform()->SetLocalScale({18, 32, 1});
    return cover;
}
}  // namespace

TEST(RenderDrawing, PlainFillsBlendByTheirAlphaOrCoverAtFullAlpha) {
    struct Case {
        Color fill;
        Rgb expected;  // over a blue background
    };
    // Each channel is fill * alpha + background * (1 - alpha): red at 0.25 over blue gives 255 *
    // 0.25 = 64 red and 255 * 0.75 = 191 blue.
    const Case cases[] = {
        {{1, 1, 1, 0.5f}, {128, 128, 255}},
        {{1, 0, 0, 0.25f}, {64, 0, 191}},
        {{0, 1, 0, 1}, {0, 255, 0}},
    };
    for (const Case& c : cases) {
        // A fresh world per case is destroyed at the end of the loop body, before the next one is
        // built; two render modules may not exist together.
        RenderTestWorld world;
        world.camera->backgroundColor = Color::blue();
        auto* fill = world.engine->AddModule(std::make_unique<FillModule>());
        // Spans x from -100 up to 300 and y from 100 up to 300, with the far edges excluded: pixel
        // 299 is filled and 300 is background.
        fill->rect = {-100, 100, 400, 200};  // also off the frame's left edge
        fill->color = c.fill;
        CapturedFrame frame = world.DrawFrame();
        EXPECT_TRUE(Near(c.expected, RgbAt(frame, 0, 100)));
        EXPECT_TRUE(Near(c.expected, RgbAt(frame, 299, 299)));
        EXPECT_TRUE(Near({0, 0, 255}, RgbAt(frame, 300, 200))) << "right of the fill";
        EXPECT_TRUE(Near({0, 0, 255}, RgbAt(frame, 10, 99))) << "above the fill";
    }
}

TEST(RenderDrawing, APictureOfOneColourStretchedIsDrawnAsAFillOfTheSamePixels) {
    struct Case {
        Color picture;
        Color tint;
        Rgb expected;  // over a blue background, as the stretched copy blends
    };
    // The first two rows expect exactly what the plain fill test expects. In the third a red of
    // 0.5 is stored as byte 128 and, being opaque, replaces the blue.
    const Case cases[] = {
        {Color::white(), {1, 1, 1, 0.5f}, {128, 128, 255}},
        {Color::white(), {1, 0, 0, 0.25f}, {64, 0, 191}},
        {{0.5f, 1, 1, 1}, {1, 1, 1, 1}, {128, 255, 255}},
    };
    for (const Case& c : cases) {
        RenderTestWorld world;
        world.camera->backgroundColor = Color::blue();
        auto* stretch = world.engine->AddModule(std::make_unique<StretchModule>());
        stretch->picture = RenderTestWorld::SolidSprite(c.picture, 8, 8)->texture;
        stretch->rect = {0, 100, 300, 200};
        stretch->tint = c.tint;
        CapturedFrame frame = world.DrawFrame();
        EXPECT_TRUE(Near(c.expected, RgbAt(frame, 0, 100)));
        EXPECT_TRUE(Near(c.expected, RgbAt(frame, 299, 299)));
        EXPECT_TRUE(Near({0, 0, 255}, RgbAt(frame, 300, 200))) << "right of the picture";
        ASSERT_EQ(stretch->calls.size(), 1u);
        EXPECT_EQ(stretch->calls[0].kind, DrawCall::Kind::Fill) << "drawn as a fill, not a scaled copy";
    }
    // Two colours: a copy.
    RenderTestWorld world;
    auto* stretch = world.engine->AddModule(std::make_unique<StretchModule>());
    std::vector<uint8_t> twoColours(8 * 8 * 4, 255);
    // Clearing one red byte turns the first pixel from white to cyan, which is enough to rule out
    // the single-colour fill.
    twoColours[0] = 0;
    stretch->picture = Texture::FromRGBA(8, 8, twoColours.data());
    stretch->rect = {0, 100, 300, 200};
    stretch->tint = Color::white();
    world.DrawFrame();
    ASSERT_EQ(stretch->calls.size(), 1u);
    EXPECT_EQ(stretch->calls[0].kind, DrawCall::Kind::Texture);
}

TEST(RenderDrawing, OpaquePicturesCopyStraightAndBlendWhenTintedTranslucent) {
    RenderTestWorld world;
    world.camera->backgroundColor = Color::blue();
    SpriteRenderer* square = world.AddSprite(RenderTestWorld::SolidSprite(Color::FromBytes(200, 100, 50)), {0, 0, 0});
    EXPECT_FALSE(square->sprite->texture->opaque()) << "unknown until the renderer holds it";
    EXPECT_TRUE(Near({200, 100, 50}, RgbAt(world.DrawFrame(), 270, 480)));
    EXPECT_TRUE(square->sprite->texture->opaque());
    // The draw above uploads the texture and settles its opacity; this one starts with it known
    // and must show the same pixel.
    EXPECT_TRUE(Near({200, 100, 50}, RgbAt(world.DrawFrame(), 270, 480)));
    square->color = {1, 1, 1, 0.5f};
    EXPECT_TRUE(Near({100, 50, 153}, RgbAt(world.DrawFrame(), 270, 480)));
    square->color = Color::white();
    square->transform()->SetEulerAngles({0, 0, 45});
    CapturedFrame turned = world.DrawFrame();
    EXPECT_TRUE(Near({200, 100, 50}, RgbAt(turned, 270, 480)));
    // The square is 30 pixels wide, so a point 14 left and 14 up was inside it before the turn.
    // Turned by 45 degrees it reaches 15 * 1.414 = 21.2 along each axis, and 14 + 14 = 28 falls
    // outside.
    EXPECT_TRUE(Near({0, 0, 255}, RgbAt(turned, 270 - 14, 480 - 14))) << "the turned square's corner stays clear";
}

namespace {
// Opaque, and of two colours (left and right halves), so it is drawn as a picture: one colour
// would be drawn as a fill, which blends by its tint whatever the picture's opacity.
std::shared_ptr<Sprite> TwoColourSprite(Rgb left, Rgb right) {
    constexpr int kSide = 60;
    std::vector<uint8_t> rgba;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const Rgb c = x < kSide / 2 ? left : right;
            rgba.insert(rgba.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), 255});
        }
    return Sprite::FromTexture(Texture::FromRGBA(kSide, kSide, rgba.data()));
}
}  // namespace

TEST(RenderDrawing, AFadedOpaquePictureStillBlends) {
    RenderTestWorld world;
    world.camera->backgroundColor = Color::blue();
    SpriteRenderer* picture = world.AddSprite(TwoColourSprite({200, 100, 50}, {50, 200, 100}), {0, 0, 0});
    // Drawn at full alpha first so that the texture is uploaded and known to be opaque; the fade
    // is then tested on a picture whose opacity is already settled.
    const CapturedFrame full = world.DrawFrame();
    ASSERT_TRUE(picture->sprite->texture->opaque());
    ASSERT_FALSE(picture->sprite->texture->uniformColor()) << "drawn as a picture, not as a fill";
    // The picture is 30 pixels wide on screen, so 8 pixels either side of the centre falls near
    // the middle of each 15-pixel half, away from the seam.
    constexpr int kLeft = 270 - 8, kRight = 270 + 8;
    EXPECT_TRUE(Near({200, 100, 50}, RgbAt(full, kLeft, 480)));
    EXPECT_TRUE(Near({50, 200, 100}, RgbAt(full, kRight, 480)));

    picture->color = {1, 1, 1, 0.5f};
    const CapturedFrame faded = world.DrawFrame();
    EXPECT_TRUE(Near({100, 50, 153}, RgbAt(faded, kLeft, 480))) << "half the picture, half the blue behind it";
    EXPECT_TRUE(Near({25, 100, 178}, RgbAt(faded, kRight, 480)));
}

TEST(RenderDrawing, AFullFrameOpaquePictureHidesWhatSortsBeforeIt) {
    RenderTestWorld world;
    world.camera->backgroundColor = Color::blue();
    CountingDrawable behind, inFront;
    behind.order = -10;
    inFront.order = 10;
    world.render->Register(&behind);
    world.render->Register(&inFront);
    SpriteRenderer* cover = AddFullFrameSprite(world, Color::green(), 0);

    world.DrawFrame();  // the cover's pixels are not known to be opaque before they are uploaded
    CapturedFrame frame = world.DrawFrame();
    // The counter behind drew in the first frame only, while the one in front sorts after the
    // cover and drew in both.
    EXPECT_EQ(behind.draws, 1) << "hidden once the cover is known opaque";
    EXPECT_EQ(inFront.draws, 2);
    for (auto [x, y] : {std::pair{0, 0}, {539, 959}, {270, 480}}) EXPECT_TRUE(Near({0, 255, 0}, RgbAt(frame, x, y)));

    cover->color = {1, 1, 1, 0.5f};
    EXPECT_TRUE(Near({0, 128, 127}, RgbAt(world.DrawFrame(), 270, 480))) << "a translucent cover hides nothing";
    EXPECT_EQ(behind.draws, 2);
    cover->color = Color::white();
    // 0.5 * 17.9 = 8.95 units, or 537 pixels, which leaves 1.5 pixels uncovered on each side;
    // column 0 therefore shows the blue.
    cover->transform()->SetLocalScale({17.9f, 32, 1});
    CapturedFrame narrower = world.DrawFrame();
    EXPECT_EQ(behind.draws, 3) << "a cover short of the frame's edge hides nothing";
    EXPECT_TRUE(Near({0, 0, 255}, RgbAt(narrower, 0, 480)));
    // Both counters are locals declared after world, so they are destroyed before it; they leave
    // the render module while they still exist.
    world.render->Unregister(&behind);
    world.render->Unregister(&inFront);
}

TEST(RenderDrawing, OnlyOneRenderModuleAtATime) {
    RenderTestWorld world;
    // The failed construction must leave the first module as the current one.
    EXPECT_THROW(RenderModule second{RenderSettings{}}, std::logic_error);
    EXPECT_EQ(RenderModule::Current(), world.render);
}
