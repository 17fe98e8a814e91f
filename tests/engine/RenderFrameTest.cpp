/*
 * Runs the engine for whole frames and checks what comes out: pixel colours of a captured frame,
 * the PNG written from it, and the errors for files that cannot be read or written. The sprite
 * tests build a RenderTestWorld, add pictures, call DrawFrame and compare single pixels, some
 * found by sending a world point through FramePixelOf. At the default size one world unit is 60
 * pixels and the centre is pixel (270, 480). Headless frames are drawn only on request or with
 * renderAll set; DrawFrame makes that request.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "RenderTestWorld.h"
#include "engine/platform/AssetError.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/Graphics.h"
#include "engine/render/PngWriter.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {
::testing::AssertionResult ColourNear(Color expected, Color actual) {
    // Strictly under 0.02 lets a channel differ by 5 of 255 steps (0.0196) but not by 6; alpha is
    // not compared.
    auto near = [](float a, float b) { return std::abs(a - b) < 0.02f; };
    if (near(expected.r, actual.r) && near(expected.g, actual.g) && near(expected.b, actual.b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected rgb(" << expected.r << ", " << expected.g << ", " << expected.b
                                         << ") but the pixel is rgb(" << actual.r << ", " << actual.g << ", "
                                         << actual.b << ")";
}

fs::path TempFolder() {
    fs::path folder = ScratchFolder("render");
    fs::create_directories(folder);
    return folder;
}

// Each byte goes through uint8_t first because char may be signed: 960 is stored as 0, 0, 3, 192,
// and a sign-extended 192 would set all the higher bits. The result is 3 * 256 + 192. Four bytes
// from at must exist.
uint32_t BigEndian(const std::string& bytes, size_t at) {
    return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
           (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint8_t(bytes[at + 3]);
}
}  // namespace

TEST(RenderFrame, RedSpriteAtAWorldPointShowsInTheCapturedFrameAndThePng) {
    RenderTestWorld world;
    world.camera->backgroundColor = Color::FromBytes(0, 0, 255);
    world.AddSprite(RenderTestWorld::SolidSprite(Color::red()), {2, 3, 0});  // 0.5 x 0.5 units
    CapturedFrame frame = world.DrawFrame();
    ASSERT_EQ(frame.width, 540);
    ASSERT_EQ(frame.height, 960);

    Vector2 centre = FramePixelOf(*world.camera, {2, 3, 0}, {540, 960});
    EXPECT_NEAR(centre.x, 270 + 2 * 60, 0.01);  // 60 px per unit at 960 px for 16 units
    EXPECT_NEAR(centre.y, 480 - 3 * 60, 0.01);
    EXPECT_TRUE(ColourNear(Color::red(), PixelAt(frame, int(centre.x), int(centre.y))));
    // The square is 30 pixels wide, so it ends 15 from its centre: 13 is still red, 17 is
    // background.
    EXPECT_TRUE(ColourNear(Color::red(), PixelAt(frame, int(centre.x) + 13, int(centre.y) - 13)));
    EXPECT_TRUE(ColourNear(Color::blue(), PixelAt(frame, int(centre.x) + 17, int(centre.y))));
    EXPECT_TRUE(ColourNear(Color::blue(), PixelAt(frame, 10, 10)));

    fs::path png = TempFolder() / "frame.png";
    PngWriter::Write(png.string(), frame);
    std::ifstream in(png, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // A PNG starts with an 8-byte signature and a 25-byte IHDR chunk, 33 bytes together; stopping
    // here on a shorter file keeps the fixed offsets below in range.
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    // Width follows the signature (8), the chunk length (4) and the chunk type (4), hence offset
    // 16.
    EXPECT_EQ(BigEndian(bytes, 16), 540u);
    EXPECT_EQ(BigEndian(bytes, 20), 960u);
    EXPECT_EQ(bytes[24], 8) << "bit depth";
    EXPECT_EQ(bytes[25], 2) << "colour type RGB";
    auto reloaded = Texture::Load(png.string());
    EXPECT_TRUE(ColourNear(Color::red(), reloaded->GetPixel(int(centre.x), int(centre.y))));
    EXPECT_TRUE(ColourNear(Color::blue(), reloaded->GetPixel(10, 10)));
    fs::remove_all(png.parent_path());
}

TEST(RenderFrame, HeadlessFramesAreDrawnOnlyWhenSomethingReadsThem) {
    RenderTestWorld world;
    world.engine->RunFrame();
    EXPECT_FALSE(world.render->DrewThisFrame());
    EXPECT_FALSE(Graphics::FrameWillBeRead());
    EXPECT_TRUE(FrameCapture::CaptureRGB().empty());

    FrameCapture::RequestFrame();
    EXPECT_TRUE(Graphics::FrameWillBeRead());
    world.engine->RunFrame();
    EXPECT_TRUE(world.render->DrewThisFrame());
    world.engine->RunFrame();
    EXPECT_FALSE(world.render->DrewThisFrame()) << "a request holds for one frame";
}

TEST(RenderFrame, RenderAllDrawsEveryHeadlessFrame) {
    // Built without RenderTestWorld: there is no scene, camera or capture request, so renderAll
    // alone must cause the drawing.
    Engine engine;
    RenderSettings settings;
    settings.renderAll = true;
    auto* render = engine.AddModule(std::make_unique<RenderModule>(settings));
    for (int i = 0; i < 3; ++i) {
        engine.RunFrame();
        EXPECT_TRUE(render->DrewThisFrame());
    }
}

// A headless frame is the whole size asked for, whatever its shape: no bands.
TEST(RenderFrame, HeadlessFramesAreTheSizeAskedForInEveryShape) {
    for (Vector2 size : {Vector2{1920, 1080}, Vector2{540, 960}, Vector2{1080, 2400}, Vector2{1200, 1600}}) {
        SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
        Engine engine;
        RenderSettings settings;
        settings.size = size;
        settings.renderAll = true;
        auto* render = engine.AddModule(std::make_unique<RenderModule>(settings));
        EXPECT_EQ(render->FrameSize(), size);
        engine.RunFrame();
        const CapturedFrame frame = render->ReadFrame();
        EXPECT_EQ(frame.width, static_cast<int>(size.x));
        EXPECT_EQ(frame.height, static_cast<int>(size.y));
    }
}

TEST(RenderFrame, SpritesDrawBySortingOrderThenCreationOrder) {
    struct Case {
        // Both sprites cover the same spot, so the one drawn last is the colour seen. Orders 5 and
        // 1 leave red on top although green is newer; equal orders let the newer green win.
        int redOrder, greenOrder;
        Color expected;
    };
    // Red is created first.
    for (Case c : {Case{0, 0, Color::green()}, Case{5, 1, Color::red()}, Case{-1, 0, Color::green()},
                   Case{2, 2, Color::green()}, Case{3, -3, Color::red()}}) {
        RenderTestWorld world;
        world.AddSprite(RenderTestWorld::SolidSprite(Color::red()), {0, 0, 0}, c.redOrder);
        world.AddSprite(RenderTestWorld::SolidSprite(Color::green()), {0, 0, 0}, c.greenOrder);
        CapturedFrame frame = world.DrawFrame();
        EXPECT_TRUE(ColourNear(c.expected, PixelAt(frame, 270, 480)))
            << "red " << c.redOrder << ", green " << c.greenOrder;
    }
}

TEST(RenderFrame, TurnsAndMirrorsFollowTheWorldTransform) {
    // A 2 x 1 unit picture: left half red, right half green, pivot at its left end.
    std::vector<uint8_t> rgba(240 * 120 * 4);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 240; ++x) {
            uint8_t* p = &rgba[(y * 240 + x) * 4];
            p[0] = x < 120 ? 255 : 0;
            p[1] = x < 120 ? 0 : 255;
            // Blue is not written because the vector starts out as zeros; alpha must be, or the
            // picture would be fully transparent.
            p[3] = 255;
        }
    auto sprite = Sprite::FromTexture(Texture::FromRGBA(240, 120, rgba.data()), {0, 0.5f});
    struct Case {
        const char* name;
        Vector3 euler;
        Vector3 scale;
        Vector3 redPoint, greenPoint;  // world points expected to show each colour
    };
    // A quarter turn carries (0.5, 0) to (0, 0.5), counter-clockwise. Doubling puts red over x 0
    // to 2 and green over 2 to 4, so the point 1.5, green in the unturned row, must now be red.
    const Case cases[] = {
        {"unturned", {0, 0, 0}, {1, 1, 1}, {0.5f, 0, 0}, {1.5f, 0, 0}},
        {"quarter turn", {0, 0, 90}, {1, 1, 1}, {0, 0.5f, 0}, {0, 1.5f, 0}},
        {"half turn about y mirrors", {0, 180, 0}, {1, 1, 1}, {-0.5f, 0, 0}, {-1.5f, 0, 0}},
        {"half turn about x keeps sides", {180, 0, 0}, {1, 1, 1}, {0.5f, 0, 0}, {1.5f, 0, 0}},
        {"negative x scale mirrors", {0, 0, 0}, {-1, 1, 1}, {-0.5f, 0, 0}, {-1.5f, 0, 0}},
        {"doubled", {0, 0, 0}, {2, 2, 1}, {1.5f, 0, 0}, {3.5f, 0, 0}},
    };
    for (const Case& c : cases) {
        RenderTestWorld world;
        SpriteRenderer* r = world.AddSprite(sprite, {0, 0, 0});
        r->transform()->SetEulerAngles(c.euler);
        r->transform()->SetLocalScale(c.scale);
        CapturedFrame frame = world.DrawFrame();
        Vector2 red = FramePixelOf(*world.camera, c.redPoint, {540, 960});
        Vector2 green = FramePixelOf(*world.camera, c.greenPoint, {540, 960});
        EXPECT_TRUE(ColourNear(Color::red(), PixelAt(frame, int(red.x), int(red.y)))) << c.name;
        EXPECT_TRUE(ColourNear(Color::green(), PixelAt(frame, int(green.x), int(green.y)))) << c.name;
    }
}

TEST(RenderFrame, DisabledRenderersVanishAndTintAlphaBlends) {
    RenderTestWorld world;
    SpriteRenderer* r = world.AddSprite(RenderTestWorld::SolidSprite(Color::red()), {0, 0, 0});
    r->SetEnabled(false);
    EXPECT_TRUE(ColourNear(Color::black(), PixelAt(world.DrawFrame(), 270, 480)));
    r->SetEnabled(true);
    r->color = {1, 1, 1, 0.5f};
    EXPECT_TRUE(ColourNear({0.5f, 0, 0, 1}, PixelAt(world.DrawFrame(), 270, 480)));
}

TEST(RenderFrame, MissingOrDamagedAssetsThrowAnErrorNamingTheFile) {
    fs::path folder = TempFolder();
    fs::path damaged = folder / "damaged.png";
    // The temporary stream closes at the end of the statement, so the text is written out before
    // Load reads it.
    std::ofstream(damaged) << "not a picture";
    for (const fs::path& path : {folder / "missing.png", damaged}) {
        try {
            Texture::Load(path.string());
            // Reached only when Load returns; an exception of another type passes the handler and
            // fails the test too.
            ADD_FAILURE() << "no error for " << path;
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
            EXPECT_EQ(e.file(), path.string());
        }
    }
    fs::remove_all(folder);
}

TEST(RenderFrame, PngWriterNamesAFileItCannotWrite) {
    // 2 x 2 pixels at 3 bytes make the 12 bytes, so the frame itself is well formed and the path
    // is what fails.
    CapturedFrame frame{2, 2, std::vector<uint8_t>(12, 0)};
    try {
        PngWriter::Write("/nonexistent-folder/x.png", frame);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent-folder/x.png"), std::string::npos) << e.what();
    }
}

TEST(RenderFrame, APngDamagedPastItsHeaderDrawsNothingAndLogsItsName) {
    fs::path folder = TempFolder();
    fs::path whole = folder / "whole.png", cut = folder / "cut.png";
    PngWriter::Write(whole.string(), CapturedFrame{8, 8, std::vector<uint8_t>(8 * 8 * 3, 200)});
    std::ifstream in(whole, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // 40 bytes keep the signature and IHDR (33) and only 7 bytes of the next chunk's 8-byte length
    // and type. Load can still read the size, but no pixel data is left to decode.
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, 40);
    std::vector<std::string> errors;
    // The sink keeps a reference to errors, so it is replaced below while the vector is still
    // alive.
    Log::SetSink([&](Log::Level level, const std::string& line) {
        if (level == Log::Level::Error) errors.push_back(line);
    });
    {
        // The inner scope destroys world and texture before the sink is removed, so an error
        // logged on their way out would be counted too.
        RenderTestWorld world;
        auto texture = Texture::Load(cut.string());  // the header is fine
        EXPECT_EQ(texture->width(), 8);
        world.AddSprite(Sprite::FromTexture(texture), {0, 0, 0});
        EXPECT_TRUE(ColourNear(Color::black(), PixelAt(world.DrawFrame(), 270, 480)));
        EXPECT_TRUE(texture->decodeFailed());
        // Second draw of the same texture: the failure has to be remembered, since a second report
        // would break the count of one below.
        EXPECT_TRUE(ColourNear(Color::black(), PixelAt(world.DrawFrame(), 270, 480)));
        EXPECT_EQ(texture->NativeHandle(), nullptr) << "no texture that was never filled";
        EXPECT_EQ(texture->GetPixel(1, 1).a, 0) << "nor pixels";
    }
    Log::SetSink({});
    ASSERT_EQ(errors.size(), 1u) << "reported once";
    EXPECT_NE(errors[0].find(cut.string()), std::string::npos) << errors[0];
    fs::remove_all(folder);
}
