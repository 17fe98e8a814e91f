#pragma once
#include <memory>

#include "content/GameRunSettings.h"
#include "engine/platform/ApplicationFolders.h"

class DeviceModule;
class Engine;
class InputModule;
class PreferenceStore;
class RenderModule;
class RunTally;
struct SceneData;

// The one wiring of the game: the engine with its modules in one order, its device, share
// sheet and scenes, for the window, for headless runs and tests, and for a browser. It owns no
// loop: a driver calls RunFrame() once per frame (the program's window or headless loop, a
// test, the browser's main-loop callback).
//
// Module order, which fixes who sees what within a frame: preferences (loaded first, so the
// window can take its remembered size); the built-in player, then input (the player's taps are
// this frame's input); device; renderer (opens the window); UI (draws over the world and takes
// its clicks after the input step); audio; physics; the run tally (counts at the end of the frame).
class GameRun {
public:
    // Builds everything and asks for the first scene; throws DisplayError without a display and
    // AssetError for missing art or sounds.
    GameRun(GameRunSettings settings, SceneData data);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Tells the engine's process-wide parts who the application is (the log's prefix, the asset
    // folder's name). The constructor does it; a program that reads assets earlier calls it first.
    static void ApplyIdentity(const ApplicationIdentity& identity);

    // One frame of the engine; then input and device follow the frame (a resized window).
    void RunFrame();
    // Stores the window's size for the next run (no window, or full screen: nothing to keep).
    void RememberWindowSize();

    Engine& engine() { return *runEngine; }
    InputModule& input() { return *inputModule; }
    DeviceModule& device() { return *deviceModule; }
    RenderModule& render() { return *renderModule; }
    RunTally& tally() { return *runTally; }
    PreferenceStore& preferences() { return *preferenceStore; }
    const ApplicationFolders& folders() const { return applicationFolders; }

    // The built-in player (when the settings ask for one) plays only while this is on.
    bool autoplay = true;

private:
    class SwitchedPlayer;

    void AddServices(const GameRunSettings& settings);
    void AddPresentation(const GameRunSettings& settings);
    void AddGame(const GameRunSettings& settings, SceneData data);
    void FollowPlayAreaSize();

    ApplicationFolders applicationFolders;
    std::unique_ptr<Engine> runEngine;
    PreferenceStore* preferenceStore = nullptr;  // owned by the engine's PreferencesModule
    InputModule* inputModule = nullptr;
    DeviceModule* deviceModule = nullptr;
    RenderModule* renderModule = nullptr;
    RunTally* runTally = nullptr;
};
