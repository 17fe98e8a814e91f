#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/platform/PreferencesModule.h"
#include "support/ScratchFolder.h"

// A headless engine with a preference store in a fresh temporary folder; log lines are
// captured so tests can check the diagnostic output.
class FlowTestWorld : public ::testing::Test {
protected:
    void SetUp() override {
        folder = ScratchFolder("flow");
        Log::SetSink([this](Log::Level, const std::string& line) { logLines.push_back(line); });
        StartEngine();
    }

    void TearDown() override {
        engine.reset();
        Log::SetSink({});
        std::filesystem::remove_all(folder);
    }

    // A new run of the application over the same preference folder.
    void StartEngine() {
        engine.reset();
        engine = std::make_unique<Engine>(EngineOptions{});
        prefs = engine->AddModule(std::make_unique<PreferencesModule>(folder));
    }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) engine->RunFrame();
    }

    bool Logged(const std::string& line) const {
        for (const auto& l : logLines)
            if (l == line) return true;
        return false;
    }

    PreferenceStore& Store() { return prefs->Store(); }

    std::filesystem::path folder;
    std::unique_ptr<Engine> engine;
    PreferencesModule* prefs = nullptr;
    std::vector<std::string> logLines;
};
