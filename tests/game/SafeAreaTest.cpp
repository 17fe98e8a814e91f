/*
 * Checks that a panel's anchors are set to the device's safe area as a fraction of the screen,
 * both when the fitter is enabled and when the screen or safe area changes later. SetUp builds a
 * new engine, device and scene, and the scene's build function refills the fixture's pointers. A
 * test then sets the safe area, and often the screen, calls Enable and reads the anchors. The
 * starting anchors of 0.25 and 0.75 tell an untouched panel from a fitted one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Core.h"
#include "engine/platform/DeviceModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/SafeArea.h"

namespace {
// A canvas with one panel whose fitter starts inactive, so each test decides when it is enabled.
class SafeAreaWorld : public ::testing::Test {
protected:
    void SetUp() override {
        engine.reset();  // one engine at a time: the table below builds a fresh world per case
        engine = std::make_unique<Engine>(EngineOptions{});
        device = engine->AddModule(std::make_unique<DeviceModule>());
        engine->RegisterScene("knifegame", [this](Scene&) {
            GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
            canvas->AddComponent<Canvas>();
            GameObject* panel = GameObject::CreateWith<RectTransform>("Panel", canvas->transform());
            panelRect = static_cast<RectTransform*>(panel->transform());
            panelRect->anchorMin = {0.25f, 0.25f};
            panelRect->anchorMax = {0.75f, 0.75f};
            fitterObject = GameObject::Create("Fitter", canvas->transform());
            // Switched off before the fitter is added, so that Panel is assigned by the time the
            // fitter is first enabled.
            fitterObject->SetActive(false);
            fitter = fitterObject->AddComponent<SafeArea>();
            fitter->Panel = panelRect;
        });
        engine->LoadScene("knifegame");
        engine->RunFrame();
    }

    void Enable() {
        fitterObject->SetActive(true);
        engine->RunFrame();
    }

    std::unique_ptr<Engine> engine;
    DeviceModule* device = nullptr;
    RectTransform* panelRect = nullptr;
    GameObject* fitterObject = nullptr;
    SafeArea* fitter = nullptr;
};

// The safe area is x, y, width and height in pixels, and the expected anchors are its edges
// divided by the screen size: {40, 60, 1000, 2260} on 1080 x 2400 ends at x 40 + 1000 = 1040 and y
// 60 + 2260 = 2320.
struct SafeAreaCase {
    const char* label;
    int width, height;
    Rect safe;
    Vector2 anchorMin, anchorMax;
};

TEST_F(SafeAreaWorld, AnchorsFollowTheSafeAreaAtEnable) {
    const SafeAreaCase cases[] = {
        {"whole screen", 540, 960, {0, 0, 540, 960}, {0, 0}, {1, 1}},
        {"taller phone, lower bar", 1080, 2400, {0, 0, 1080, 2320}, {0, 0}, {1, 2320.0f / 2400.0f}},
        {"notch and corners",
         1080,
         2400,
         {40, 60, 1000, 2260},
         {40.0f / 1080, 60.0f / 2400},
         {1040.0f / 1080, 2320.0f / 2400}},
        {"zero area at first enable", 1080, 2400, {0, 0, 0, 0}, {0.25f, 0.25f}, {0.75f, 0.75f}},
    };
    for (const SafeAreaCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The fitter remembers the last safe area and the panel keeps its fitted anchors, so each
        // case needs a fresh world, built on top of the framework's own SetUp call.
        SetUp();
        device->SetScreen(c.width, c.height);
        device->SetSafeArea(c.safe);
        Enable();
        EXPECT_FLOAT_EQ(panelRect->anchorMin.x, c.anchorMin.x);
        EXPECT_FLOAT_EQ(panelRect->anchorMin.y, c.anchorMin.y);
        EXPECT_FLOAT_EQ(panelRect->anchorMax.x, c.anchorMax.x);
        EXPECT_FLOAT_EQ(panelRect->anchorMax.y, c.anchorMax.y);
        EXPECT_EQ(fitter->LastSafeArea, c.safe);
    }
}

TEST_F(SafeAreaWorld, EnablingAgainUnderTheSameSafeAreaAppliesItOnce) {
    device->SetScreen(1080, 2400);
    device->SetSafeArea({0, 0, 1080, 2320});
    Enable();
    fitterObject->SetActive(false);
    // Fitting this safe area would give a left anchor of 0, so 0.1 surviving shows that nothing
    // was applied.
    panelRect->anchorMin = {0.1f, 0.1f};  // changed meanwhile by other means
    Enable();
    EXPECT_FLOAT_EQ(panelRect->anchorMin.x, 0.1f) << "an unchanged safe area leaves the panel alone";

    fitterObject->SetActive(false);
    device->SetSafeArea({0, 80, 1080, 2320});
    Enable();
    EXPECT_FLOAT_EQ(panelRect->anchorMin.y, 80.0f / 2400.0f) << "a changed one is applied at the next enable";
    EXPECT_FLOAT_EQ(panelRect->anchorMax.y, 1.0f);
}

// A resized window or a turned phone re-lays the panel in the next frame, without an enable.
TEST_F(SafeAreaWorld, AFittedPanelFollowsANewScreenOrSafeArea) {
    struct Change {
        const char* label;
        int width, height;
        Rect safe;
        Vector2 anchorMin, anchorMax;
    };
    // In the last row the safe area stays 540 x 960 while the screen grows, so comparing safe
    // areas alone would miss the change. In the turned one the expected anchors are still 0 and 1,
    // and LastSafeArea is what shows that the change was taken up.
    const Change changes[] = {
        {"safe area shrinks", 540, 960, {0, 0, 540, 900}, {0, 0}, {1, 900.0f / 960}},
        {"phone turned", 960, 540, {0, 0, 960, 540}, {0, 0}, {1, 1}},
        {"same safe area, larger screen", 1080, 1920, {0, 0, 540, 960}, {0, 0}, {0.5f, 0.5f}},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.label);
        SetUp();
        device->SetSafeArea({0, 0, 540, 960});
        Enable();
        device->SetScreen(c.width, c.height);
        device->SetSafeArea(c.safe);
        engine->RunFrame();
        EXPECT_FLOAT_EQ(panelRect->anchorMin.x, c.anchorMin.x);
        EXPECT_FLOAT_EQ(panelRect->anchorMin.y, c.anchorMin.y);
        EXPECT_FLOAT_EQ(panelRect->anchorMax.x, c.anchorMax.x);
        EXPECT_FLOAT_EQ(panelRect->anchorMax.y, c.anchorMax.y);
        EXPECT_EQ(fitter->LastSafeArea, c.safe);
    }
}

// Nothing fitted yet (a zero safe area at the first enable): the scene's own anchors stay.
TEST_F(SafeAreaWorld, APanelNeverFittedIsNotFollowed) {
    device->SetSafeArea({0, 0, 0, 0});
    Enable();
    // A new screen size alone re-lays a fitted panel, as the last row above shows, so this change
    // would move the anchors if the panel were followed.
    device->SetScreen(1080, 2400);
    engine->RunFrame();
    EXPECT_EQ(panelRect->anchorMin, (Vector2{0.25f, 0.25f}));
    EXPECT_EQ(panelRect->anchorMax, (Vector2{0.75f, 0.75f}));
}
}  // namespace
