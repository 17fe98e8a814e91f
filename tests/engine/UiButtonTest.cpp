/*
 * Drives pointer input through a small UI world and counts the clicks a button reports. The
 * fixture builds a canvas with one button for each test, and a handler on it raises a shared
 * counter. Tests press, move and release at viewport positions, or feed raw input and step frames
 * themselves, then compare the counter. Some add covers, neighbours, groups or further handlers
 * first; the listener tests bind a component's method instead of a lambda.
 */
#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace {
// A 540 x 960 play area; the button covers the middle of the canvas (viewport 0.4..0.6 wide).
class UiButtonTest : public ::testing::Test {
protected:
    // Both anchors sit at the canvas centre, so the offsets alone give the size: 216 x 192 units.
    // On a canvas 1080 units wide that is 0.4..0.6 across and, at the same scale, 0.45..0.55 up.
    void SetUp() override {
        canvas = world.MakeCanvas();
        object = UiTestWorld::MakeElement(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {-108, -96}, {108, 96});
        object->AddComponent<Image>();
        button = object->AddComponent<Button>();
        // First in the list, so it counts before any handler a test appends.
        button->onClick.push_back([this] { ++clicks; });
    }

    UiTestWorld world;
    GameObject* canvas = nullptr;
    GameObject* object = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    const Vector2 centre{0.5f, 0.5f};
};

TEST_F(UiButtonTest, ClicksOnReleaseNeverOnThePress) {
    world.Press(centre);
    EXPECT_EQ(0, clicks);
    EXPECT_TRUE(button->isPressed());
    world.Release(centre);
    EXPECT_EQ(1, clicks);
    EXPECT_FALSE(button->isPressed());
}

// Both events are queued before a frame runs. The first frame shows no click yet and the second
// delivers it, so a tap shorter than a frame is not lost.
TEST_F(UiButtonTest, PressAndReleaseInOneFrameClicksInTheNextFrame) {
    world.input->PointerDown(centre);
    world.input->PointerUp(centre);
    world.engine.RunFrame();
    EXPECT_EQ(0, clicks);
    world.engine.RunFrame();
    EXPECT_EQ(1, clicks);
}

TEST_F(UiButtonTest, AKeyStandingInForATapNeverClicksTheButtonUnderTheMouse) {
    world.input->SetPointerKeys({"space"});
    world.input->PointerMove(centre);
    world.input->KeyDown("space");
    world.engine.RunFrame();
    EXPECT_FALSE(button->isPressed());
    world.input->KeyUp("space");
    world.engine.RunFrame();
    // A second frame, since a click may arrive one frame late, as in the test above.
    world.engine.RunFrame();
    EXPECT_EQ(0, clicks);
}

TEST_F(UiButtonTest, HitTestFollowsTheRectangle) {
    const struct {
        Vector2 at;
        int clicks;
    } cases[] = {{{0.41f, 0.46f}, 1}, {{0.59f, 0.54f}, 1}, {{0.39f, 0.5f}, 0}, {{0.5f, 0.56f}, 0}, {{0.1f, 0.9f}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        // The counter outlives a case, so it starts again from zero for each position.
        clicks = 0;
        world.Tap(c.at);
        EXPECT_EQ(c.clicks, clicks);
    }
}

TEST_F(UiButtonTest, NoClickWhenReleasedElsewhereOrAfterADrag) {
    world.Press(centre);
    world.Release({0.1f, 0.1f});
    EXPECT_EQ(0, clicks);

    world.Press(centre);
    world.Move({0.55f, 0.5f});  // 54 canvas units away: a drag, even if it comes back
    world.Release(centre);
    EXPECT_EQ(0, clicks);

    world.Press(centre);
    world.Move({0.51f, 0.5f});  // a wobble of 11 units still clicks
    world.Release({0.51f, 0.5f});
    EXPECT_EQ(1, clicks);
}

// The two buttons meet at x = 0.6, so the pointer goes from 5.4 units inside one to 5.4 inside the
// other. A click needs press and release on the same button, so neither counts.
TEST_F(UiButtonTest, NoClickWhenReleasedOverANeighbouringButtonWithoutDragging) {
    GameObject* neighbour = UiTestWorld::MakeElement(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {108, -96}, {300, 96});
    neighbour->AddComponent<Image>();
    int neighbourClicks = 0;
    neighbour->AddComponent<Button>()->onClick.push_back([&] { ++neighbourClicks; });
    // 11 canvas units across the shared edge, well inside the drag threshold.
    world.Press({0.595f, 0.5f});
    world.Release({0.605f, 0.5f});
    EXPECT_EQ(0, clicks);
    EXPECT_EQ(0, neighbourClicks);
}

TEST_F(UiButtonTest, NotInteractableOrGroupedOffMeansNoClick) {
    button->interactable = false;
    world.Tap(centre);
    EXPECT_EQ(0, clicks);
    EXPECT_EQ(button->disabledColor, button->CurrentTint());

    button->interactable = true;
    // The button itself is interactable again, so only the group on its ancestor can be stopping
    // the click.
    canvas->AddComponent<CanvasGroup>()->interactable = false;
    world.Tap(centre);
    EXPECT_EQ(0, clicks);

    // A group below cannot switch back on what a group above switched off.
    object->AddComponent<CanvasGroup>()->interactable = true;
    world.Tap(centre);
    EXPECT_EQ(0, clicks);
}

TEST_F(UiButtonTest, OnlyTheTopmostTargetGetsThePress) {
    // A later sibling draws above the button and takes the press, even without a button itself.
    GameObject* cover = UiTestWorld::MakeElement(canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Image* coverImage = cover->AddComponent<Image>();
    world.Tap(centre);
    EXPECT_EQ(0, clicks);

    coverImage->raycastTarget = false;  // a decoration lets the pointer through
    world.Tap(centre);
    EXPECT_EQ(1, clicks);

    // Made a target again first, so that only being inactive can explain the tap getting through.
    coverImage->raycastTarget = true;
    cover->SetActive(false);
    world.Tap(centre);
    EXPECT_EQ(2, clicks);
}

TEST_F(UiButtonTest, AChildGraphicPressesItsParentButton) {
    GameObject* icon = UiTestWorld::MakeElement(object, {0, 0}, {1, 1}, {20, 20}, {-20, -20});
    icon->AddComponent<Image>();
    world.Tap(centre);
    EXPECT_EQ(1, clicks);
}

// The list now counts, destroys the button, then counts again: one tap gives 2. Handlers after the
// destroying one must still run, and the second tap finds no button. From the first tap on,
// `button` and `object` dangle.
TEST_F(UiButtonTest, AHandlerMayDestroyTheButton) {
    button->onClick.push_back([this] { Object::DestroyImmediate(object); });
    button->onClick.push_back([this] { ++clicks; });
    world.Tap(centre);
    EXPECT_EQ(2, clicks);
    world.Tap(centre);
    EXPECT_EQ(2, clicks);
}
// The shop's case: a cell template whose button calls the cell's own component.
class Cell : public Behaviour {
public:
    int picks = 0;
    void Pick() { ++picks; }
};

TEST_F(UiButtonTest, AListenerBoundInsideAClonedHierarchyCallsTheCopy) {
    GameObject* cellTemplate = GameObject::CreateTemplateWith<RectTransform>("Cell");
    GameObject* face = UiTestWorld::MakeElement(cellTemplate, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Cell* original = cellTemplate->AddComponent<Cell>();
    // Target and method are passed separately, which lets a clone be bound to its own Cell; a
    // lambda holding `original` would still call the template's after copying.
    face->AddComponent<Button>()->AddListener(original, &Cell::Pick);

    GameObject* copy = Instantiate(cellTemplate, canvas->transform());
    copy->transform()->GetChild(0)->gameObject()->GetComponent<Button>()->Click();
    EXPECT_EQ(copy->GetComponent<Cell>()->picks, 1);
    EXPECT_EQ(original->picks, 0);
}

// The fixture's own handler still counts its 1, so a dead target is skipped without stopping the
// rest of the list.
TEST_F(UiButtonTest, AListenerOnADestroyedTargetDoesNothing) {
    Cell* target = GameObject::Create("Target")->AddComponent<Cell>();
    button->AddListener(target, &Cell::Pick);
    Object::DestroyImmediate(target->gameObject());
    world.Tap(centre);
    EXPECT_EQ(1, clicks);
}
}  // namespace
