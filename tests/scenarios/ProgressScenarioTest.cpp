/*
 * Checks how the home, game-over and shop screens show a player's progress towards the next knife,
 * along with the gift's glow, the run's coin count and the fit of the labels. StartWith puts a
 * balance and unlocked knives in the store, begins a new run on it and waits for the home screen;
 * Forget wipes the store between the cases of one test. Expected prices, names and goals are
 * worked out from the scene data, so the tests follow changes to the catalogue. Elements are
 * looked up by their path in the canvas.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/collection/CharacterHandler.h"
#include "game/collection/CharacterInfo.h"
#include "game/collection/CharacterManager.h"
#include "game/economy/DailyRewardManager.h"
#include "game/flow/GameManagerKnife.h"
#include "game/fx/GameMoments.h"
#include "game/fx/KnifeGoal.h"
#include "game/fx/RunCoinsLabel.h"
#include "game/screens/UIManagerKnife.h"
#include "tests/scenarios/GameScenario.h"
#include "tests/scenarios/UiProbe.h"

using knifeByFernhollow::DailyRewardManager;

namespace {
constexpr const char* homePage = "Canvas/Home/Home page/";
constexpr const char* gameOver = "Canvas/Game over/";

bool InScene(const std::string& name) { return SceneManager::GetActiveScene().name() == name; }

bool OnHomeScreen() {
    UIManagerKnife* screens = UIManagerKnife::Instance();
    return InScene("knifegame") && screens && screens->HomeScreenUI->activeInHierarchy() &&
           GameManagerKnife::Instance() && GameManagerKnife::Instance()->GameState() == GameState::Prepare;
}

// An element that cannot be found counts as not shown, just like one that is inactive or has an
// inactive parent.
bool Shown(const std::string& path) {
    RectTransform* element = UiProbe::Find(path);
    return element && element->gameObject()->activeInHierarchy();
}

std::string TextAt(const std::string& path) {
    RectTransform* element = UiProbe::Find(path);
    Text* label = element ? element->GetComponent<Text>() : nullptr;
    return label ? label->text : "<no label at " + path + ">";
}
}  // namespace

// The bar towards the next knife, the shop's badge and the gift's glow, as a player's store
// leaves them: each knife's price and the catalogue's size come from the scene data.
class ProgressScenario : public GameScenario {
protected:
    // A run whose store holds `coins` and the knives at `bought` (catalogue indices) unlocked.
    void StartWith(int coins, const std::vector<int>& bought) {
        // The store is written and saved before NewRun, so that the new run starts with it.
        // Autoplay is switched off afterwards because it is a setting of the run just made.
        PlayerPrefs::SetInt("knife_COINS", coins);
        for (int i : bought) PlayerPrefs::SetInt(CharacterInfo::UnlockKey(Knives().at(i).characterName), 1);
        PlayerPrefs::Save();
        NewRun();
        game->autoplay = false;
        ASSERT_TRUE(game->RunUntil(OnHomeScreen, 300));
        game->RunFrames(2);
    }

    // A fresh store for the next case.
    void Forget() {
        // The game goes before its file does, so it cannot save the old store again. The run
        // started here gives the next StartWith an empty store to write to.
        game.reset();
        std::filesystem::remove(folder / "prefs.json");
        NewRun();
    }

    static const std::vector<KnifeCatalogueEntry>& Knives() { return RealSceneData().knives; }

    // Every knife that has a price, cheapest first by catalogue order among equals.
    static std::vector<int> PaidKnivesByPrice() {
        std::vector<int> paid;
        for (int i = 0; i < static_cast<int>(Knives().size()); ++i)
            if (!Knives()[i].isFree) paid.push_back(i);
        // A stable sort keeps equal prices in catalogue order: prices 50, 20, 20 at indices 1, 2,
        // 3 give 2, 3, 1. The expected goals rest on this order, so it must match the way
        // KnifeGoal settles a tie.
        std::stable_sort(paid.begin(), paid.end(),
                         [](int a, int b) { return Knives()[a].characterPrice < Knives()[b].characterPrice; });
        return paid;
    }
};

TEST_F(ProgressScenario, BarAndBadgeFollowTheCheapestLockedKnifeAgainstTheBalance) {
    const std::vector<int> paid = PaidKnivesByPrice();
    // The cases need a cheapest and a second cheapest knife, and at least one more to stay locked.
    ASSERT_GE(paid.size(), 3u);
    const int first = Knives()[paid[0]].characterPrice;
    const int second = Knives()[paid[1]].characterPrice;
    // The first case starts with one coin less than this price, which must not become a negative
    // balance.
    ASSERT_GT(first, 0);
    struct Case {
        const char* what;
        int coins;
        std::vector<int> bought;
        int goal;  // the knife the bar heads for; -1 when every knife is unlocked
        bool affordable;
    };
    std::vector<int> all = paid;
    // The first two cases sit on both sides of the price: at 100 coins, 99 shows no badge and 100
    // does. The third depends on the catalogue: with the next knife at 150 a balance of 100 is too
    // little, but if both cost 100 the badge stays on.
    const std::vector<Case> cases = {
        {"nothing bought, too few coins", first - 1, {}, paid[0], false},
        {"nothing bought, exactly the price", first, {}, paid[0], true},
        {"the cheapest bought, its price again left", first, {paid[0]}, paid[1], first >= second},
        {"the cheapest bought, enough for the next", second, {paid[0]}, paid[1], true},
        {"the catalogue complete", 7, all, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartWith(c.coins, c.bought);
        const KnifeGoal goal = KnifeGoal::Next();
        EXPECT_EQ(goal.index, c.goal);
        const std::string bar = std::string(homePage) + "Knife progress/";
        EXPECT_EQ(Shown(std::string(homePage) + "Shop/Badge"), c.affordable);
        // With no knife left to buy, the bar and the picture give way to the completion text.
        if (c.goal < 0) {
            EXPECT_FALSE(Shown(bar + "Bar"));
            EXPECT_FALSE(Shown(bar + "Next knife"));
            EXPECT_TRUE(Shown(bar + "Complete"));
        } else {
            EXPECT_TRUE(Shown(bar + "Bar"));
            EXPECT_FALSE(Shown(bar + "Complete"));
            // The balance comes first and is not cut off at the price: with 150 coins and a price
            // of 150 it reads "150 / 150".
            EXPECT_EQ(TextAt(bar + "Bar/Numbers"),
                      std::to_string(c.coins) + " / " + std::to_string(Knives()[c.goal].characterPrice));
            // The silhouette is the goal knife's own picture tinted black, so both the sprite and
            // the colour are checked.
            Image* silhouette = UiProbe::Find(bar + "Next knife")->GetComponent<Image>();
            EXPECT_EQ(silhouette->sprite, CharacterManager::Instance()->PictureOf(c.goal));
            EXPECT_EQ(silhouette->color, Color::black());
        }
        // StartWith only adds unlock keys and never clears them, so without this a knife bought in
        // one case would still be unlocked in the next.
        Forget();
    }
}

TEST_F(ProgressScenario, TheGiftGlowsWhileItIsDueAndTheCaptionStaysTheGames) {
    StartWith(0, {});
    const std::string glow = std::string(homePage) + "Gift/Glow";
    EXPECT_TRUE(Shown(glow)) << "a first run's gift is due at once";
    EXPECT_EQ(UIManagerKnife::Instance()->dailyRewardText->text, "Grap\nGift");

    // Starts the wait for the next gift; one frame later the glow and the caption must have
    // followed.
    DailyRewardManager::Instance()->ResetNextRewardTime();
    game->RunFrames(1);
    EXPECT_FALSE(Shown(glow)) << "the gift's timer runs";
    // Only the start of the caption is compared, as the rest depends on the time left. Searching
    // backwards from position 0 can match nowhere but at the start, so 0 means the caption begins
    // with these words.
    EXPECT_EQ(UIManagerKnife::Instance()->dailyRewardText->text.rfind("Wait for\n", 0), 0u);
}

// The game-over screen adds the run's coins and the bar beside the game's own objects: the best
// stage stays a bare number.
TEST_F(ProgressScenario, GameOverShowsTheRunsCoinsAndTheBarBesideTheBareBestStage) {
    StartWith(3, {});
    UiProbe::Tap(*game, std::string(homePage) + "Play");
    ASSERT_TRUE(game->RunUntil([] { return GameManagerKnife::Instance()->GameState() == GameState::Playing; }, 120));
    // The event is raised directly, without any apple being hit. The run's count goes up to 4
    // while the balance stays at 3, which is why the two labels below show different numbers.
    for (int i = 0; i < 4; ++i) GameMoments::ApplePaid.Invoke({0, 0}, {0, 1});
    game->input().KeyDown("o");
    game->RunFrames(1);
    game->input().KeyUp("o");
    ASSERT_TRUE(game->RunUntil([] { return UIManagerKnife::Instance()->reviveUI->activeInHierarchy(); }, 60));
    UiProbe::Tap(*game, "Canvas/Gameplay/Continue/No thanks");
    ASSERT_TRUE(game->RunUntil([] { return UIManagerKnife::Instance()->gameOverUI->activeInHierarchy(); }, 60));
    // Gives the labels a frame to update after the screen has come up.
    game->RunFrames(1);

    EXPECT_EQ(TextAt(std::string(gameOver) + "Run coins"), "+4 coins this run");
    EXPECT_TRUE(Shown(std::string(gameOver) + "Knife progress/Bar"));
    EXPECT_EQ(TextAt(std::string(gameOver) + "Knife progress/Bar/Numbers"),
              "3 / " + std::to_string(Knives()[PaidKnivesByPrice()[0]].characterPrice));
    // The store was fresh and the run ended on its first stage, so the best is a plain 1 with no
    // words around it.
    EXPECT_EQ(UIManagerKnife::Instance()->highestStateTxt->text, "1");

    // A restart begins a new run, whose apples are counted from none.
    UiProbe::Tap(*game, std::string(gameOver) + "Restart");
    ASSERT_TRUE(game->RunUntil([] { return GameManagerKnife::Instance()->GameState() == GameState::Playing; }, 300));
    // Back from 4 to 0: the count must not carry over into the restarted run.
    EXPECT_EQ(RunCoinsLabel::CoinsThisRun(), 0);
}

// The shop opens on the row of the next knife to buy, so a player far into the catalogue sees it
// without scrolling; with the first knives still to buy it stays at the top.
TEST_F(ProgressScenario, TheShopOpensOnTheNextKnifeToBuy) {
    const std::vector<int> paid = PaidKnivesByPrice();
    for (const bool farIn : {false, true}) {
        SCOPED_TRACE(farIn ? "most knives bought" : "nothing bought");
        // Far in, all the paid knives but the dearest are bought, so the goal is the last of the
        // price order; otherwise it is the first.
        const std::vector<int> bought = farIn ? std::vector<int>(paid.begin(), paid.end() - 1) : std::vector<int>{};
        StartWith(0, bought);
        UiProbe::Tap(*game, std::string(homePage) + "Shop");
        ASSERT_TRUE(game->RunUntil([] { return InScene("Character") && CharacterHandler::Instance(); }, 120));
        game->RunFrames(3);
        // The rectangles compared below are right only after the layout has been worked out for
        // the cells.
        UiProbe::SettleLayout();
        GridLayout* grid = CharacterHandler::Instance()->contentGrid.get();
        const int goal = farIn ? paid.back() : paid.front();
        RectTransform* cell = nullptr;
        // The goal is a catalogue index, so the cell is matched by the knife it shows and not by
        // its place among the children.
        for (int i = 0; i < grid->transform()->childCount(); ++i) {
            Transform* child = grid->transform()->GetChild(i);
            if (child->gameObject()->GetComponent<CharacterInfo>()->characterSequenceNumber == goal)
                cell = dynamic_cast<RectTransform*>(child);
        }
        ASSERT_NE(cell, nullptr);
        const Rect view = grid->rectTransform()->CanvasRect();
        const Rect shown = cell->CanvasRect();
        // Canvas y grows upwards, so y is a rectangle's lower edge. The whole cell has to lie
        // inside the view, with one unit allowed for rounding.
        EXPECT_GE(shown.y, view.y - 1) << "the next knife's cell is below the view";
        EXPECT_LE(shown.y + shown.height, view.y + view.height + 1) << "the next knife's cell is above the view";
        if (!farIn) {
            // A maximum scroll of 0 means the whole catalogue fits in the view. Then there is
            // nothing to scroll, and the far-in case asks only that the cell is visible.
            EXPECT_EQ(grid->scrollPosition(), 0);
        } else if (grid->maxScroll() > 0) {
            EXPECT_GT(grid->scrollPosition(), 0);
        }
        Forget();
    }
}

// The labels of the progress and the celebrations, each with the longest text it can show, on a
// phone-sized screen: none runs past its own rectangle.
TEST_F(ProgressScenario, ProgressAndCelebrationLabelsHoldTheirLongestTexts) {
    StartWith(0, {});
    std::string longestName;
    // Longest by the number of bytes in the name, not by its drawn width; the first of equally
    // long names is kept.
    for (const KnifeCatalogueEntry& knife : Knives())
        if (knife.characterName.size() > longestName.size()) longestName = knife.characterName;
    const std::string bar = std::string(homePage) + "Knife progress/";
    const std::string moments = "Canvas/Moments/";
    // The last boss gives the longest form of this line: a table of 20 bosses makes it "Boss 20 of
    // 20".
    const std::string bosses = std::to_string(RealSceneData().bossStates.size());
    const std::vector<std::pair<std::string, std::string>> labels = {
        {bar + "Bar/Numbers", "99999 / 99999"},
        {bar + "Complete", "Every knife is yours!"},
        {std::string(gameOver) + "Run coins", "+9999 coins this run"},
        {moments + "First clear!/Words", "First clear!"},
        {moments + "First clear!/Detail", "Stage 1000 cleared"},
        {moments + "Boss beaten!/Words", "Boss beaten!"},
        {moments + "Boss beaten!/Detail", "Your first boss!"},
        {moments + "Boss master!/Words", "Boss master!"},
        {moments + "Boss master!/Detail", "Boss " + bosses + " of " + bosses},
        {moments + "New record!/Words", "New record!"},
    };
    // These labels are all checked from the home screen, without playing to the moments or to the
    // game-over screen that would show them.
    for (const auto& [path, text] : labels) UiProbe::ExpectFits(path, text);

    // The new-knife banner belongs to the shop's canvas, so its labels can be measured only after
    // the shop scene has loaded.
    UiProbe::Tap(*game, std::string(homePage) + "Shop");
    ASSERT_TRUE(game->RunUntil([] { return InScene("Character") && CharacterHandler::Instance(); }, 120));
    UiProbe::ExpectFits("Shop canvas/Shop screen/Moments/New knife!/Words", "New knife!");
    UiProbe::ExpectFits("Shop canvas/Shop screen/Moments/New knife!/Detail", longestName);
}
