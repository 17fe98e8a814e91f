/*
 * Drives the game manager by direct calls, with no frames run, and checks the parts that can be
 * worked out without a scene: the rim points where items sit, the angle items are turned to, the
 * state announcements, the reset at game over and the replacement of an older manager.
 * CreateManager() comes first in each test that needs a manager, because it also builds the
 * progress store that GameOver() resets. Part of the manager's state is static (the event, the
 * instance, the page count, the restart flag), so it belongs to no single manager object.
 */
#include "game/flow/GameManagerKnife.h"

#include <cmath>
#include <set>

#include "engine/physics/CircleCollider2D.h"
#include "game/board/TargetController.h"
#include "game/flow/StateManager.h"
#include "tests/game/FlowTestWorld.h"

using knifeByFernhollow::StateManager;

namespace {

// `progress` stays null until CreateManager() has run; a test that reads stages must create its
// manager first.
class GameManagerKnifeTest : public FlowTestWorld {
protected:
    // A game manager that is only driven by direct calls (no frame runs its start-up).
    GameManagerKnife* CreateManager() {
        progress = GameObject::Create("Progress")->AddComponent<StateManager>();
        progress->ResetState();
        return GameObject::Create("GameManager")->AddComponent<GameManagerKnife>();
    }

    TargetController* CreateTarget(Vector2 centre, float radius) {
        GameObject* target = GameObject::Create("Target");
        target->transform()->SetPosition({centre.x, centre.y, 0});
        target->AddComponent<CircleCollider2D>()->SetRadius(radius);
        return target->AddComponent<TargetController>();
    }

    // The two lists run in parallel: index i in both stands for the same page, so they have to
    // grow together.
    void AddPageDots(GameManagerKnife* manager, int count) {
        for (int i = 0; i < count; ++i) {
            manager->ActivePaggingImg.emplace_back(GameObject::Create("dot"));
            manager->ActivePaggingImg1.emplace_back(GameObject::Create("dot1"));
        }
    }

    StateManager* progress = nullptr;
};

TEST_F(GameManagerKnifeTest, RimPointsAreSixteenDistinctPointsOnTheCircle) {
    GameManagerKnife* manager = CreateManager();
    manager->targetControl = CreateTarget({0, 0}, 2);
    manager->FillTargetPositions();

    const auto& points = manager->listTargetPos;
    ASSERT_EQ(points.size(), 16u);
    const float c = 2 * std::cos(22.5f * 3.14159265f / 180), s = 2 * std::sin(22.5f * 3.14159265f / 180);
    EXPECT_NEAR(points[0].x, 0, 1e-5);
    EXPECT_NEAR(points[0].y, 2, 1e-5);
    EXPECT_NEAR(points[3].x, 2, 1e-5);
    EXPECT_NEAR(points[3].y, 0, 1e-5);
    EXPECT_NEAR(points[10].x, c, 1e-4);
    EXPECT_NEAR(points[10].y, s, 1e-4);

    // In half degrees one 22.5-degree step is 45, so a point at 67.5 degrees is stored as 135, and
    // the remainder by 45 shows any point that is off the grid. The set drops repeats, so 16
    // entries mean 16 different directions.
    std::set<int> angles;  // in half degrees, so 22.5-degree steps stay exact
    for (const Vector2& p : points) {
        EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), 2, 1e-4);
        float degrees = std::atan2(p.y, p.x) * 180 / 3.14159265f;
        if (degrees < 0) degrees += 360;
        const int halfDegrees = static_cast<int>(std::lround(degrees * 2));
        EXPECT_EQ(halfDegrees % 45, 0) << degrees;
        angles.insert(halfDegrees);
    }
    EXPECT_EQ(angles.size(), 16u);
}

TEST_F(GameManagerKnifeTest, ItemsFaceAwayFromTheCentre) {
    struct Case {
        Vector2 point;
        float angle;
    };
    // The expected angle is the direction from the centre less 90 degrees, brought into 0 to 360:
    // right is 0 - 90 = 270, top is 90 - 90 = 0, and the upper right diagonal is 45 - 90 = 315.
    const Case cases[] = {
        {{2, 0}, 270},   // right
        {{-2, 0}, 90},   // left
        {{0, 2}, 0},     // top
        {{0, -2}, 180},  // bottom
        {{1.41421356f, 1.41421356f}, 315},
        {{-1.41421356f, -1.41421356f}, 135},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(GameManagerKnife::ItemAngle(c.point, {0, 0}), c.angle, 1e-3) << c.point.x << "," << c.point.y;
    // Only the direction from the centre counts.
    EXPECT_NEAR(GameManagerKnife::ItemAngle({5, 3}, {3, 3}), 270, 1e-3);
}

TEST_F(GameManagerKnifeTest, StateChangesAreAnnouncedOnceWithTheNewValueStored) {
    GameManagerKnife* manager = CreateManager();
    AddPageDots(manager, 1);
    std::vector<GameState> seen;
    std::vector<GameState> readBack;
    // The handler reads the state back through the instance while the event is still being raised,
    // so `readBack` matches `seen` only if the manager stores the new value before it announces
    // it.
    GameManagerKnife::GameStateChanged.Subscribe([&](GameState s) {
        seen.push_back(s);
        readBack.push_back(GameManagerKnife::Instance()->GameState());
    });

    EXPECT_EQ(manager->GameState(), GameState::GameOver);  // a new manager raises nothing
    manager->Revive();
    manager->Revive();
    manager->GameOver();
    manager->GameOver();
    EXPECT_EQ(seen, (std::vector<GameState>{GameState::Revive, GameState::GameOver}));
    EXPECT_EQ(readBack, seen);
}

TEST_F(GameManagerKnifeTest, GameOverResetsTheStageAndLightsTheFirstDotOnly) {
    GameManagerKnife* manager = CreateManager();
    AddPageDots(manager, 5);
    // Stage 4 becomes both the current and the highest stage, so the checks below can tell that
    // game over clears the first and keeps the second.
    progress->AddState(4);
    GameManagerKnife::paggingCount = 3;

    manager->GameOver();
    EXPECT_EQ(progress->CurrentState(), 0);
    EXPECT_EQ(progress->HighestState(), 4);
    EXPECT_TRUE(GameManagerKnife::IsRestart());
    EXPECT_EQ(GameManagerKnife::paggingCount, 3);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(manager->ActivePaggingImg[i]->activeSelf(), i == 0) << i;
        EXPECT_EQ(manager->ActivePaggingImg1[i]->activeSelf(), i == 0) << i;
    }

    manager->HomePageClick();
    EXPECT_FALSE(GameManagerKnife::IsRestart());
}

TEST_F(GameManagerKnifeTest, NewerManagerReplacesTheOlderOne) {
    GameManagerKnife* first = CreateManager();
    // The Ref turns false once its object is destroyed, whereas the plain pointer `first` would
    // dangle. No frame runs before the check, so the older object has to go while the second
    // manager is being added.
    Ref<GameObject> firstObject = first->gameObject();
    auto* second = GameObject::Create("GameManager")->AddComponent<GameManagerKnife>();
    EXPECT_EQ(GameManagerKnife::Instance(), second);
    EXPECT_FALSE(firstObject);
}

}  // namespace
