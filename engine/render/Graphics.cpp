/*
 * Turns each drawing call into work for the current RenderModule's renderer, through its software
 * canvas when there is one and through SDL otherwise. The calls share two pieces of state: the
 * list being recorded into, which outlasts frames, and the module's clip stack, whose last entry
 * bounds the drawing. SDL may hold its draws in a queue while the canvas writes pixels at once, so
 * the queue is flushed before the canvas is touched to keep the calls in order. Without a module
 * nothing is drawn, but recording still works.
 */
#include "engine/render/Graphics.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render/RenderModuleNative.h"
#include "engine/render/SoftwareCanvas.h"

namespace {
// Not owned; null means nothing is being recorded.
std::vector<DrawCall>* recording = nullptr;

RenderModule::Native* Target() {
    RenderModule* module = RenderModule::Current();
    return module ? &module->native() : nullptr;
}

// Rounds outwards so that partly covered pixels are kept: x 10.4 with width 5.2 spans 10 to 16, a
// width of 6. A negative size becomes 0.
SDL_Rect ToPixels(Rect r) {
    int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    int x1 = static_cast<int>(std::ceil(r.xMax())), y1 = static_cast<int>(std::ceil(r.yMax()));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// SDL keeps these values on the texture after the draw, so every draw that uses the texture sets
// them again.
void Tint(SDL_Texture* texture, Color tint) {
    SDL_SetTextureColorMod(texture, Color::ToByte(tint.r), Color::ToByte(tint.g), Color::ToByte(tint.b));
    SDL_SetTextureAlphaMod(texture, Color::ToByte(tint.a));
}

// The colour a copy of a one-colour picture gives each pixel: the renderer's own modulation.
Color TintedTexel(Color texel, Color tint) {
    // Works on bytes and drops the fraction: 200 tinted by 128 gives 25600 / 255 = 100.
    auto times = [](float a, float b) { return Color::ToByte(a) * Color::ToByte(b) / 255; };
    return Color::FromBytes(times(texel.r, tint.r), times(texel.g, tint.g), times(texel.b, tint.b),
                            times(texel.a, tint.a));
}

// The canvas draws straight into the frame: what SDL still holds queued is drawn first.
SoftwareCanvas& Canvas(RenderModule::Native& target) {
    SDL_RenderFlush(target.renderer);
    return *target.canvas;
}

// A clip holds a size, a box its far edges: {10, 20, 30, 40} becomes {10, 20, 40, 60}.
SoftwareCanvas::Box CanvasClip(const RenderModule::Native& target) {
    if (target.clips.empty()) return target.canvas->Whole();
    const SDL_Rect& c = target.clips.back();
    return {c.x, c.y, c.x + c.w, c.y + c.h};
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

void Graphics::Record(std::vector<DrawCall>* calls) { recording = calls; }

void Graphics::DrawTexture(const Texture& t, const TextureDraw& draw) {
    RenderModule::Native* target = Target();
    const Rect& destPx = draw.destPx;
    // Only a size of exactly zero is skipped here; a negative one goes on.
    const bool shown = target && draw.tint.a > 0 && destPx.width != 0 && destPx.height != 0;
    const SoftwarePicture* picture = shown && target->canvas ? t.SoftwarePictureHandle() : nullptr;
    auto* texture = shown && !target->canvas ? static_cast<SDL_Texture*>(t.NativeHandle()) : nullptr;
    // A picture of one colour (curtains, flashes, dimmers: a white square stretched) is a fill:
    // the same pixels, without a scaled copy.
    if (std::optional<Color> texel =
            (texture || picture) && draw.angleDegreesClockwise == 0 ? t.uniformColor() : std::nullopt)
        return FillRect(destPx, TintedTexel(*texel, draw.tint));
    // Recorded after the fill shortcut, which returns through FillRect and is listed there as a
    // Fill; recording earlier would list that draw twice.
    if (recording) recording->push_back({.kind = DrawCall::Kind::Texture, .texture = &t, .draw = draw});
    if (picture) return Canvas(*target).Draw(*picture, draw, CanvasClip(*target));
    if (!texture) return;
    Tint(texture, draw.tint);
    // The source grows to whole texels while the destination keeps its fractions.
    SDL_Rect source = ToPixels(draw.sourcePx);
    SDL_FRect dest{destPx.x, destPx.y, destPx.width, destPx.height};
    int flip = (draw.flipX ? SDL_FLIP_HORIZONTAL : 0) | (draw.flipY ? SDL_FLIP_VERTICAL : 0);
    // The plain copy is the cheap path: no turn, no mirror; an opaque one needs no blending.
    if (draw.angleDegreesClockwise == 0 && flip == 0) {
        // The tint is tested as a byte, the precision SDL receives.
        bool solid = t.opaque() && Color::ToByte(draw.tint.a) == 255;
        SDL_SetTextureBlendMode(texture, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderCopyF(target->renderer, texture, &source, &dest);
        return;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_FPoint centre{destPx.width / 2, destPx.height / 2};
    // The middle of the rectangle is the default only when both pivot components are negative; one
    // at zero or above makes the pivot count as given.
    if (draw.pivotInDestPx.x >= 0 || draw.pivotInDestPx.y >= 0) centre = {draw.pivotInDestPx.x, draw.pivotInDestPx.y};
    SDL_RenderCopyExF(target->renderer, texture, &source, &dest, draw.angleDegreesClockwise, &centre,
                      static_cast<SDL_RendererFlip>(flip));
}

void Graphics::DrawTriangles(const Texture* t, const std::vector<UIVertex>& vertices) {
    if (recording) recording->push_back({.kind = DrawCall::Kind::Triangles, .texture = t, .vertices = vertices});
    RenderModule::Native* target = Target();
    if (!target || vertices.size() < 3) return;
    SDL_Texture* texture = t ? static_cast<SDL_Texture*>(t->NativeHandle()) : nullptr;
    // Clears the tint an earlier DrawTexture may have left on this texture; the vertices carry
    // their own colours.
    if (texture) Tint(texture, Color::white());
    // Drops an unfinished last triangle: 7 vertices give 6.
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
    // Recorded before the tests below, so a fully transparent fill is listed though it draws
    // nothing.
    if (recording) recording->push_back({.kind = DrawCall::Kind::Fill, .rect = destPx, .color = color});
    RenderModule::Native* target = Target();
    if (!target || color.a <= 0) return;
    if (target->canvas) return Canvas(*target).Fill(destPx, color, CanvasClip(*target));
    uint8_t alpha = Color::ToByte(color.a);
    SDL_SetRenderDrawBlendMode(target->renderer, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(target->renderer, Color::ToByte(color.r), Color::ToByte(color.g), Color::ToByte(color.b),
                           alpha);
    SDL_FRect dest{destPx.x, destPx.y, destPx.width, destPx.height};
    SDL_RenderFillRectF(target->renderer, &dest);
}

void Graphics::PushClip(Rect destPx) {
    if (recording) recording->push_back({.kind = DrawCall::Kind::PushClip, .rect = destPx});
    RenderModule::Native* target = Target();
    if (!target) return;
    SDL_Rect clip = ToPixels(destPx);
    // Each stored clip is already cut by those beneath it, so the last one is enough: 0 to 100
    // joined with 50 to 150 leaves 50 to 100.
    if (!target->clips.empty()) {
        SDL_Rect joined;
        // SDL reads an empty clip as "no clip": an empty overlap clips to a pixel off the frame.
        if (!SDL_IntersectRect(&clip, &target->clips.back(), &joined)) joined = {-16, -16, 1, 1};
        clip = joined;
    }
    // Catches an empty first clip, which had nothing to be joined with. It is still pushed, so its
    // PopClip has an entry to remove.
    if (clip.w <= 0 || clip.h <= 0) clip = {-16, -16, 1, 1};
    target->clips.push_back(clip);
    ApplyClip(*target);
}

void Graphics::PopClip() {
    if (recording) recording->push_back({.kind = DrawCall::Kind::PopClip});
    RenderModule::Native* target = Target();
    // A pop without a push is recorded but otherwise ignored.
    if (!target || target->clips.empty()) return;
    target->clips.pop_back();
    ApplyClip(*target);
}
