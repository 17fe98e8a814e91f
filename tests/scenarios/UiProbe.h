#pragma once
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "content/HeadlessGame.h"
#include "engine/core/Core.h"
#include "engine/math/Rect.h"
#include "engine/platform/InputModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextCache.h"
#include "engine/ui/UIModule.h"

// Finds interface elements of the running scene by their path of object names from the
// canvas ("Canvas/Home/Home page/Play") and presses them where they are drawn, as a finger
// would: the tap goes to the element's on-screen centre and the UI decides what it hits.
class UiProbe {
public:
    // The element at `path`, or null (inactive elements included).
    static RectTransform* Find(const std::string& path) {
        std::vector<std::string> names = Split(path);
        for (Canvas* canvas : Engine::Current().FindObjectsOfType<Canvas>(true)) {
            Transform* at = canvas->transform();
            if (names.empty() || at->gameObject()->name != names.front()) continue;
            for (size_t i = 1; at && i < names.size(); ++i) at = at->Find(names[i]);
            if (at) return dynamic_cast<RectTransform*>(at);
        }
        return nullptr;
    }

    // Grids place their cells when the UI draws or hit-tests; this places them now, so that
    // rectangles read between frames are where the player sees them.
    static void SettleLayout() {
        for (GridLayout* grid : Engine::Current().FindObjectsOfType<GridLayout>()) grid->Layout();
    }

    // The element's rectangle in screen pixels, origin bottom-left (the safe area's frame).
    static Rect PixelRect(const RectTransform& element) {
        const Rect r = element.CanvasRect();
        const float scale = element.CanvasScale();
        return {r.x * scale, r.y * scale, r.width * scale, r.height * scale};
    }

    // The element's centre in 0..1 of the play area, origin bottom-left.
    static Vector2 ViewportCentre(const RectTransform& element) {
        const Vector2 centre = element.CanvasRect().center();
        const Vector2 canvas = element.CanvasSize();
        return {centre.x / canvas.x, centre.y / canvas.y};
    }

    // Presses and releases over the shown element at `path`, one frame each.
    static void Tap(HeadlessGame& game, const std::string& path) {
        RectTransform* element = Find(path);
        ASSERT_NE(element, nullptr) << path;
        Tap(game, *element);
    }

    static void Tap(HeadlessGame& game, const RectTransform& element) {
        ASSERT_TRUE(element.gameObject()->activeInHierarchy()) << element.gameObject()->name << " is not shown";
        SettleLayout();
        TapAt(game, ViewportCentre(element));
    }

    static void TapAt(HeadlessGame& game, Vector2 viewport) {
        game.input().PointerDown(viewport);
        game.RunFrames(1);
        game.input().PointerUp(viewport);
        game.RunFrames(1);
    }

    // Whether `text`, as the label at `path` draws it, fits the label's width.
    static void ExpectFits(const std::string& path, const std::string& text) {
        RectTransform* element = Find(path);
        ASSERT_NE(element, nullptr) << path;
        Text* label = element->GetComponent<Text>();
        ASSERT_NE(label, nullptr) << path;
        label->text = text;
        auto picture = Engine::Current().GetModule<UIModule>()->textCache().Get(label->Style());
        ASSERT_NE(picture, nullptr) << path;
        EXPECT_LE(static_cast<float>(picture->width()), PixelRect(*element).width)
            << path << " does not hold \"" << text << "\"";
    }

private:
    static std::vector<std::string> Split(const std::string& path) {
        std::vector<std::string> names;
        std::stringstream parts(path);
        for (std::string name; std::getline(parts, name, '/');) names.push_back(name);
        return names;
    }
};
