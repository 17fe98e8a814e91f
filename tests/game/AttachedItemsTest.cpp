/*
 * Checks the things that sit on a target: apples that pay a coin, and knives and obstacles that
 * fly off when the stage is finished. The fixture builds these objects by hand on top of
 * BoardTestWorld, and the tests then change the game manager's state, run frames and read coins,
 * parents, colliders and velocities. An apple accepts a contact while the game is being played and
 * pays once. Tests hold objects that may be destroyed through Ref, which turns false when the
 * object is gone. The last test covers the component that sets tag and layer.
 */
#include "engine/physics/EdgeCollider2D.h"
#include "game/board/CoinController.h"
#include "game/board/ObstacleController.h"
#include "game/board/SetTagAndLayer.h"
#include "game/board/StaticKnifeController.h"
#include "tests/game/BoardTestWorld.h"

namespace {
class AttachedItemsTest : public BoardTestWorld {
protected:
    // An apple on the rim at `position`, out of the rays' reach, with two inactive halves.
    CoinController* CreateApple(GameObject* target, Vector2 position) {
        GameObject* apple = GameObject::Create("Apple", target ? target->transform() : nullptr);
        apple->layer = LayerMask::IgnoreRaycast;
        // The position is set after parenting and in world space, so callers give board
        // coordinates whatever the target's own position. Without a target the apple stands free
        // in the scene.
        apple->transform()->SetPosition({position.x, position.y, 0});
        apple->AddComponent<SpriteRenderer>();
        auto* body = apple->AddComponent<Rigidbody2D>();
        body->SetBodyType(RigidbodyType2D::Kinematic);
        auto* box = apple->AddComponent<BoxCollider2D>();
        box->SetSize({0.6f, 0.6f});
        // As a trigger the box reports contacts without pushing anything, which lets a knife pass
        // through.
        box->SetIsTrigger(true);
        // The controller is added after the body and the box, so both are already on the object
        // when it starts.
        auto* coin = apple->AddComponent<CoinController>();
        for (float side : {-0.2f, 0.2f}) {
            GameObject* half = GameObject::Create("Half", apple->transform());
            half->transform()->SetLocalPosition({side, 0, 0});
            half->AddComponent<Rigidbody2D>()->SetGravityScale(0);
            // The halves get their bodies first and are then switched off, so they take no part
            // until the apple bursts.
            half->SetActive(false);
            coin->coinPieces.emplace_back(half->GetComponent<Rigidbody2D>());
        }
        return coin;
    }

    template <class Item>
    Item* CreateRimItem(GameObject* target, Vector2 position) {
        GameObject* item = GameObject::Create("Item", target->transform());
        item->tag = "Finish";
        item->transform()->SetPosition({position.x, position.y, 0});
        auto* body = item->AddComponent<Rigidbody2D>();
        body->SetBodyType(RigidbodyType2D::Kinematic);
        body->SetGravityScale(0);
        // An obstacle is given an edge collider and other items a box, matching the collider each
        // controller exposes to the tests.
        if constexpr (std::is_same_v<Item, ObstacleController>) item->AddComponent<EdgeCollider2D>();
        else item->AddComponent<BoxCollider2D>();
        return item->template AddComponent<Item>();
    }

    // Playing without a turning target: the game manager has no stage curves in these tests.
    void StartPlaying() {
        GiveSpareKnives(2);
        manager->PlayingGame();
    }
};
}  // namespace

TEST_F(AttachedItemsTest, KnifeThroughAnApplePaysExactlyOneCoinAndStillSticks) {
    GameObject* target = CreateTarget(false);
    Ref<CoinController> apple = CreateApple(target, {0, 0});
    DynamicKnifeController* knife = CreateKnife({0, -5});
    StartPlaying();
    RunFrames(1);
    int before = coins->Coins();
    audio->ClearRecord();

    knife->MoveUp(30);
    // Stops as soon as the knife has a parent, meaning it has stuck, and gives up after 60 frames
    // so that a miss ends in a failed check rather than an endless loop.
    for (int i = 0; i < 60 && !knife->transform()->parent(); ++i) engine->RunFrame();

    EXPECT_EQ(coins->Coins(), before + 1);
    EXPECT_FALSE(apple) << "the apple is gone after its first accepted contact";
    EXPECT_EQ(knife->transform()->parent(), target->transform()) << "the knife's flight is not affected";
    // Further frames would reveal a second payment arriving late.
    RunFrames(5);
    EXPECT_EQ(coins->Coins(), before + 1);
}

TEST_F(AttachedItemsTest, TwoKnivesReachingAnAppleInOnePhysicsStepPayOneCoin) {
    GameObject* target = CreateTarget(false);
    Ref<CoinController> apple = CreateApple(target, {2, 2});
    StartPlaying();
    RunFrames(1);
    const int before = coins->Coins();
    // The centres 1.9 and 2.1 both lie within the apple's box, which spans 1.7 to 2.3, so the two
    // contacts begin together.
    for (float side : {-0.1f, 0.1f}) {
        GameObject* knife = CreateBlocker({2 + side, 2}, {0.3f, 1.2f});
        knife->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    }
    RunFrames(3);
    EXPECT_FALSE(apple);
    EXPECT_EQ(coins->Coins(), before + 1);
}

TEST_F(AttachedItemsTest, ContactsOutsidePlayingAreIgnored) {
    GameObject* target = CreateTarget(false);
    Ref<CoinController> apple = CreateApple(target, {0, 0});
    RunFrames(1);
    // A new manager starts in GameOver; Revive is the other state reachable without a stage.
    for (bool revive : {false, true}) {
        if (revive) manager->Revive();
        // Each state gets a fresh body and so a new contact. The old one is destroyed and given a
        // frame to go before the next state is tried.
        GameObject* passing = CreateBlocker({0, 0}, {0.3f, 1.2f});
        passing->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        RunFrames(2);
        Object::Destroy(passing);
        RunFrames(1);
    }
    EXPECT_TRUE(apple);
    EXPECT_EQ(coins->Coins(), 0);
}

TEST_F(AttachedItemsTest, FinishedStageSendsEveryItemOffTheTarget) {
    // The items find the target by its controller: without one they would push from their own centre.
    GameObject* target = CreateTarget();
    Ref<StaticKnifeController> knife = CreateRimItem<StaticKnifeController>(target, {1.6f, 2.2f});
    Ref<ObstacleController> obstacle = CreateRimItem<ObstacleController>(target, {0, 3.8f});
    CoinController* apple = CreateApple(target, {-1.6f, 2.2f});
    RunFrames(1);

    // Detaching and switching off the colliders is checked straight after this call, while the
    // velocities are read one frame later.
    manager->FinishState();
    EXPECT_EQ(knife->transform()->parent(), nullptr);
    EXPECT_FALSE(knife->boxCollider->enabled());
    EXPECT_FALSE(obstacle->edgeCollider->enabled());
    EXPECT_TRUE(apple->boxCollider->enabled()) << "an apple keeps its collider";
    RunFrames(1);
    EXPECT_GT(knife->rigid->velocity().x, 0.0f) << "the knife on the right flies right";
    EXPECT_GT(obstacle->rigid->velocity().y, 0.0f) << "the obstacle above flies up";
    EXPECT_GT(apple->rigid->velocity().y, 0.0f) << "apples go up, whatever side they are on";

    // Loose knives and obstacles remove themselves, and by now, a little over two seconds after
    // the finish, both must be gone.
    RunSeconds(2.1f);
    EXPECT_FALSE(knife);
    EXPECT_FALSE(obstacle);
}

TEST_F(AttachedItemsTest, CoinFlightAppleBurstsWhenItStopsRising) {
    CoinController* apple = CreateApple(nullptr, {0, -8});
    Ref<GameObject> appleObject = apple->gameObject();
    apple->PlayRewardCoinsEffect();
    float highest = -8;
    // The height is read before each frame, because the frame may destroy the apple. The limit of
    // 300 frames ends the loop if it never bursts.
    for (int i = 0; i < 300 && appleObject; ++i) {
        highest = std::max(highest, appleObject->transform()->position().y);
        engine->RunFrame();
    }
    EXPECT_FALSE(appleObject) << "burst at the top of its flight";
    EXPECT_GT(highest, -8.0f);
    EXPECT_EQ(coins->Coins(), 0) << "the coin flight pays nothing itself";
}

TEST_F(AttachedItemsTest, TagAndLayerDefaultWhenEmpty) {
    GameObject* object = GameObject::Create("Tagged");
    object->tag = "Finish";
    object->layer = LayerMask::UI;
    // Both names are empty here, so adding the component already replaces the values set above
    // with the defaults.
    object->AddComponent<SetTagAndLayer>();
    EXPECT_EQ(object->tag, "Untagged");
    EXPECT_EQ(object->layer, LayerMask::Default);

    GameObject* named = GameObject::Create("Named");
    auto* setter = named->AddComponent<SetTagAndLayer>();
    setter->tagName = "Finish";
    setter->layerName = "Ignore Raycast";
    // The names were filled in after the component had been added, so the object is switched off
    // and on to make it apply them.
    named->SetActive(false);
    named->SetActive(true);
    EXPECT_EQ(named->tag, "Finish");
    EXPECT_EQ(named->layer, LayerMask::IgnoreRaycast);
}
