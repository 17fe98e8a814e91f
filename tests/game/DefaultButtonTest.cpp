/*
 * Checks that the return key clicks a default button on release, once per press, and only if the
 * button can still be reached at that moment. The fixture builds the button and a hidden
 * full-canvas panel, and its click handler adds to a shared counter that the tests read. KeyDown
 * and KeyUp each send one event and then run a frame, so the engine has handled it before the next
 * line looks at the counter.
 */
#include "content/DefaultButton.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/UiTestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace {
// A button in the middle of the canvas made the default, and a panel that can be laid over it.
class DefaultButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = world.MakeCanvas();
        GameObject* object = UiTestWorld::MakeElement(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {-108, -96}, {108, 96});
        object->AddComponent<Image>();
        button = object->AddComponent<Button>();
        button->onClick.push_back([this] { ++clicks; });
        object->AddComponent<DefaultButton>();
        // Anchored from corner to corner with zero offsets, the panel fills the canvas; made after
        // the button, it is the later sibling.
        cover = UiTestWorld::MakeElement(canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        cover->AddComponent<Image>();
        cover->SetActive(false);
        world.engine.RunFrame();
    }

    void KeyDown() {
        world.input->KeyDown("return");
        world.engine.RunFrame();
    }
    void KeyUp() {
        world.input->KeyUp("return");
        world.engine.RunFrame();
    }

    UiTestWorld world;
    GameObject* canvas = nullptr;
    GameObject* cover = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(DefaultButtonTest, FiresWhenTheKeyGoesUpNotWhileItIsHeld) {
    KeyDown();
    for (int frame = 0; frame < 30; ++frame) world.engine.RunFrame();
    EXPECT_EQ(clicks, 0) << "held, not let go";
    KeyUp();
    EXPECT_EQ(clicks, 1);
    world.engine.RunFrame();
    EXPECT_EQ(clicks, 1) << "one press, one click";
}

// Pressed while reachable, then covered, hidden or turned off before the key is let go.
TEST_F(DefaultButtonTest, FiresOnlyIfTheButtonIsStillReachableWhenTheKeyGoesUp) {
    const struct {
        const char* change;
        std::function<void()> make, undo;
    } cases[] = {
        {"covered by a panel", [&] { cover->SetActive(true); }, [&] { cover->SetActive(false); }},
        {"hidden", [&] { button->gameObject()->SetActive(false); }, [&] { button->gameObject()->SetActive(true); }},
        {"not interactable", [&] { button->interactable = false; }, [&] { button->interactable = true; }},
    };
    // The cases share one world and clicks is never reset, so each must undo its change and leave
    // the count at 0; the single click expected after the loop relies on that.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        KeyDown();
        c.make();
        world.engine.RunFrame();
        KeyUp();
        world.engine.RunFrame();
        EXPECT_EQ(clicks, 0);
        c.undo();
        world.engine.RunFrame();
        EXPECT_EQ(clicks, 0) << "the release was used up";
    }
    KeyDown();
    KeyUp();
    EXPECT_EQ(clicks, 1) << "reachable again, the next press fires";
}
}  // namespace
