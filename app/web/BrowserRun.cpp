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

namespace {
// clang-format off
EM_JS(void, knife_publish, (const char* json),
      { window.knifeGame = Object.assign(window.knifeGame || {}, JSON.parse(UTF8ToString(json))); })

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

// The safe area in frame pixels (origin bottom-left), from the insets of the page: the canvas
// covers the viewport, so its CSS box and the frame are the same rectangle.
Rect SafeAreaOf(Vector2 frame) {
    double width = 0, height = 0;
    emscripten_get_element_css_size("#canvas", &width, &height);
    if (width <= 0 || height <= 0) return {0, 0, frame.x, frame.y};
    const double left = knife_inset(3), right = width - knife_inset(1);
    const double top = knife_inset(0), bottom = height - knife_inset(2);
    const double sx = frame.x / width, sy = frame.y / height;
    return {float(left * sx), float((height - bottom) * sy), float((right - left) * sx), float((bottom - top) * sy)};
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
