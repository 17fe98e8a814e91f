// Renderer textures follow what is drawn: a picture not drawn for a while lets go of its texture
// and draws the same when shown again; a lost graphics device (SDL's render-targets or device
// reset) brings back a renderer on which the next frame shows the same pictures.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "RenderTestWorld.h"
#include "engine/render/RenderModuleNative.h"
#include "engine/render/Window.h"

namespace {

// An opaque red picture that counts how often its pixels were made (as a file counts decodes).
struct CountedPicture {
    int made = 0;
    std::shared_ptr<Sprite> sprite = Sprite::FromTexture(Texture::FromMaker(60, 60, [this] {
        ++made;
        std::vector<uint8_t> rgba(60 * 60 * 4, 255);
        for (size_t i = 0; i < rgba.size(); i += 4) rgba[i + 1] = rgba[i + 2] = 0;
        return rgba;
    }));
};

// An engine drawing every frame (headless, or in a window) with a red picture at the centre.
struct DrawnWorld {
    explicit DrawnWorld(bool headless = true) : world(Settings(headless)), engine(world.engine), render(world.render) {
        world.camera->backgroundColor = Color::blue();
        renderer = world.AddSprite(picture.sprite, {0, 0, 0});
    }
    static RenderSettings Settings(bool headless) {
        RenderSettings settings;
        settings.headless = headless;
        settings.renderAll = true;
        settings.textureIdleFrames = kIdleFrames;
        return settings;
    }
    Color CentrePixel() {
        CapturedFrame frame = world.DrawFrame();
        return PixelAt(frame, frame.width / 2, frame.height / 2);
    }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) engine->RunFrame();
    }

    static constexpr int kIdleFrames = 120;
    CountedPicture picture;
    RenderTestWorld world;
    std::unique_ptr<Engine>& engine;
    RenderModule*& render;
    SpriteRenderer* renderer = nullptr;
};

TEST(RenderTextureRestore, APictureNotDrawnForAWhileLetsGoOfItsTextureAndDrawsTheSameWhenShownAgain) {
    DrawnWorld world;
    EXPECT_EQ(world.CentrePixel(), Color::red());
    world.RunFrames(3 * DrawnWorld::kIdleFrames);
    EXPECT_EQ(world.picture.made, 1) << "a picture drawn every frame keeps its texture";

    world.renderer->SetEnabled(false);
    world.RunFrames(DrawnWorld::kIdleFrames / 2);
    world.renderer->SetEnabled(true);
    EXPECT_EQ(world.CentrePixel(), Color::red());
    EXPECT_EQ(world.picture.made, 1) << "hidden for less than the idle time: still held";

    world.renderer->SetEnabled(false);
    world.RunFrames(3 * DrawnWorld::kIdleFrames);
    world.renderer->SetEnabled(true);
    EXPECT_EQ(world.CentrePixel(), Color::red());
    EXPECT_EQ(world.picture.made, 2) << "let go while idle, filled again when shown";
}

// Made ahead of its first draw (so that draw decodes nothing), kept while prepared though not
// drawn, and made again after a release.
TEST(RenderTextureRestore, APreparedPictureIsMadeOnceAheadOfItsDrawsUntilReleased) {
    DrawnWorld world;
    const Texture& texture = *world.picture.sprite->texture;
    EXPECT_TRUE(texture.Prepare());
    EXPECT_EQ(world.picture.made, 1);
    EXPECT_FALSE(texture.Prepare()) << "already held";
    EXPECT_EQ(world.CentrePixel(), Color::red());
    EXPECT_EQ(world.picture.made, 1) << "the draw used what was prepared";

    world.renderer->SetEnabled(false);
    for (int i = 0; i < 3 * DrawnWorld::kIdleFrames; ++i) {
        EXPECT_FALSE(texture.Prepare());
        world.RunFrames(1);
    }
    world.renderer->SetEnabled(true);
    EXPECT_EQ(world.CentrePixel(), Color::red());
    EXPECT_EQ(world.picture.made, 1) << "a picture kept prepared is not let go as idle";

    texture.Release();
    EXPECT_EQ(world.CentrePixel(), Color::red());
    EXPECT_EQ(world.picture.made, 2) << "made again when drawn after a release";
}

TEST(RenderTextureRestore, NothingIsPreparedWithoutARenderer) {
    CountedPicture picture;
    EXPECT_FALSE(picture.sprite->texture->Prepare());
    EXPECT_EQ(picture.made, 0);
}

TEST(RenderTextureRestore, ARestoredRendererDrawsEveryPictureAgain) {
    DrawnWorld world;
    EXPECT_EQ(world.CentrePixel(), Color::red());
    const uint64_t before = world.render->native().generation;
    world.render->RestoreLostRenderer();
    EXPECT_NE(world.render->native().generation, before);
    EXPECT_EQ(world.CentrePixel(), Color::red());
    EXPECT_EQ(world.picture.made, 2) << "the new renderer's texture is filled again";
}

// A window on SDL's dummy video driver: the reset events arrive as SDL sends them.
TEST(RenderTextureRestore, AWindowsRenderResetEventsRestoreTheRendererBeforeTheNextFrame) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    for (Uint32 lost : {SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET}) {
        DrawnWorld world(false);
        EXPECT_EQ(world.CentrePixel(), Color::red());
        const uint64_t before = world.render->native().generation;
        SDL_Event event{};
        event.type = lost;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        world.render->window()->PollEvents();
        EXPECT_EQ(world.CentrePixel(), Color::red()) << "event " << lost;
        EXPECT_NE(world.render->native().generation, before) << "event " << lost;
        EXPECT_EQ(world.picture.made, 2) << "event " << lost;
    }
    unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
