#include <gtest/gtest.h>

#include <string>

#include "content/CanvasCover.h"
#include "content/PanelFit.h"
#include "tests/engine/UiTestWorld.h"

namespace {
void ExpectRect(Rect expected, Rect actual) {
    EXPECT_NEAR(expected.x, actual.x, 0.01f);
    EXPECT_NEAR(expected.y, actual.y, 0.01f);
    EXPECT_NEAR(expected.width, actual.width, 0.01f);
    EXPECT_NEAR(expected.height, actual.height, 0.01f);
}
}  // namespace

// A panel anchored to a safe area covers exactly that area whatever its fit, and inside it the
// 1080 x 1920 design is whole: scaled down by the shorter fit where the safe area is smaller,
// given more room where it is larger. What covers the whole canvas from inside it still does.
TEST(PanelFit, APanelHoldsTheWholeDesignInsideItsSafeArea) {
    struct Case {
        const char* label;
        Vector2 frame;
        Rect safe;  // canvas units (the scale is 1 at these frames)
        float scale;
    };
    const Case cases[] = {
        {"design-sized safe area", {1080, 1920}, {0, 0, 1080, 1920}, 1},
        {"cut-outs above and below a 9:16 screen", {1080, 1920}, {0, 100, 1080, 1700}, 1700.0f / 1920},
        {"tall phone, room to spare", {1080, 2400}, {0, 0, 1080, 2320}, 1},
        {"narrow safe area", {1080, 1920}, {60, 0, 960, 1920}, 960.0f / 1080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        UiTestWorld world(c.frame);
        GameObject* canvas = world.MakeCanvas();
        const Vector2 size = UiTestWorld::Layout(canvas)->CanvasSize();
        GameObject* panel = UiTestWorld::MakeElement(canvas, {c.safe.x / size.x, c.safe.y / size.y},
                                                     {c.safe.xMax() / size.x, c.safe.yMax() / size.y}, {0, 0}, {0, 0});
        panel->AddComponent<PanelFit>();
        GameObject* cover = UiTestWorld::MakeElement(panel, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        cover->AddComponent<CanvasCover>();
        world.engine.RunFrame();

        RectTransform* fitted = UiTestWorld::Layout(panel);
        EXPECT_FLOAT_EQ(fitted->localScale().x, c.scale);
        ExpectRect(c.safe, fitted->CanvasRect());
        EXPECT_GE(fitted->rect().width + 0.01f, 1080);
        EXPECT_GE(fitted->rect().height + 0.01f, 1920);
        ExpectRect({0, 0, size.x, size.y}, UiTestWorld::Layout(cover)->CanvasRect());
    }
}
