// Start-up as whole processes, from launch to exit after the first drawn frame: the game
// (`knifegame --headless --render-all --frames 1`: scene data read and validated, the sounds
// decoded, the font opened, the first frame's pictures decoded and drawn) against a bare SDL
// program doing the same work (this program run again with --bare): it parses the same scene
// data and the build's picture measurements, opens the same sounds with libvorbisfile (the game decodes
// them when first played), finds the font through fontconfig and renders the same labels with SDL_ttf, decodes and
// draws the pictures the game's first frame drew. What the bare side leaves out: validating the data, the scene
// objects, the UI layout and the preference file. Each run is a fresh process (fork and exec); time is wall time to its
// exit, memory its peak resident size. Run: taskset -c 3 build/release/bench/bench_startup
#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include <vorbis/vorbisfile.h>
#include "MeanTimeReporter.h"
#include "content/HeadlessGame.h"
#include "content/PictureFiles.h"
#include "content/SceneContext.h"
#include "content/SceneDataLoader.h"
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"
#include "engine/platform/Assets.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"
#include "engine/ui/Text.h"

namespace fs = std::filesystem;

namespace {
constexpr int kWidth = 540, kHeight = 960;

struct Measurement {
    double seconds = 0;
    long peakKilobytes = 0;
};

Measurement RunProcess(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        if (!freopen("/dev/null", "w", stdout)) _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    Measurement m{std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), usage.ru_maxrss};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "%s failed\n", args[0].c_str());
    return m;
}

fs::path Scratch(const std::string& name) {
    fs::path folder = fs::temp_directory_path() / ("bench-startup-" + std::to_string(getpid()));
    fs::create_directories(folder);
    return folder / name;
}

// What the game's first frame needed, found once by running it here (not timed): one line per
// picture drawn ("picture x y w h PATH"), label ("text PIXELS STRING"), sound ("sound PATH") and
// each data file ("data PATH": the scene data, the picture measurements).
fs::path WriteManifest() {
    fs::path manifest = Scratch("manifest.txt");
    std::ofstream out(manifest);
    {
        fs::path folder = Scratch("prepare");
        fs::remove_all(folder);
        const SceneData data = SceneDataLoader::LoadFile(SceneContext::DefaultSceneDataFile().string());
        HeadlessGame game(folder, data, false, 7, HeadlessGame::Screen{{float(kWidth), float(kHeight)}, {}});
        std::vector<DrawCall> calls;
        Graphics::Record(&calls);
        game.engine().GetModule<RenderModule>()->RequestDraw();
        game.engine().RunFrame();
        Graphics::Record(nullptr);
        for (const DrawCall& c : calls)
            if (c.texture && !c.texture->path().empty()) {
                const Rect& d = c.draw.destPx;
                out << "picture " << d.x << ' ' << d.y << ' ' << d.width << ' ' << d.height << ' ' << c.texture->path()
                    << '\n';
            }
        for (Text* text : game.engine().FindObjectsOfType<Text>())
            if (!text->text.empty())
                out << "text " << std::lround(text->fontSize * kHeight / 1920.0f) << ' ' << text->text << '\n';
    }
    for (const auto& entry : fs::directory_iterator(Assets::Path("sounds")))
        if (entry.path().extension() == ".ogg")
            out << (AudioClip::Load(entry.path().string())->streamed() ? "stream " : "sound ") << entry.path().string()
                << '\n';
    out << "data " << SceneContext::DefaultSceneDataFile().string() << '\n';
    out << "data " << Assets::Path("art/picture-facts.json") << '\n';
    return manifest;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string FontFile() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>("Comfortaa:bold"));
    FcConfigSubstitute(config, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result;
    FcPattern* match = FcFontMatch(config, query, &result);
    std::string path;
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<char*>(file);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(query);
    FcConfigDestroy(config);
    return path;
}

// The bare program: the same work with SDL, SDL_image, SDL_ttf, libvorbisfile and nlohmann-json.
int BareStartup(const char* manifestPath) {
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(frame);
    TTF_Init();
    std::vector<SDL_Texture*> textures;
    std::map<int, TTF_Font*> fonts;
    std::string fontFile = FontFile();
    SDL_RenderClear(renderer);
    std::ifstream manifest(manifestPath);
    std::string kind;
    while (manifest >> kind) {
        std::string rest;
        std::getline(manifest, rest);
        std::istringstream line(rest);
        if (kind == "data") {
            std::string path;
            line >> path;
            nlohmann::json data = nlohmann::json::parse(ReadAll(path));
            if (data.empty()) return 1;
        } else if (kind == "sound" || kind == "stream") {
            std::string path;
            line >> path;
            OggVorbis_File sound;
            if (ov_fopen(path.c_str(), &sound) != 0) return 1;
            const bool empty = ov_pcm_total(&sound, -1) <= 0;
            ov_clear(&sound);
            if (empty) return 1;
        } else if (kind == "text") {
            int pixels = 0;
            line >> pixels;
            std::string label;
            std::getline(line >> std::ws, label);
            TTF_Font*& font = fonts[pixels];
            if (!font) font = TTF_OpenFont(fontFile.c_str(), pixels);
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, label.c_str(), SDL_Color{255, 255, 255, 255});
            if (!glyphs) continue;
            SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, glyphs);
            SDL_Rect at{0, 0, glyphs->w, glyphs->h};
            SDL_FreeSurface(glyphs);
            SDL_RenderCopy(renderer, texture, nullptr, &at);
            textures.push_back(texture);
        } else if (kind == "picture") {
            SDL_FRect at;
            std::string path;
            line >> at.x >> at.y >> at.w >> at.h >> path;
            SDL_Surface* loaded = IMG_Load(path.c_str());
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
            SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, argb);
            SDL_FreeSurface(argb);
            SDL_RenderCopyF(renderer, texture, nullptr, &at);
            textures.push_back(texture);
        }
    }
    SDL_RenderFlush(renderer);
    for (auto& [size, font] : fonts) TTF_CloseFont(font);
    TTF_Quit();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(frame);
    return 0;
}

std::string self, manifestFile;

void Report(benchmark::State& state, const Measurement& m) {
    state.SetIterationTime(m.seconds);
    state.counters["peak_MB"] = m.peakKilobytes / 1024.0;
}

void EngineStartup(benchmark::State& state) {
    for (auto _ : state) {
        fs::path data = Scratch("data");
        fs::remove_all(data);
        Report(state, RunProcess({KNIFE_PROGRAM, "--headless", "--render-all", "--frames", "1", "--data-dir",
                                  data.string(), "--assets", Assets::Path("")}));
    }
}

// What the start adds to read every picture file whole and check it (each chunk's checksum and
// the layout of chunks), in this process, the files in the page cache.
void ArtSetCheck(benchmark::State& state) {
    const std::vector<std::string> files = PictureFiles::Present(Assets::Root());
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& file : files) Texture::Check(Assets::Path(file));
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["files"] = static_cast<double>(files.size());
}

void BareSdlStartup(benchmark::State& state) {
    for (auto _ : state) Report(state, RunProcess({self, "--bare", manifestFile}));
}

BENCHMARK(EngineStartup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BareSdlStartup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(ArtSetCheck)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--bare") return BareStartup(argv[2]);
    Log::SetVerbose(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    self = fs::read_symlink("/proc/self/exe").string();
    manifestFile = WriteManifest().string();
    bench::MeanTimeReporter reporter(bench::MeanTimeReporter::Clock::Real);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("start-up", "EngineStartup", "BareSdlStartup", 1.5);
    fs::remove_all(fs::path(manifestFile).parent_path());
    benchmark::Shutdown();
    return 0;
}
