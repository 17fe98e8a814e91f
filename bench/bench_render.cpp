// Every drawn frame of a whole recorded run (bench/data/whole-run.txt: the home screen, the daily
// gift, seven stages with apples, breaks, a boss and the transitions, a failure, the game-over
// screen and Restart) in the software renderer, at 540x960 and 1080x1920. Each frame of the run
// is drawn through the engine (world sprites, particles, the UI) and timed, then the same calls
// are drawn with bare SDL on a renderer of its own with the cheapest correct calls (a picture of
// one colour drawn unturned is a fill, an opaque picture is copied without blending) and timed.
// Prints p50 / p90 / p99 / worst per drawn frame for both, their ratios, and the worst frames.
// Then the moments that rebuild or break things (each stage start, target break and boss
// defeat): the whole frame's work there, logic and drawing, worst of the moment's frame and the
// two after it (what the player waits for; the goal is under 11 ms at 1080x1920).
//
// The engine's times include what its frame pays when a picture is first drawn (decoding and
// uploading it); bare SDL holds every texture already (uploaded before its timing). Both leave
// out the game's logic and physics (the frame is run undrawn first, then drawn), presenting to
// a window (the frame is an in-memory surface) and PNG captures.
// Last, the built-in player's twelve stages of seed 7 at 1080x1920, which beat two bosses.
// Run: taskset -c 3 build/release/bench/bench_render [run script]
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "content/GameRun.h"
#include "content/SceneContext.h"
#include "content/SceneDataLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UIModule.h"
#include "game/flow/GameManagerKnife.h"

#ifndef KNIFE_BENCH_DATA_DIR
#define KNIFE_BENCH_DATA_DIR "bench/data"
#endif

namespace {
using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

Uint8 Byte(float v) { return Color::ToByte(v); }

SDL_Rect Pixels(Rect r) {
    int x0 = int(std::floor(r.x)), y0 = int(std::floor(r.y));
    return {x0, y0, std::max(0, int(std::ceil(r.xMax())) - x0), std::max(0, int(std::ceil(r.yMax())) - y0)};
}

// Recorded calls drawn with bare SDL into a software renderer on a surface of its own.
class BareReplay {
public:
    BareReplay(int width, int height) : w(width), h(height) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
        renderer = SDL_CreateSoftwareRenderer(surface);
    }
    ~BareReplay() {
        for (auto& [key, picture] : textures) SDL_DestroyTexture(picture.texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // Uploads the textures the calls use that it does not hold yet (untimed).
    void Prepare(const std::vector<DrawCall>& calls) {
        for (const DrawCall& c : calls)
            if (c.texture && !textures.count(KeyOf(*c.texture))) textures[KeyOf(*c.texture)] = Upload(*c.texture);
    }
    void Frame(const std::vector<DrawCall>& calls, Color background) {
        SDL_RenderSetClipRect(renderer, nullptr);
        if (calls.empty() || !Covers(calls.front())) {
            SDL_SetRenderDrawColor(renderer, Byte(background.r), Byte(background.g), Byte(background.b), 255);
            SDL_RenderClear(renderer);
        }
        clips.clear();
        for (const DrawCall& c : calls) Replay(c);
        SDL_RenderFlush(renderer);
    }

private:
    struct Picture {
        SDL_Texture* texture = nullptr;
        bool opaque = false;
        bool uniform = false;  // every pixel the same colour
        SDL_Color colour{};
    };
    // A texture freed during the run may leave its address to a new one: the size and file tell them apart.
    using Key = std::tuple<const Texture*, int, int, std::string>;
    static Key KeyOf(const Texture& t) { return {&t, t.width(), t.height(), t.path()}; }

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
                    static_cast<Uint32*>(picture->pixels)[y * picture->pitch / 4 + x] =
                        Uint32(Byte(c.a)) << 24 | Uint32(Byte(c.r)) << 16 | Uint32(Byte(c.g)) << 8 | Byte(c.b);
                }
        }
        Picture p;
        const auto* argb = static_cast<const Uint32*>(picture->pixels);
        const Uint32 first = argb[0];
        p.opaque = p.uniform = true;
        for (int y = 0; y < picture->h; ++y)
            for (int x = 0; x < picture->w; ++x) {
                const Uint32 pixel = argb[y * picture->pitch / 4 + x];
                p.opaque = p.opaque && (pixel >> 24) == 0xFF;
                p.uniform = p.uniform && pixel == first;
            }
        p.colour = {Uint8(first >> 16), Uint8(first >> 8), Uint8(first), Uint8(first >> 24)};
        p.texture = SDL_CreateTextureFromSurface(renderer, picture);
        SDL_FreeSurface(picture);
        return p;
    }
    bool Covers(const DrawCall& c) const {
        if (c.kind != DrawCall::Kind::Texture || !textures.at(KeyOf(*c.texture)).opaque || Byte(c.draw.tint.a) != 255)
            return false;
        const Rect& d = c.draw.destPx;
        return c.draw.angleDegreesClockwise == 0 && !c.draw.flipX && !c.draw.flipY && int(d.x) <= 0 && int(d.y) <= 0 &&
               int(d.x) + int(d.width) >= w && int(d.y) + int(d.height) >= h;
    }
    void Fill(Rect rect, SDL_Color c) {
        SDL_SetRenderDrawBlendMode(renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_FRect r{rect.x, rect.y, rect.width, rect.height};
        SDL_RenderFillRectF(renderer, &r);
    }
    void Replay(const DrawCall& c) {
        switch (c.kind) {
            case DrawCall::Kind::Texture: return Copy(c);
            case DrawCall::Kind::Fill:
                return Fill(c.rect, {Byte(c.color.r), Byte(c.color.g), Byte(c.color.b), Byte(c.color.a)});
            case DrawCall::Kind::Triangles: return Triangles(c);
            case DrawCall::Kind::PushClip: {
                SDL_Rect clip = Pixels(c.rect);
                if (!clips.empty() && !SDL_IntersectRect(&clip, &clips.back(), &clip)) clip = {-16, -16, 1, 1};
                clips.push_back(clip);
                SDL_RenderSetClipRect(renderer, &clips.back());
                return;
            }
            case DrawCall::Kind::PopClip:
                clips.pop_back();
                SDL_RenderSetClipRect(renderer, clips.empty() ? nullptr : &clips.back());
                return;
        }
    }
    void Copy(const DrawCall& c) {
        const Picture& p = textures.at(KeyOf(*c.texture));
        const TextureDraw& d = c.draw;
        if (!p.texture || Byte(d.tint.a) == 0) return;
        if (p.uniform && d.angleDegreesClockwise == 0) {
            auto tinted = [](Uint8 v, float by) { return Uint8(v * Byte(by) / 255); };
            return Fill(d.destPx, {tinted(p.colour.r, d.tint.r), tinted(p.colour.g, d.tint.g),
                                   tinted(p.colour.b, d.tint.b), tinted(p.colour.a, d.tint.a)});
        }
        SDL_SetTextureColorMod(p.texture, Byte(d.tint.r), Byte(d.tint.g), Byte(d.tint.b));
        SDL_SetTextureAlphaMod(p.texture, Byte(d.tint.a));
        SDL_Rect source = Pixels(d.sourcePx);
        SDL_FRect dest{d.destPx.x, d.destPx.y, d.destPx.width, d.destPx.height};
        int flip = (d.flipX ? SDL_FLIP_HORIZONTAL : 0) | (d.flipY ? SDL_FLIP_VERTICAL : 0);
        if (d.angleDegreesClockwise == 0 && flip == 0) {
            bool solid = p.opaque && Byte(d.tint.a) == 255;
            SDL_SetTextureBlendMode(p.texture, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_RenderCopyF(renderer, p.texture, &source, &dest);
            return;
        }
        SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
        SDL_FPoint centre{dest.w / 2, dest.h / 2};
        if (d.pivotInDestPx.x >= 0 || d.pivotInDestPx.y >= 0) centre = {d.pivotInDestPx.x, d.pivotInDestPx.y};
        SDL_RenderCopyExF(renderer, p.texture, &source, &dest, d.angleDegreesClockwise, &centre,
                          static_cast<SDL_RendererFlip>(flip));
    }
    void Triangles(const DrawCall& c) {
        SDL_Texture* texture = c.texture ? textures.at(KeyOf(*c.texture)).texture : nullptr;
        if (texture) {
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        }
        vertices.resize(c.vertices.size() - c.vertices.size() % 3);
        for (size_t i = 0; i < vertices.size(); ++i) {
            const UIVertex& v = c.vertices[i];
            vertices[i] = {{v.position.x, v.position.y},
                           {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)},
                           {v.uv.x, v.uv.y}};
        }
        SDL_RenderGeometry(renderer, texture, vertices.data(), int(vertices.size()), nullptr, 0);
    }

    int w, h;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::map<Key, Picture> textures;
    std::vector<SDL_Rect> clips;
    // Kept between calls so that its memory is reused instead of allocated for each batch of
    // triangles.
    std::vector<SDL_Vertex> vertices;
};

struct Moment {
    const char* name;
    size_t frame;  // index of the frame it happened in
};

struct FrameTimes {
    std::vector<double> engine;
    std::vector<double> bare;
    std::vector<double> logic;  // the frame run undrawn
    std::vector<Moment> moments;
};

// The moment a game state change marks, or null for one that rebuilds or breaks nothing.
const char* MomentOf(GameState state) {
    if (state == GameState::Prepare) return "stage start";
    if (state != GameState::FinishState) return nullptr;
    const GameManagerKnife* game = GameManagerKnife::Instance();
    return game && game->IsBossState() ? "boss defeat" : "break";
}

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(fraction * static_cast<double>(values.size() - 1))];
}

// Each frame of the run: run it undrawn, draw it through the engine while recording the calls,
// then draw the calls with bare SDL.
// A run to replay: a recorded script, or the built-in player for a number of frames.
struct RunToReplay {
    InputScript script;
    bool autoplay = false;
    uint64_t frames = 3000;
};

FrameTimes ReplayRun(const RunToReplay& replayed, int width, int height) {
    const InputScript& script = replayed.script;
    const auto folder = std::filesystem::temp_directory_path() / ("bench-render-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    GameRunSettings settings;
    settings.dataFolder = folder;
    settings.seed = script.settings.seed.value_or(7);
    settings.size = Vector2{float(width), float(height)};
    settings.script = script;
    settings.withAutoPlayer = replayed.autoplay;
    FrameTimes times;
    {
        GameRun run(settings, SceneDataLoader::LoadFile(SceneContext::DefaultSceneDataFile().string()));
        auto* render = run.engine().GetModule<RenderModule>();
        auto* ui = run.engine().GetModule<UIModule>();
        BareReplay bare(width, height);
        std::vector<DrawCall> calls;
        const auto watch = GameManagerKnife::GameStateChanged.Subscribe([&times](GameState state) {
            if (const char* name = MomentOf(state)) times.moments.push_back({name, times.logic.size()});
        });
        for (uint64_t frame = 0; frame < replayed.frames; ++frame) {
            const auto logicBegin = Clock::now();
            run.RunFrame();
            times.logic.push_back(Milliseconds(Clock::now() - logicBegin));
            calls.clear();
            Graphics::Record(&calls);
            const auto begin = Clock::now();
            render->RequestDraw();
            render->Render();
            ui->Render();
            render->Present();
            times.engine.push_back(Milliseconds(Clock::now() - begin));
            Graphics::Record(nullptr);
            bare.Prepare(calls);
            const Color background = Camera::main() ? Camera::main()->backgroundColor : Color::black();
            const auto bareBegin = Clock::now();
            bare.Frame(calls, background);
            times.bare.push_back(Milliseconds(Clock::now() - bareBegin));
        }
        GameManagerKnife::GameStateChanged.Unsubscribe(watch);
    }
    std::filesystem::remove_all(folder);
    return times;
}

// Per kind of moment: how many, and the worst whole frame (logic + drawing) among each one's
// frame and the two after it, with the frame it was.
void ReportMoments(const FrameTimes& times) {
    std::map<std::string, std::vector<std::pair<double, size_t>>> byName;
    for (const Moment& m : times.moments) {
        std::pair<double, size_t> worst{0.0, m.frame};
        for (size_t f = m.frame; f < std::min(m.frame + 3, times.logic.size()); ++f)
            worst = std::max(worst, {times.logic[f] + times.engine[f], f});
        byName[m.name].push_back(worst);
    }
    for (const auto& [name, frames] : byName) {
        std::printf("  %-11s x%-2zu whole frame (logic + drawing), worst of each moment's 3 frames:", name.c_str(),
                    frames.size());
        for (const auto& [ms, frame] : frames) std::printf(" %zu: %.1f", frame + 1, ms);
        std::printf(" ms\n");
    }
}

void Report(const FrameTimes& times, int width, int height) {
    auto line = [](const char* who, const std::vector<double>& t) {
        std::printf("  %-9s p50 %6.2f  p90 %6.2f  p99 %6.2f  worst %7.2f ms\n", who, Percentile(t, 0.5),
                    Percentile(t, 0.9), Percentile(t, 0.99), Percentile(t, 1.0));
    };
    const size_t over = std::count_if(times.engine.begin(), times.engine.end(), [](double t) { return t > 11.0; });
    std::printf("%dx%d, %zu drawn frames (%zu over 11 ms):\n", width, height, times.engine.size(), over);
    line("engine", times.engine);
    line("bare SDL", times.bare);
    std::printf("  engine / bare: p50 %.2f, p99 %.2f (goals: p99 <= 11 ms at 1080x1920, ratio <= 1.2)\n",
                Percentile(times.engine, 0.5) / Percentile(times.bare, 0.5),
                Percentile(times.engine, 0.99) / Percentile(times.bare, 0.99));
    std::vector<size_t> order(times.engine.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::partial_sort(order.begin(), order.begin() + std::min<size_t>(8, order.size()), order.end(),
                      [&](size_t a, size_t b) { return times.engine[a] > times.engine[b]; });
    std::printf("  worst frames (frame: engine / bare ms):");
    for (size_t i = 0; i < std::min<size_t>(8, order.size()); ++i)
        std::printf(" %zu: %.1f/%.1f", order[i] + 1, times.engine[order[i]], times.bare[order[i]]);
    std::printf("\n");
    ReportMoments(times);
}
}  // namespace

int main(int argc, char** argv) {
    Log::SetVerbose(false);
    const std::filesystem::path scriptFile =
        argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(KNIFE_BENCH_DATA_DIR) / "whole-run.txt";
    RunToReplay recorded{InputScript::Load(scriptFile)};
    recorded.frames = recorded.script.settings.lastFrame.value_or(recorded.frames);
    for (auto [w, h] : {std::pair{540, 960}, {1080, 1920}}) Report(ReplayRun(recorded, w, h), w, h);
    // The recorded run beats no boss: the built-in player's twelve stages of seed 7 beat two.
    RunToReplay autoplay{{}, true, 3272};
    autoplay.script.settings.seed = 7;
    std::printf("the built-in player, seed 7, 12 stages: ");
    Report(ReplayRun(autoplay, 1080, 1920), 1080, 1920);
    return 0;
}
