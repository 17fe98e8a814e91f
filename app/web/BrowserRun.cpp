#include "BrowserRun.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "content/RunTally.h"
#include "engine/core/Core.h"
#include "engine/platform/DeviceModule.h"
#include "engine/platform/web/WebShareSheet.h"
#include "engine/render/RenderModule.h"
#include "engine/render/WindowEvent.h"
#include "game/screens/UIManagerKnife.h"

namespace {
// clang-format off
EM_JS(void, knife_publish, (const char* json),
      { window.knifeGame = Object.assign(window.knifeGame || {}, JSON.parse(UTF8ToString(json))); })

// The page's background colour as 0xRRGGBB (the letterbox bars match it).
EM_JS(int, knife_page_colour, (), {
    var rgb = getComputedStyle(document.body).backgroundColor.match(/[0-9]+/g) || [ 0, 0, 0 ];
    return (rgb[0] << 16) | (rgb[1] << 8) | rgb[2];
})

EM_JS(void, knife_page_event, (const char* name), {
    if (Module.knifePageEvent) Module.knifePageEvent(UTF8ToString(name));
})
// clang-format on

// Safe-area insets (CSS pixels) that the page reads from env(safe-area-inset-*).
// clang-format off
EM_JS(double, knife_inset, (int side), {
    var insets = Module.knifeInsets;
    return insets ? [ insets.top, insets.right, insets.bottom, insets.left ][side] : 0;
})
// clang-format on

// The safe area in play-area pixels (origin bottom-left), from the insets of the page.
Rect SafeAreaOf(Vector2 frame) {
    double width = 0, height = 0;
    emscripten_get_element_css_size("#canvas", &width, &height);
    double playWidth = std::min(width, height * 9.0 / 16.0), playHeight = playWidth * 16.0 / 9.0;
    if (playWidth <= 0 || frame.x <= 0) return {0, 0, frame.x, frame.y};
    double left = (width - playWidth) / 2, top = (height - playHeight) / 2;
    double x0 = std::max(left, knife_inset(3)), x1 = std::min(left + playWidth, width - knife_inset(1));
    double y0 = std::max(top, knife_inset(0)), y1 = std::min(top + playHeight, height - knife_inset(2));
    double scale = frame.x / playWidth;
    return {float((x0 - left) * scale), float((top + playHeight - y1) * scale), float((x1 - x0) * scale),
            float((y1 - y0) * scale)};
}
}  // namespace

BrowserRun::BrowserRun(std::vector<std::string> a) : arguments(std::move(a)) {}

void BrowserRun::Start() {
    CommandLine::Outcome parsed = CommandLine::Parse(arguments);
    if (parsed.exitStatus) {
        Log::Warning(parsed.text + "playing without the page's options");
        parsed = CommandLine::Parse({});
    }
    parsed.options.dataDir = kDataFolder;
    // A seed replays exactly, as on the command line: game time advances one fixed step per
    // animation frame, whatever the display's rate.
    parsed.options.fixedClock = parsed.options.seed.has_value();
    parsed.options.shareSheet = [] { return std::make_unique<WebShareSheet>(); };
    double width = 0, height = 0;
    emscripten_get_element_css_size("#canvas", &width, &height);
    parsed.options.size = ProgramOptions::Size{std::max(90, int(width)), std::max(160, int(height))};
    // The page has no display variables; SDL's browser driver is the only one.
    setenv("SDL_VIDEODRIVER", "emscripten", 1);
    program = std::make_unique<Program>(parsed.options);
    try {
        if (std::optional<int> failed = program->Start()) {
            Publish("failed");
            return;
        }
    } catch (const std::exception& e) {
        Log::Error(e.what());
        Publish("failed");
        return;
    }
    const int page = knife_page_colour();
    RenderModule::Current()->SetLetterboxColor(Color::FromBytes(page >> 16, (page >> 8) & 255, page & 255));
    emscripten_set_visibilitychange_callback(this, false, OnVisibilityChange);
    IndexedDbFolder::OnPageLeaving(OnPageLeaving, this);
    Publish("playing");
    running = true;
    emscripten_set_main_loop_arg(FrameThunk, this, 0, false);
    knife_page_event("playing");
}

void BrowserRun::Leave() {
    if (running) End("left");
}

void BrowserRun::FrameThunk(void* self) { static_cast<BrowserRun*>(self)->Frame(); }

int BrowserRun::OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    // Like a minimised window: no frames while hidden, and no jump in time after.
    if (event->hidden) {
        emscripten_pause_main_loop();
    } else {
        static_cast<BrowserRun*>(self)->resyncClock = true;
        emscripten_resume_main_loop();
    }
    return 0;
}

// Like a window out of sight: the saves are written, and their sync to IndexedDB starts now. A run
// that ended has saved for the last time: the folder may be another tab's by now.
void BrowserRun::OnPageLeaving(void* self) {
    auto* run = static_cast<BrowserRun*>(self);
    if (!run->running) return;
    WindowEvent hidden;
    hidden.type = WindowEvent::Type::Hidden;
    run->program->HandleWindowEvent(hidden);
    run->saves.PersistNow();
}

void BrowserRun::Frame() {
    if (resyncClock) {
        Engine::Current().ResyncClock();
        resyncClock = false;
    }
    FeedDevice();
    bool going = program->Step();
    saves.PersistIfChanged();
    if (going) Publish("playing");
    else End(Engine::Current().QuitRequested() ? "exited" : "finished");
}

void BrowserRun::FeedDevice() {
    DeviceModule* device = Engine::Current().GetModule<DeviceModule>();
    RenderModule* render = RenderModule::Current();
    if (!device || !render) return;
    device->SetSafeArea(SafeAreaOf(render->FrameSize()));
}

void BrowserRun::Publish(const std::string& state) {
    nlohmann::json report = {{"state", state}};
    if (Engine::Exists()) {
        Engine& engine = Engine::Current();
        report["frame"] = engine.time.frameCount;
        report["time"] = engine.time.time;
        report["scene"] = SceneManager::GetActiveScene().name();
        // The page offers a new release only here, where restarting interrupts no stage.
        UIManagerKnife* screens = engine.FindObjectOfType<UIManagerKnife>();
        report["home"] = screens && screens->homepage && screens->homepage->activeInHierarchy();
        if (RunTally* tally = engine.GetModule<RunTally>()) {
            report["throws"] = tally->throws();
            report["fails"] = tally->fails();
            report["stages"] = tally->stages();
            report["coins"] = tally->coinsWon();
        }
    }
    knife_publish(report.dump().c_str());
}

void BrowserRun::End(const std::string& state) {
    running = false;
    emscripten_cancel_main_loop();
    // No loop is left to pause or resume.
    emscripten_set_visibilitychange_callback(nullptr, false, nullptr);
    Publish(state);
    program->Finish();
    saves.PersistIfChanged();
    knife_publish(nlohmann::json({{"summary", program->summary().ToString()}}).dump().c_str());
    // A page cannot close its own tab: the exit dialog's YES leaves a page to come back from.
    if (state == "exited") knife_page_event("exited");
}
