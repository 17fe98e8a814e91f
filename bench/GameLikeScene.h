/*
 * Sets up one animated picture twice, so a benchmark can time the engine against plain SDL on the
 * same work. EngineScene turns scene objects and runs an engine frame, with OverlayModule drawing
 * icons, labels and curtain; BareScene issues the matching calls itself. Icon and label places,
 * knife angles and label pixels come from shared helpers, while target and knife positions are
 * written out in each version and must be changed together. Each scene counts its own frames, so
 * equal numbers of Frame calls give equal angles.
 */
#pragma once
// The picture of a playing stage the render benchmarks draw: one 400 px turned target, 16 small
// turned knives, 15 icons, 6 text labels and a full-screen translucent curtain (sizes at the
// 1080 x 1920 reference), built once through the engine and once with bare SDL calls.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/platform/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteRenderer.h"

namespace bench {
// kIcons must match the length of IconNames, because both versions load one picture per name but
// draw by index up to kIcons.
constexpr int kKnives = 16, kIcons = 15, kLabels = 6;
constexpr float kTargetPx = 400, kKnifeScale = 0.5f, kIconPx = 110;

inline const std::vector<std::string>& IconNames() {
    static const std::vector<std::string> names{"icon_back",     "icon_close",    "icon_gift",  "icon_home",
                                                "icon_lock",     "icon_music_on", "icon_play",  "icon_rate",
                                                "icon_restart",  "icon_settings", "icon_share", "icon_shop",
                                                "icon_sound_on", "icon_video",    "coin"};
    return names;
}

constexpr int kLabelWidth = 320, kLabelHeight = 72;

// Text-like label pictures (RGBA): rows of glyph-sized blobs with soft edges.
inline std::vector<uint8_t> LabelPixels(int index) {
    std::vector<uint8_t> rgba(kLabelWidth * kLabelHeight * 4);
    for (int y = 0; y < kLabelHeight; ++y)
        for (int x = 0; x < kLabelWidth; ++x) {
            uint8_t* p = &rgba[(y * kLabelWidth + x) * 4];
            // Ink fills 20 of every 28 columns in rows 13 to 59, less a 6-column stripe in every
            // 30. The index shifts that stripe: it first falls on columns 0 to 5 in label 0, and
            // on 24 to 29 in label 1.
            bool ink = ((x / 6 + index) % 5 != 0) && y > 12 && y < 60 && (x % 28) < 20;
            p[0] = p[1] = p[2] = 255;
            p[3] = ink ? 255 : 0;
        }
    return rgba;
}

inline std::shared_ptr<Texture> LabelTexture(int index) {
    return Texture::FromRGBA(kLabelWidth, kLabelHeight, LabelPixels(index).data());
}

// Top-left corners in reference pixels, five to a row: icon 7 is at (530, 1630), and the last
// column ends at 970 + 110 = 1080, the reference width.
inline Vector2 IconPosition(int i) { return {90.0f + (i % 5) * 220.0f, 1500.0f + (i / 5) * 130.0f}; }
inline Vector2 LabelPosition(int i) { return {380.0f, 120.0f + i * 90.0f}; }
// Steps of 22.5 degrees spread 16 knives over a full turn, and each frame adds one degree: knife 4
// at frame 10 stands at 100.
inline float KnifeAngle(int i, int frame) { return i * 22.5f + frame; }

// Draws the screen-space part (what the UI would draw) through Graphics.
class OverlayModule : public EngineModule {
public:
    OverlayModule() {
        for (const auto& name : IconNames()) icons.push_back(Texture::Load(Assets::Path("art/" + name + ".png")));
        for (int i = 0; i < kLabels; ++i) labels.push_back(LabelTexture(i));
    }
    void Render() override {
        if (!Graphics::FrameWillBeRead()) return;
        Vector2 frame = Graphics::FrameSize();
        // Height alone sets the scale: a frame 960 px high gives 0.5, so a 110 px icon is drawn at
        // 55 px.
        float s = frame.y / 1920.0f;
        for (int i = 0; i < kIcons; ++i) {
            Vector2 p = IconPosition(i) * s;
            Graphics::DrawTexture(*icons[i], {.sourcePx = {0, 0, float(icons[i]->width()), float(icons[i]->height())},
                                              .destPx = {p.x, p.y, kIconPx * s, kIconPx * s}});
        }
        for (int i = 0; i < kLabels; ++i) {
            Vector2 p = LabelPosition(i) * s;
            Graphics::DrawTexture(*labels[i], {.sourcePx = {0, 0, 320, 72},
                                               .destPx = {p.x, p.y, 320 * s, 72 * s},
                                               .tint = Color::FromBytes(255, 230, 120)});
        }
        // Drawn last, so the half-transparent black darkens the icons and labels too.
        Graphics::FillRect({0, 0, frame.x, frame.y}, {0, 0, 0, 0.5f});
    }
    std::vector<std::shared_ptr<Texture>> icons, labels;
};

// The engine's version: sprite renderers in a scene plus the overlay module.
class EngineScene {
public:
    // The scene is registered and loaded before the first RunFrame, which runs Build; Frame relies
    // on the target and knives created there. The callback holds this, so the object must keep its
    // address while the engine can call it.
    explicit EngineScene(int width, int height) {
        engine = std::make_unique<Engine>();
        RenderSettings settings;
        settings.size = {float(width), float(height)};
        render = engine->AddModule(std::make_unique<RenderModule>(settings));
        engine->AddModule(std::make_unique<OverlayModule>());
        engine->RegisterScene("bench", [this](Scene&) { Build(); });
        engine->LoadScene("bench");
        engine->RunFrame();  // builds the scene
    }
    void Frame() {
        ++frame;
        target->transform()->SetEulerAngles({0, 0, -float(frame)});
        for (int i = 0; i < kKnives; ++i) knives[i]->transform()->SetEulerAngles({0, 0, KnifeAngle(i, frame)});
        render->RequestDraw();
        engine->RunFrame();
    }
    std::unique_ptr<Engine> engine;
    RenderModule* render = nullptr;

private:
    void Build() {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        auto targetSprite = Sprite::Load("art/target.png");
        target = GameObject::Create("target");
        target->transform()->SetPosition({0, 3, 0});
        // Scaling by the sprite's width keeps the target's size independent of the picture's
        // resolution: a sprite 500 wide gets 0.8.
        float scale = kTargetPx / targetSprite->rect.width;
        target->transform()->SetLocalScale({scale, scale, 1});
        target->AddComponent<SpriteRenderer>()->sprite = targetSprite;
        auto knifeSprite = Sprite::Load("art/knife_00.png");
        for (int i = 0; i < kKnives; ++i) {
            GameObject* knife = GameObject::Create("knife");
            // Two rows of eight: knife 0 is at (-3.5, -3) and knife 15 at (3.5, -5).
            knife->transform()->SetPosition({-3.5f + (i % 8) * 1.0f, -3.0f - (i / 8) * 2.0f, 0});
            knife->transform()->SetLocalScale({kKnifeScale, kKnifeScale, 1});
            auto* r = knife->AddComponent<SpriteRenderer>();
            r->sprite = knifeSprite;
            r->sortingOrder = 1;
            knives.push_back(knife);
        }
    }
    GameObject* target = nullptr;
    std::vector<GameObject*> knives;
    int frame = 0;
};

// The same picture with bare SDL and SDL_image calls into a software renderer on a surface.
class BareScene {
public:
    BareScene(int width, int height) : w(width), h(height) {
        frameSurface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
        renderer = SDL_CreateSoftwareRenderer(frameSurface);
        targetTex = LoadPng("art/target.png");
        knifeTex = LoadPng("art/knife_00.png");
        for (const auto& name : IconNames()) icons.push_back(LoadPng("art/" + name + ".png"));
        for (int i = 0; i < kLabels; ++i) {
            // The surface only borrows these pixels, so rgba must live until Upload has converted
            // them.
            std::vector<uint8_t> rgba = LabelPixels(i);
            labels.push_back(Upload(SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), kLabelWidth, kLabelHeight, 32,
                                                                       kLabelWidth * 4, SDL_PIXELFORMAT_RGBA32)));
        }
        // Plain white, 8 bytes a row, so that colour and alpha modulation can turn it into the
        // curtain.
        const uint32_t white[4] = {~0u, ~0u, ~0u, ~0u};
        whiteTex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 2, 2);
        SDL_UpdateTexture(whiteTex, nullptr, white, 8);
        SDL_SetTextureBlendMode(whiteTex, SDL_BLENDMODE_BLEND);
    }
    // Destroying the renderer also frees its textures, and it goes first because it draws into the
    // surface.
    ~BareScene() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(frameSurface);
    }
    void Frame() {
        ++frame;
        // unit is one world unit in pixels, 16 to the frame height: at 1920 it is 120, so the
        // target's centre at world y 3 lies 360 px above the middle, at y 600.
        float s = h / 1920.0f, unit = h / 16.0f;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        float t = kTargetPx * s;
        SDL_FRect targetRect{w / 2.0f - t / 2, h / 2.0f - 3 * unit - t / 2, t, t};
        // A null centre turns the picture about the middle of its rectangle. SDL's positive angles
        // run clockwise, hence signs opposite to the engine scene's, here and for the knives.
        SDL_RenderCopyExF(renderer, targetTex, nullptr, &targetRect, frame, nullptr, SDL_FLIP_NONE);
        float kw = 64 * kKnifeScale * s, kh = 220 * kKnifeScale * s;
        for (int i = 0; i < kKnives; ++i) {
            float x = w / 2.0f + (-3.5f + (i % 8)) * unit, y = h / 2.0f + (3.0f + (i / 8) * 2.0f) * unit;
            SDL_FRect r{x - kw / 2, y - kh / 2, kw, kh};
            SDL_RenderCopyExF(renderer, knifeTex, nullptr, &r, -KnifeAngle(i, frame), nullptr, SDL_FLIP_NONE);
        }
        for (int i = 0; i < kIcons; ++i) {
            Vector2 p = IconPosition(i) * s;
            SDL_FRect r{p.x, p.y, kIconPx * s, kIconPx * s};
            SDL_RenderCopyF(renderer, icons[i], nullptr, &r);
        }
        for (int i = 0; i < kLabels; ++i) {
            Vector2 p = LabelPosition(i) * s;
            SDL_FRect r{p.x, p.y, 320 * s, 72 * s};
            SDL_SetTextureColorMod(labels[i], 255, 230, 120);
            SDL_RenderCopyF(renderer, labels[i], nullptr, &r);
        }
        SDL_SetTextureColorMod(whiteTex, 0, 0, 0);
        SDL_SetTextureAlphaMod(whiteTex, 128);
        SDL_FRect all{0, 0, float(w), float(h)};
        SDL_RenderCopyF(renderer, whiteTex, nullptr, &all);
        // SDL may queue draw calls; flushing makes the blits happen within Frame, so timing it
        // includes them.
        SDL_RenderFlush(renderer);
    }

private:
    SDL_Texture* LoadPng(const std::string& asset) { return Upload(IMG_Load(Assets::Path(asset).c_str())); }
    // Takes the surface. ARGB8888 like the engine's textures: the fastest blit onto the XRGB frame.
    SDL_Texture* Upload(SDL_Surface* picture) {
        // A picture that failed to load passes through as null, which SDL_FreeSurface accepts, and
        // ends as a null texture.
        SDL_Surface* argb = picture ? SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        SDL_FreeSurface(picture);
        SDL_Texture* tex = argb ? SDL_CreateTextureFromSurface(renderer, argb) : nullptr;
        SDL_FreeSurface(argb);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        return tex;
    }
    int w, h, frame = 0;
    SDL_Surface* frameSurface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture *targetTex = nullptr, *knifeTex = nullptr, *whiteTex = nullptr;
    std::vector<SDL_Texture*> icons, labels;
};
}  // namespace bench
