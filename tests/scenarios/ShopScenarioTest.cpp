/*
 * Drives the knife shop through its drawn buttons and checks the purchase from balance to thrown
 * knife, the refusal when coins are short, and the fit of the cell labels. StartWithCoins stores a
 * balance and starts a new run on it, and OpenShop then goes from the home screen to the shop
 * scene; the tests call them in that order before touching CharacterHandler. ClickEntry picks a
 * knife, and the Unlock button acts on the one picked last.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextCache.h"
#include "engine/ui/UIModule.h"
#include "game/board/DynamicKnifeController.h"
#include "game/collection/CharacterHandler.h"
#include "game/collection/CharacterInfo.h"
#include "game/collection/CharacterManager.h"
#include "game/economy/CoinManager.h"
#include "game/flow/GameManagerKnife.h"
#include "game/screens/UIManagerKnife.h"
#include "tests/scenarios/GameScenario.h"
#include "tests/scenarios/UiProbe.h"

using knifeByFernhollow::CoinManager;

namespace {
// Wrapped in std::string where it is used, since two character pointers cannot be joined with +.
constexpr const char* shopScreen = "Shop canvas/Shop screen/";
// Both constants index the scene data's knives, the grid cells and CharacterManager alike, so
// reordering the catalogue changes which knives these tests buy.
constexpr int butterBuddy = 1;  // the cheapest knife that is not free
constexpr int fernLeaf = 2;     // dearer than Butter Buddy

bool InScene(const std::string& name) { return SceneManager::GetActiveScene().name() == name; }

// Needs the shop open and its grid filled. The cell is looked up anew on each call, so no pointer
// is kept across a scene change.
CharacterInfo* GridEntry(int index) {
    Transform* grid = CharacterHandler::Instance()->contentGrid->transform();
    return grid->GetChild(index)->gameObject()->GetComponent<CharacterInfo>();
}
}  // namespace

// The knife shop as the player reaches it: from the home screen's shop button, with a balance
// stored before the run, pressing the grid cells and the shop's own buttons where they are drawn.
class ShopScenario : public GameScenario {
protected:
    void StartWithCoins(int coins) {
        // Stored and saved before NewRun, so the new run finds the balance at its start; the last
        // assertion confirms that it was read.
        PlayerPrefs::SetInt("knife_COINS", coins);
        PlayerPrefs::Save();
        NewRun();
        game->autoplay = false;
        ASSERT_TRUE(game->RunUntil([] { return OnHomeScreen(); }, 300));
        ASSERT_EQ(CoinManager::Instance()->Coins(), coins);
    }

    // Static, so that lambdas without a capture can call it. The scene name is tested as well as
    // the managers, because the shop is a scene of its own.
    static bool OnHomeScreen() {
        UIManagerKnife* screens = UIManagerKnife::Instance();
        return InScene("knifegame") && screens && screens->HomeScreenUI->activeInHierarchy() &&
               GameManagerKnife::Instance() && GameManagerKnife::Instance()->GameState() == GameState::Prepare;
    }

    void OpenShop() {
        UiProbe::Tap(*game, "Canvas/Home/Home page/Shop");
        // Both conditions matter: the scene can be active before its handler exists, and the tests
        // use the handler straight away.
        ASSERT_TRUE(game->RunUntil([] { return InScene("Character") && CharacterHandler::Instance(); }, 120));
        game->RunFrames(2);  // the grid fills at the screen's start
    }

    // Presses where the cell is drawn instead of calling its handler, so a cell that is covered or
    // misplaced fails too.
    void ClickEntry(int index) { UiProbe::Tap(*game, *GridEntry(index)->GetComponent<RectTransform>()); }

    // Comparing the returned pointers asks for the very same Sprite object, not merely an equal
    // picture.
    static std::shared_ptr<Sprite> PictureOf(int index) { return CharacterManager::Instance()->PictureOf(index); }
};

TEST_F(ShopScenario, ExactBalanceBuysAndSelectsTheKnifeWhichIsThenThrown) {
    const int price = RealSceneData().knives.at(butterBuddy).characterPrice;
    // The balance equals the price, the edge case of the affordability check: a comparison that
    // asked for more than the price would refuse this purchase.
    StartWithCoins(price);
    OpenShop();
    CharacterHandler* shop = CharacterHandler::Instance();
    ASSERT_EQ(shop->contentGrid->transform()->childCount(), static_cast<int>(RealSceneData().knives.size()));
    EXPECT_EQ(shop->totalCoinTxt->text, std::to_string(price));
    // Nothing has been picked yet, so there is nothing to buy; the button appears after the click
    // below.
    EXPECT_FALSE(shop->unlockBtn->activeSelf());

    ClickEntry(butterBuddy);
    EXPECT_EQ(shop->characterPriceTxt->text, std::to_string(price));
    EXPECT_EQ(shop->buyText->text, "BUY");
    ASSERT_TRUE(shop->unlockBtn->activeInHierarchy());
    // A knife not yet owned is shown as a black silhouette, and buying it turns the tint to white.
    EXPECT_EQ(GridEntry(butterBuddy)->knifeImg->color, Color::black());

    // One press both buys and selects. The checks below follow it through the balance (price -
    // price = 0), the cell, the button's text, the selection and the stored unlock.
    UiProbe::Tap(*game, std::string(shopScreen) + "Unlock");
    EXPECT_EQ(CoinManager::Instance()->Coins(), 0);
    EXPECT_EQ(shop->totalCoinTxt->text, "0");
    EXPECT_EQ(GridEntry(butterBuddy)->txt->text, "Unlocked");
    EXPECT_EQ(GridEntry(butterBuddy)->knifeImg->color, Color::white());
    EXPECT_EQ(shop->buyText->text, "Select");
    EXPECT_EQ(shop->selectedKnifeMy->color, shop->unlockedColor);
    EXPECT_EQ(CharacterManager::Instance()->SelectedIndex(), butterBuddy);
    // Ownership is kept as 1 under a key of its own, apart from the selection.
    EXPECT_EQ(PlayerPrefs::GetInt("BUTTER BUDDY", 0), 1);
    EXPECT_TRUE(shop->unlockedParticle->gameObject()->activeSelf());

    UiProbe::Tap(*game, std::string(shopScreen) + "Back");
    ASSERT_TRUE(game->RunUntil([] { return OnHomeScreen(); }, 300));
    EXPECT_EQ(UIManagerKnife::Instance()->knifeImg->sprite, PictureOf(butterBuddy));

    UiProbe::Tap(*game, "Canvas/Home/Home page/Play");
    ASSERT_TRUE(game->RunUntil(
        [] {
            GameManagerKnife* manager = GameManagerKnife::Instance();
            // The knife is part of the condition because it is dereferenced right after the wait.
            return manager->GameState() == GameState::Playing && manager->currentDynamicKnifeControl;
        },
        300));
    SpriteRenderer* thrown = GameManagerKnife::Instance()->currentDynamicKnifeControl->GetComponent<SpriteRenderer>();
    EXPECT_EQ(thrown->sprite, PictureOf(butterBuddy));
    // If both knives shared one picture, the picture checks above would hold even with the
    // selection lost.
    EXPECT_NE(PictureOf(butterBuddy), PictureOf(0));
}

// The BUY button stays up from an affordable knife; on a dearer one it answers with the popup.
TEST_F(ShopScenario, ShortBalanceOpensTheNotEnoughCoinsPopupAndChargesNothing) {
    // One coin more than the cheaper knife costs, and by the assertion below still less than the
    // dearer one.
    const int coins = RealSceneData().knives.at(butterBuddy).characterPrice + 1;
    ASSERT_LT(coins, RealSceneData().knives.at(fernLeaf).characterPrice);
    StartWithCoins(coins);
    OpenShop();
    CharacterHandler* shop = CharacterHandler::Instance();

    // The order counts: the affordable knife brings the button up, and the second click moves the
    // choice to the dearer one while the button stays.
    ClickEntry(butterBuddy);
    ClickEntry(fernLeaf);
    EXPECT_EQ(shop->characterPriceTxt->text, std::to_string(RealSceneData().knives.at(fernLeaf).characterPrice));
    EXPECT_EQ(shop->buyText->text, "BUY");
    EXPECT_FALSE(shop->notEnoghCoinPopUp->activeSelf());

    UiProbe::Tap(*game, std::string(shopScreen) + "Unlock");
    EXPECT_TRUE(shop->notEnoghCoinPopUp->activeInHierarchy());
    EXPECT_EQ(CoinManager::Instance()->Coins(), coins);
    EXPECT_FALSE(GridEntry(fernLeaf)->IsUnlocked());
    EXPECT_NE(GridEntry(fernLeaf)->txt->text, "Unlocked");
    // Knife 0 is still selected: a refused purchase changes neither the balance, the unlock nor
    // the selection.
    EXPECT_EQ(CharacterManager::Instance()->SelectedIndex(), 0);

    // Its close button shuts it again.
    game->RunFrames(30);
    UiProbe::Tap(*game, std::string(shopScreen) + "Not enough coins/Card/Close");
    // The popup is expected gone only after these frames, which leaves room for a closing
    // animation.
    game->RunFrames(30);
    EXPECT_FALSE(shop->notEnoghCoinPopUp->activeSelf());
}

// Every cell's label, "Unlocked" included, is drawn within its own box, and the box within
// the cell.
TEST_F(ShopScenario, EveryCellLabelFitsItsCell) {
    StartWithCoins(0);
    OpenShop();
    // The boxes below are read in pixels, so the layout has to be final before the first one is
    // measured.
    UiProbe::SettleLayout();
    TextCache& texts = Engine::Current().GetModule<UIModule>()->textCache();
    const int cells = CharacterHandler::Instance()->contentGrid->transform()->childCount();
    for (int i = 0; i < cells; ++i) {
        const Text& label = *GridEntry(i)->txt;
        const Rect cell = UiProbe::PixelRect(*GridEntry(i)->GetComponent<RectTransform>());
        const Rect box = UiProbe::PixelRect(*label.rectTransform());
        // Width of the text as the cache renders it in the label's own style, compared with the
        // box in pixels. A label that shrinks to fit is exempt, since its full width may exceed
        // the box.
        const float width = static_cast<float>(texts.Get(label.Style())->width());
        EXPECT_TRUE(label.shrinkToFit || width <= box.width) << label.text << " is wider than its box";
        // Only the left and right edges are compared, and without any slack.
        EXPECT_GE(box.x, cell.x) << label.text;
        EXPECT_LE(box.x + box.width, cell.x + cell.width) << label.text;
    }
    // Ties the loop to a real "Unlocked" label: knife 0 has to show it even with an empty balance.
    EXPECT_EQ(GridEntry(0)->txt->text, "Unlocked") << "the case under test";
}
