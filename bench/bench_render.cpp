// One drawn frame of the real game in the software renderer, at 540x960 and 1080x1920: the
// frames of a seeded autoplay run at the home screen and in play, drawn again and again through
// the engine (world sprites, particles, the UI), against bare SDL drawing the same calls (the
// textures the frame uses, loaded from the same files or pixels) with the cheapest correct
// calls. Leaves out decoding and uploading (both sides hold their textures already), the game's
// logic and the PNG capture. Prints the ratios at the end.
// Run: taskset -c 3 build/release/bench/bench_render
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MeanTimeReporter.h"
#include "content/HeadlessGame.h"
#include "content/SceneContext.h"
#include "content/SceneDataLoader.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UIModule.h"

namespace {
// Loaded once on the first call and shared by the games of all the size and frame combinations.
const SceneData& Data() {
    static const SceneData data = SceneDataLoader::LoadFile(SceneContext::DefaultSceneDataFile().string());
    return data;
}

// The game after `frames` frames of a seeded autoplay run, frozen there.
class GameFrame {
public:
    GameFrame(int width, int height, int frames)
        : game(Folder(), Data(), true, 7, HeadlessGame::Screen{{float(width), float(height)}, {}}) {
        game.RunFrames(frames);
        render = game.engine().GetModule<RenderModule>();
        ui = game.engine().GetModule<UIModule>();
    }
    // The draw has to be requested first, as headless frames are otherwise not drawn. The world
    // goes before the UI so that the UI lies on top, and presenting ends the frame.
    void Draw() {
        render->RequestDraw();
        render->Render();
        ui->Render();
        render->Present();
    }
    // Collects the calls of one Draw in a local vector. Recording must be switched off before
    // returning, or later draws would write to a vector that is gone. The calls hold pointers to
    // the game's textures, so the game must still be alive when they are used.
    std::vector<DrawCall> Record() {
        std::vector<DrawCall> calls;
        Graphics::Record(&calls);
        Draw();
        Graphics::Record(nullptr);
        return calls;
    }
    // A scene without a main camera counts as having a black background.
    Color background() const { return Camera::main() ? Camera::main()->backgroundColor : Color::black(); }

private:
    // Starts from an empty folder, so no earlier save changes what the seeded run shows; the
    // process id separates parallel runs.
    static std::filesystem::path Folder() {
        auto folder = std::filesystem::temp_directory_path() / ("bench-render-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        return folder;
    }
    HeadlessGame game;
    RenderModule* render = nullptr;
    UIModule* ui = nullptr;
};

// The same calls with bare SDL into a software renderer on a surface of its own.
class BareReplay {
public:
    // The order matters: the renderer must exist before Upload makes textures for it, and the
    // textures must be known before Covers can ask whether the first one is opaque. Each texture
    // is uploaded once, however many calls use it.
    BareReplay(int width, int height, std::vector<DrawCall> recorded, Color background)
        : calls(std::move(recorded)), w(width), h(height), clear(background) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        for (const DrawCall& c : calls)
            if (c.texture && !textures.count(c.texture)) textures[c.texture] = Upload(*c.texture);
        hiddenClear = !calls.empty() && Covers(calls.front());
    }
    // The renderer goes before the surface it draws on. Destroying it also frees its textures, so
    // the map needs no clean-up of its own.
    ~BareReplay() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // SDL keeps the clip from one frame to the next, so it is reset before anything is drawn. The
    // clear is left out when the first call paints over the whole frame anyway.
    void Frame() {
        SDL_RenderSetClipRect(renderer, nullptr);
        if (!hiddenClear) {
            SDL_SetRenderDrawColor(renderer, Byte(clear.r), Byte(clear.g), Byte(clear.b), 255);
            SDL_RenderClear(renderer);
        }
        clips.clear();
        for (const DrawCall& c : calls) Replay(c);
        // SDL may only queue the draws; flushing makes the pixels get written inside the timed
        // frame.
        SDL_RenderFlush(renderer);
    }

private:
    // Opaque means that each pixel has alpha 255, which lets Copy leave out blending.
    struct Picture {
        SDL_Texture* texture = nullptr;
        bool opaque = false;
    };
    static Uint8 Byte(float v) { return Color::ToByte(v); }

    // ARGB8888, the fastest blit onto the XRGB frame; pictures from their files, others from their pixels.
    Picture Upload(const Texture& t) {
        SDL_Surface* picture = nullptr;
        if (!t.path().empty()) {
            SDL_Surface* loaded = IMG_Load(t.path().c_str());
            picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        } else {
            picture = SDL_CreateRGBSurfaceWithFormat(0, t.width(), t.height(), 32, SDL_PIXELFORMAT_ARGB8888);
            for (int y = 0; y < t.height(); ++y)
                for (int x = 0; x < t.width(); ++x) {
                    Color c = t.GetPixel(x, y);
                    // The pitch is in bytes, so a quarter of it is the row length in pixels, which
                    // can exceed the width. Alpha sits in the top byte: a = 255, r = 255, g = 128,
                    // b = 0 packs to 0xFFFF8000.
                    static_cast<Uint32*>(picture->pixels)[y * picture->pitch / 4 + x] =
                        Uint32(Byte(c.a)) << 24 | Uint32(Byte(c.r)) << 16 | Uint32(Byte(c.g)) << 8 | Byte(c.b);
                }
        }
        Picture p;
        p.opaque = true;
        // Stops at the first pixel whose alpha is below 255: the break leaves the row, and the
        // outer condition ends the scan.
        for (int y = 0; y < picture->h && p.opaque; ++y)
            for (int x = 0; x < picture->w; ++x)
                if ((static_cast<Uint32*>(picture->pixels)[y * picture->pitch / 4 + x] >> 24) != 0xFF) {
                    p.opaque = false;
                    break;
                }
        // The texture gets its own copy of the pixels, so the surface can be freed right after.
        p.texture = SDL_CreateTextureFromSurface(renderer, picture);
        SDL_FreeSurface(picture);
        return p;
    }
    // True only if no background can show through: an opaque picture at full tint alpha, neither
    // turned nor flipped, reaching all four edges. Positions and sizes are cut to whole pixels
    // first, so at x = 0 a width of 540.4 covers a 540 frame and 539.9 does not.
    bool Covers(const DrawCall& c) const {
        if (c.kind != DrawCall::Kind::Texture || !textures.at(c.texture).opaque || Byte(c.draw.tint.a) != 255)
            return false;
        const Rect& d = c.draw.destPx;
        return c.draw.angleDegreesClockwise == 0 && !c.draw.flipX && !c.draw.flipY && int(d.x) <= 0 && int(d.y) <= 0 &&
               int(d.x) + int(d.width) >= w && int(d.y) + int(d.height) >= h;
    }
    // Rounds outwards, so partly touched pixels are included: x = 10.4 with width 5.2 ends at 15.6
    // and becomes 10 to 16, a width of 6. A negative size becomes 0.
    static SDL_Rect Pixels(Rect r) {
        int x0 = int(std::floor(r.x)), y0 = int(std::floor(r.y));
        return {x0, y0, std::max(0, int(std::ceil(r.xMax())) - x0), std::max(0, int(std::ceil(r.yMax())) - y0)};
    }
    void Replay(const DrawCall& c) {
        switch (c.kind) {
            case DrawCall::Kind::Texture: return Copy(c);
            case DrawCall::Kind::Fill: {
                // A fill with full alpha replaces the pixels, which saves reading and mixing the
                // old ones.
                SDL_SetRenderDrawBlendMode(renderer, Byte(c.color.a) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b), Byte(c.color.a));
                SDL_FRect r{c.rect.x, c.rect.y, c.rect.width, c.rect.height};
                SDL_RenderFillRectF(renderer, &r);
                return;
            }
            case DrawCall::Kind::Triangles: return Triangles(c);
            case DrawCall::Kind::PushClip: {
                SDL_Rect clip = Pixels(c.rect);
                // A nested clip can only narrow the one around it. If the two do not overlap, a
                // one-pixel rectangle outside the frame hides everything drawn inside, and the
                // stack still gains the entry that the matching PopClip removes.
                if (!clips.empty() && !SDL_IntersectRect(&clip, &clips.back(), &clip)) clip = {-16, -16, 1, 1};
                clips.push_back(clip);
                SDL_RenderSetClipRect(renderer, &clips.back());
                return;
            }
            case DrawCall::Kind::PopClip:
                // Needs a matching PushClip before it, since popping an empty vector is undefined.
                // The enclosing clip applies again, or none after the outermost.
                clips.pop_back();
                SDL_RenderSetClipRect(renderer, clips.empty() ? nullptr : &clips.back());
                return;
        }
    }
    void Copy(const DrawCall& c) {
        // Relies on the constructor having uploaded the texture; at() throws for one it does not
        // know.
        const Picture& p = textures.at(c.texture);
        const TextureDraw& d = c.draw;
        if (!p.texture || Byte(d.tint.a) == 0) return;
        // Tint, alpha and blend mode stay with the SDL texture, and several calls can share one
        // texture, so they are set again for each draw.
        SDL_SetTextureColorMod(p.texture, Byte(d.tint.r), Byte(d.tint.g), Byte(d.tint.b));
        SDL_SetTextureAlphaMod(p.texture, Byte(d.tint.a));
        SDL_Rect source = Pixels(d.sourcePx);
        SDL_FRect dest{d.destPx.x, d.destPx.y, d.destPx.width, d.destPx.height};
        int flip = (d.flipX ? SDL_FLIP_HORIZONTAL : 0) | (d.flipY ? SDL_FLIP_VERTICAL : 0);
        if (d.angleDegreesClockwise == 0 && flip == 0) {
            // Both must hold: an opaque picture drawn with a tint alpha of 128 still has to be
            // blended.
            bool solid = p.opaque && Byte(d.tint.a) == 255;
            SDL_SetTextureBlendMode(p.texture, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_RenderCopyF(renderer, p.texture, &source, &dest);
            return;
        }
        SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
        SDL_FPoint centre{dest.w / 2, dest.h / 2};
        // Only a pivot negative in both coordinates means the middle: with (-1, -1), a 100x40
        // picture turns about (50, 20). Otherwise the pivot is used as given, measured from the
        // picture's top left corner.
        if (d.pivotInDestPx.x >= 0 || d.pivotInDestPx.y >= 0) centre = {d.pivotInDestPx.x, d.pivotInDestPx.y};
        SDL_RenderCopyExF(renderer, p.texture, &source, &dest, d.angleDegreesClockwise, &centre,
                          static_cast<SDL_RendererFlip>(flip));
    }
    // Without a texture the triangles show their vertex colours alone. With one, the tint that an
    // earlier Copy may have left on it is set back to neutral, as the colour here comes from the
    // vertices.
    void Triangles(const DrawCall& c) {
        SDL_Texture* texture = c.texture ? textures.at(c.texture).texture : nullptr;
        if (texture) {
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        }
        // SDL_RenderGeometry without indices needs a multiple of three, so an incomplete last
        // triangle is dropped: 8 vertices become 6.
        vertices.resize(c.vertices.size() - c.vertices.size() % 3);
        for (size_t i = 0; i < vertices.size(); ++i) {
            const UIVertex& v = c.vertices[i];
            vertices[i] = {{v.position.x, v.position.y},
                           {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)},
                           {v.uv.x, v.uv.y}};
        }
        SDL_RenderGeometry(renderer, texture, vertices.data(), int(vertices.size()), nullptr, 0);
    }

    std::vector<DrawCall> calls;
    int w, h;
    Color clear;
    bool hiddenClear = false;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Keyed by the game's own texture pointers, which are the ones the recorded calls carry.
    std::map<const Texture*, Picture> textures;
    std::vector<SDL_Rect> clips;
    // Kept between calls so that its memory is reused instead of allocated for each batch of
    // triangles.
    std::vector<SDL_Vertex> vertices;
};

// range(0) x range(1) pixels, range(2) frames into the run (30: the home screen; 900: in play).
void EngineFrame(benchmark::State& state) {
    GameFrame game(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    game.Draw();  // uploads the textures
    for (auto _ : state) game.Draw();
}

void BareSdlFrame(benchmark::State& state) {
    int w = int(state.range(0)), h = int(state.range(1));
    GameFrame game(w, h, int(state.range(2)));
    game.Draw();
    // Declared after the game, so it is destroyed before the textures its calls point to.
    BareReplay bare(w, h, game.Record(), game.background());
    state.counters["calls"] = double(game.Record().size());
    // One untimed frame first, as on the engine side, so that first-use costs stay out of the
    // loop.
    bare.Frame();
    for (auto _ : state) bare.Frame();
}

// Gives both benchmarks the same four argument sets, two sizes at each of two frames, in the order
// width, height, frame that they read back through range().
void Sizes(benchmark::internal::Benchmark* b) {
    for (int frame : {30, 900})
        for (auto [w, h] : {std::pair{540, 960}, {1080, 1920}}) b->Args({w, h, frame});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(EngineFrame)->Apply(Sizes);
BENCHMARK(BareSdlFrame)->Apply(Sizes);
}  // namespace

int main(int argc, char** argv) {
    Log::SetVerbose(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Compares wall time, the clock that Sizes also asks for.
    bench::MeanTimeReporter reporter(bench::MeanTimeReporter::Clock::Real);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Each string repeats one argument set from Sizes, so a new size or frame needs an entry here
    // as well.
    for (const char* args : {"540/960/30", "1080/1920/30", "540/960/900", "1080/1920/900"})
        reporter.PrintRatio(args, std::string("EngineFrame/") + args, std::string("BareSdlFrame/") + args, 1.2);
    benchmark::Shutdown();
}
