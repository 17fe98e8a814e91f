#include "engine/render/Graphics.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderModuleNative.h"

namespace {
RenderModule::Native* Target() {
    RenderModule* module = RenderModule::Current();
    return module ? &module->native() : nullptr;
}

SDL_Rect ToPixels(Rect r) {
    int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    int x1 = static_cast<int>(std::ceil(r.xMax())), y1 = static_cast<int>(std::ceil(r.yMax()));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void Tint(SDL_Texture* texture, Color tint) {
    SDL_SetTextureColorMod(texture, Color::ToByte(tint.r), Color::ToByte(tint.g), Color::ToByte(tint.b));
    SDL_SetTextureAlphaMod(texture, Color::ToByte(tint.a));
}

void ApplyClip(RenderModule::Native& target) {
    if (target.clips.empty()) SDL_RenderSetClipRect(target.renderer, nullptr);
    else SDL_RenderSetClipRect(target.renderer, &target.clips.back());
}
}  // namespace

Vector2 Graphics::FrameSize() {
    RenderModule* module = RenderModule::Current();
    return module ? module->FrameSize() : Vector2{1080, 1920};
}

bool Graphics::FrameWillBeRead() {
    RenderModule* module = RenderModule::Current();
    return module && module->FrameWillBeRead();
}

void Graphics::DrawTexture(const Texture& t, Rect sourcePx, Rect destPx, float angleDegreesClockwise,
                           Vector2 pivotInDestPx, bool flipX, bool flipY, Color tint) {
    RenderModule::Native* target = Target();
    if (!target || tint.a <= 0 || destPx.width == 0 || destPx.height == 0) return;
    auto* texture = static_cast<SDL_Texture*>(t.NativeHandle());
    if (!texture) return;
    Tint(texture, tint);
    SDL_Rect source = ToPixels(sourcePx);
    SDL_FRect dest{destPx.x, destPx.y, destPx.width, destPx.height};
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    // The plain copy is the cheap path: no turn, no mirror.
    if (angleDegreesClockwise == 0 && flip == 0) {
        SDL_RenderCopyF(target->renderer, texture, &source, &dest);
        return;
    }
    SDL_FPoint centre{destPx.width / 2, destPx.height / 2};
    if (pivotInDestPx.x >= 0 || pivotInDestPx.y >= 0) centre = {pivotInDestPx.x, pivotInDestPx.y};
    SDL_RenderCopyExF(target->renderer, texture, &source, &dest, angleDegreesClockwise, &centre,
                      static_cast<SDL_RendererFlip>(flip));
}

void Graphics::DrawTriangles(const Texture* t, const std::vector<UIVertex>& vertices) {
    RenderModule::Native* target = Target();
    if (!target || vertices.size() < 3) return;
    SDL_Texture* texture = t ? static_cast<SDL_Texture*>(t->NativeHandle()) : nullptr;
    if (texture) Tint(texture, Color::white());
    std::vector<SDL_Vertex> converted(vertices.size() - vertices.size() % 3);
    for (size_t i = 0; i < converted.size(); ++i) {
        const UIVertex& v = vertices[i];
        converted[i] = {
            {v.position.x, v.position.y},
            {Color::ToByte(v.color.r), Color::ToByte(v.color.g), Color::ToByte(v.color.b), Color::ToByte(v.color.a)},
            {v.uv.x, v.uv.y}};
    }
    SDL_RenderGeometry(target->renderer, texture, converted.data(), static_cast<int>(converted.size()), nullptr, 0);
}

void Graphics::FillRect(Rect destPx, Color color) {
    RenderModule::Native* target = Target();
    if (!target || color.a <= 0) return;
    Tint(target->white, color);
    SDL_FRect dest{destPx.x, destPx.y, destPx.width, destPx.height};
    SDL_RenderCopyF(target->renderer, target->white, nullptr, &dest);
}

void Graphics::PushClip(Rect destPx) {
    RenderModule::Native* target = Target();
    if (!target) return;
    SDL_Rect clip = ToPixels(destPx);
    if (!target->clips.empty()) {
        SDL_Rect joined;
        // SDL reads an empty clip as "no clip": an empty overlap clips to a pixel off the frame.
        if (!SDL_IntersectRect(&clip, &target->clips.back(), &joined)) joined = {-16, -16, 1, 1};
        clip = joined;
    }
    if (clip.w <= 0 || clip.h <= 0) clip = {-16, -16, 1, 1};
    target->clips.push_back(clip);
    ApplyClip(*target);
}

void Graphics::PopClip() {
    RenderModule::Native* target = Target();
    if (!target || target->clips.empty()) return;
    target->clips.pop_back();
    ApplyClip(*target);
}
