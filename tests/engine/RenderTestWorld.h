/*
 * Sets up the world the render tests share and reads pixels back from it. The constructor builds
 * the engine, adds the render module, loads an empty scene, runs one frame and then makes the
 * tagged camera; tests add sprites and call DrawFrame, which returns the frame that PixelAt looks
 * into, at points FramePixelOf can work out. The engine is handed the module, so the raw pointers
 * kept here are good only while the engine lives.
 */
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteRenderer.h"

// A headless engine with a software frame and a main camera at the origin, for render tests.
struct RenderTestWorld {
    explicit RenderTestWorld(Vector2 frameSize = {540, 960}) : RenderTestWorld(SizedFrame(frameSize)) {}
    explicit RenderTestWorld(const RenderSettings& settings) {
        engine = std::make_unique<Engine>();
        render = engine->AddModule(std::make_unique<RenderModule>(settings));
        engine->RegisterScene("test", [](Scene&) {});
        engine->LoadScene("test");
        // The frame that follows loading runs before any object is made, so the camera and the
        // test's sprites come after the scene change.
        engine->RunFrame();
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->tag = "MainCamera";
        camera = cameraObject->AddComponent<Camera>();
    }

    static RenderSettings SizedFrame(Vector2 frameSize) {
        RenderSettings settings;
        settings.size = frameSize;
        return settings;
    }

    static std::shared_ptr<Sprite> SolidSprite(Color color, int width = 60, int height = 60) {
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = Color::ToByte(color.r);
            rgba[i + 1] = Color::ToByte(color.g);
            rgba[i + 2] = Color::ToByte(color.b);
            rgba[i + 3] = Color::ToByte(color.a);
        }
        return Sprite::FromTexture(Texture::FromRGBA(width, height, rgba.data()));
    }

    SpriteRenderer* AddSprite(std::shared_ptr<Sprite> sprite, Vector3 position, int order = 0) {
        GameObject* go = GameObject::Create("sprite");
        go->transform()->SetPosition(position);
        auto* renderer = go->AddComponent<SpriteRenderer>();
        renderer->sprite = std::move(sprite);
        renderer->sortingOrder = order;
        return renderer;
    }

    CapturedFrame DrawFrame() {
        // The request must come before RunFrame: without renderAll, a headless frame nobody asked
        // for is not drawn.
        render->RequestCapture();
        engine->RunFrame();
        return render->TakeCapturedFrame();
    }

    std::unique_ptr<Engine> engine;
    RenderModule* render = nullptr;
    Camera* camera = nullptr;
};

// The pixel of a captured frame at frame pixel (x, y) from the top-left.
inline Color PixelAt(const CapturedFrame& frame, int x, int y) {
    const uint8_t* p = &frame.rgb[(static_cast<size_t>(y) * frame.width + x) * 3];
    return Color::FromBytes(p[0], p[1], p[2]);
}

// The frame pixel of a world point, as the camera sees it.
inline Vector2 FramePixelOf(const Camera& camera, Vector3 world, Vector2 frameSize) {
    // Screen y counts up from the bottom and captured rows count down from the top: in the default
    // view world y 3 is screen y 480 + 180 = 660, so row 960 - 660 = 300. Pass the size of the
    // camera's own frame.
    Vector3 screen = camera.WorldToScreenPoint(world);
    return {screen.x, frameSize.y - screen.y};
}
