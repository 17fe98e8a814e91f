/*
 * Drives the knife shop by calling its click and button handlers directly, then reads back labels,
 * colours, active flags, the balance, stored preferences and recorded sounds. The fixture's setup
 * creates the services and only registers the shop scene; OpenShop seeds the wallet and the stored
 * selection, loads that scene, and BuildShop then points `shop` at the new screen. A test must
 * therefore call OpenShop before it uses `shop` or GridEntries. Checks that depend on time or on a
 * scene change step the engine with RunFrames.
 */
#include "game/collection/CharacterHandler.h"

#include <cmath>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/platform/DeviceModule.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenEvents.h"
#include "game/audio/SoundManager.h"
#include "game/collection/CharacterInfo.h"
#include "game/collection/CharacterManager.h"
#include "game/economy/CoinManager.h"
#include "tests/game/FlowTestWorld.h"

using knifeByFernhollow::CoinManager;
using knifeByFernhollow::SoundManager;

namespace {

// One line of the catalogue. Tests reach a knife by its position in `rows`, so reordering or
// repricing the rows changes what they check.
struct KnifeRow {
    const char* name;
    int price;
    bool isFree;
};

// The services of the first scene, a catalogue of four knives, and a bare "Character" scene
// with the shop screen wired as the scene builder wires it.
class CharacterHandlerTest : public FlowTestWorld {
protected:
    // The engine comes from the base class, so its SetUp has to run before modules and objects are
    // added. The shop is not built here: that waits for the scene load, which lets each test
    // choose its balance and selection first.
    void SetUp() override {
        FlowTestWorld::SetUp();
        audio = engine->AddModule(std::make_unique<AudioModule>(AudioOutput::Silent));
        device = engine->AddModule(std::make_unique<DeviceModule>(DeviceSettings{}));
        wallet = GameObject::Create("Wallet")->AddComponent<CoinManager>();
        GameObject* soundObject = GameObject::Create("Sounds");
        soundObject->AddComponent<AudioSource>();
        sounds = soundObject->AddComponent<SoundManager>();
        // PlayedClips reports these names, so they are what the sound checks compare against.
        sounds->button.clip = Clip("button");
        sounds->unlock.clip = Clip("unlock");
        catalogue = GameObject::Create("Catalogue")->AddComponent<CharacterManager>();
        engine->RegisterScene("Character", [this](Scene&) { BuildShop(); });
    }

    static std::shared_ptr<AudioClip> Clip(const std::string& name) {
        // 800 zero samples at 8000 per second in one channel give 0.1 s of silence; only the
        // clip's name matters to the tests.
        std::vector<float> samples(800, 0.0f);
        return AudioClip::FromSamples(name, samples.data(), samples.size(), 1, 8000);
    }

    // Picture is created before Price and Apple so that it is the entry's first child, where a
    // catalogue entry keeps its picture.
    GameObject* KnifeTemplate(const KnifeRow& row) {
        GameObject* entry = GameObject::CreateTemplateWith<RectTransform>(row.name);
        GameObject* picture = GameObject::CreateWith<RectTransform>("Picture", entry->transform());
        auto sprite = std::make_shared<Sprite>();
        // The sprite carries the knife's name so that PictureName can tell which knife a renderer
        // or image is showing.
        sprite->name = row.name;
        picture->AddComponent<Image>()->sprite = sprite;
        auto* info = entry->AddComponent<CharacterInfo>();
        info->characterName = row.name;
        info->characterPrice = row.price;
        info->isFree = row.isFree;
        info->txt = GameObject::CreateWith<RectTransform>("Price", entry->transform())->AddComponent<Text>();
        info->appleimage = GameObject::CreateWith<RectTransform>("Apple", entry->transform());
        return entry;
    }

    // Builds a popup with two named animations: `open` scales it from 0 to 1 in 0.3 s, `close`
    // scales it back and then deactivates it. The names must be the ones the shop plays, since the
    // tests compare them with playingName().
    GameObject* Popup(const std::string& name, const std::string& open, const std::string& close) {
        GameObject* popup = GameObject::CreateWith<RectTransform>(name);
        auto* tweens = popup->AddComponent<TweenEvents>();
        TweenEvents::Animation opening;
        opening.steps = {TweenStep::Scale({0, 0}, {1, 1}, 0.3f)};
        tweens->Add(open, opening);
        TweenEvents::Animation closing;
        closing.steps = {TweenStep::Scale({1, 1}, {0, 0}, 0.3f)};
        closing.deactivateAtEnd = true;
        tweens->Add(close, closing);
        // Starts hidden, so a popup found active later was opened by the shop.
        popup->SetActive(false);
        return popup;
    }

    // The catalogue's templates are made with the shop: a test needs them for one load only.
    void BuildShop() {
        // Entries from an earlier load would otherwise stay in the list, and a second load would
        // leave eight for four rows.
        catalogue->characters.clear();
        for (const KnifeRow& row : rows) catalogue->characters.emplace_back(KnifeTemplate(row));
        GameObject* screen = GameObject::CreateWith<RectTransform>("Shop");
        shop = screen->AddComponent<CharacterHandler>();
        shop->selectedKnife = GameObject::Create("Preview")->AddComponent<SpriteRenderer>();
        shop->selectedKnifeMy =
            GameObject::CreateWith<RectTransform>("PreviewUi", screen->transform())->AddComponent<Image>();
        GameObject* effect = GameObject::Create("UnlockEffect");
        shop->unlockedParticle = effect->AddComponent<ParticleSystem>();
        // The lifetime and its multiplier differ from each other and from their product, 1 s, so
        // the unlock test can tell which one sets how long the effect stays.
        shop->unlockedParticle->startLifetime = 0.5f;
        shop->unlockedParticle->startLifetimeMultiplier = 2.0f;
        shop->contentGrid =
            GameObject::CreateWith<RectTransform>("Grid", screen->transform())->AddComponent<GridLayout>();
        auto label = [&](const char* name) {
            return GameObject::CreateWith<RectTransform>(name, screen->transform())->AddComponent<Text>();
        };
        shop->totalCoinTxt = label("Coins");
        shop->characterPriceTxt = label("Price");
        shop->buyText = label("Caption");
        shop->characterPriceUI = GameObject::CreateWith<RectTransform>("PriceUi", screen->transform());
        // The price panel and the unlock button both start hidden, so a test that finds one active
        // knows a click showed it.
        shop->characterPriceUI->SetActive(false);
        shop->unlockBtn = GameObject::CreateWith<RectTransform>("Unlock", screen->transform());
        shop->unlockBtn->SetActive(false);
        shop->watchVideoBtn = GameObject::CreateWith<RectTransform>("FreeCoins", screen->transform());
        shop->rewardCoinPopUp = Popup("Reward", "FreeCoinPanelOpen", "FreeCoinPanelClose");
        shop->notEnoghCoinPopUp = Popup("NotEnough", "NotEnoughAppleOpen", "NotEnoughAppleClose");
        shop->NoInternetPanel = Popup("NoInternet", "NoInternetPanelOpen", "NoInternetPanelClose");
        shop->raysObject = GameObject::CreateWith<RectTransform>("Rays", screen->transform());
    }

    // Opens the shop with `coins` in the wallet and `selected` stored as the selection.
    void OpenShop(int coins, int selected = 0) {
        // Adding the difference makes the balance end at `coins` whatever the wallet held: from
        // 10, asking for 70 adds 60.
        wallet->AddCoins(coins - wallet->Coins());
        // Stored before the load because the screen takes the knife it first shows from this
        // value.
        Store().SetInt("knife_CURRENT_CHARACTER", selected);
        engine->LoadScene("Character");
        RunFrames(2);  // the grid's copies start in the frame after the shop
        // Drops anything recorded while the shop opened, so PlayedClips lists only what the test
        // itself sets off.
        audio->ClearRecord();
    }

    // Returns the copies under the grid in child order, not the catalogue's templates. Call it
    // after OpenShop; the pointers belong to the loaded scene.
    std::vector<CharacterInfo*> GridEntries() const {
        std::vector<CharacterInfo*> entries;
        Transform* grid = shop->contentGrid->transform();
        for (int i = 0; i < grid->childCount(); ++i)
            entries.push_back(grid->GetChild(i)->gameObject()->GetComponent<CharacterInfo>());
        return entries;
    }

    std::vector<std::string> PlayedClips() const {
        std::vector<std::string> names;
        for (const PlayRecord& r : audio->Record()) names.push_back(r.clipName);
        return names;
    }

    // A missing sprite reads as "none", so the comparison fails with a clear message instead of
    // dereferencing null.
    static std::string PictureName(const std::shared_ptr<Sprite>& sprite) { return sprite ? sprite->name : "none"; }

    // Knife 0 is free; the others are for sale.
    const std::vector<KnifeRow> rows{
        {"steel", 0, true}, {"Cleaver", 40, false}, {"dagger", 25, false}, {"saber", 300, false}};
    // None of these pointers own anything. SetUp fills them all except `shop`, which BuildShop
    // sets on each load.
    AudioModule* audio = nullptr;
    DeviceModule* device = nullptr;
    CoinManager* wallet = nullptr;
    SoundManager* sounds = nullptr;
    CharacterManager* catalogue = nullptr;
    CharacterHandler* shop = nullptr;
};

TEST_F(CharacterHandlerTest, OpeningFillsTheGridInCatalogueOrderAndShowsTheStoredKnife) {
    // Index 2 is not the default 0, so seeing the dagger proves that the stored selection was
    // read.
    OpenShop(70, 2);

    std::vector<CharacterInfo*> entries = GridEntries();
    ASSERT_EQ(entries.size(), rows.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i]->characterSequenceNumber, static_cast<int>(i));
        EXPECT_EQ(PictureName(entries[i]->knifeImg->sprite), rows[i].name);
        EXPECT_EQ(entries[i]->charHandler.get(), shop);
    }
    EXPECT_EQ(entries[0]->txt->text, "Unlocked");  // the free knife
    EXPECT_EQ(entries[1]->txt->text, "40");
    // A knife not yet bought is tinted black, which leaves only its silhouette; buying it turns
    // the tint white.
    EXPECT_EQ(entries[1]->knifeImg->color, Color::black());

    EXPECT_EQ(PictureName(shop->selectedKnife->sprite), "dagger");
    EXPECT_EQ(PictureName(shop->selectedKnifeMy->sprite), "dagger");
    EXPECT_EQ(shop->selectedCharInfo->gameObject(), catalogue->characters[2].get());  // the template itself
    EXPECT_EQ(shop->totalCoinTxt->text, "70");
    // BuildShop leaves the effect's object active, so it is the shop that hides it on opening.
    EXPECT_FALSE(shop->unlockedParticle->gameObject()->activeSelf());
    EXPECT_EQ(CharacterHandler::Instance(), shop);
}

TEST_F(CharacterHandlerTest, ClickingAKnifeShowsItsPriceOrSelectsIt) {
    // 30 lies between the dagger's 25 and the cleaver's 40, so one balance gives both an
    // affordable knife and, with the saber at 300, one out of reach.
    OpenShop(30);
    std::vector<CharacterInfo*> entries = GridEntries();

    entries[3]->HandleOnClick();  // 300: more than the balance
    EXPECT_EQ(shop->selectedCharInfo.get(), entries[3]);
    EXPECT_EQ(PictureName(shop->selectedKnifeMy->sprite), "saber");
    EXPECT_EQ(shop->selectedKnife->color, Color::black());
    EXPECT_EQ(shop->selectedKnifeMy->color, Color::black());
    EXPECT_TRUE(shop->characterPriceUI->activeSelf());
    EXPECT_EQ(shop->characterPriceTxt->text, "300");
    EXPECT_EQ(shop->buyText->text, "BUY");
    EXPECT_FALSE(shop->unlockBtn->activeSelf());
    // Looking at a locked knife makes no sound; the click is heard only when a knife is selected.
    EXPECT_TRUE(PlayedClips().empty());

    entries[2]->HandleOnClick();  // 25: affordable, so the button shows
    EXPECT_TRUE(shop->unlockBtn->activeSelf());
    entries[3]->HandleOnClick();  // the button is never hidden again by a dear knife
    EXPECT_TRUE(shop->unlockBtn->activeSelf());

    entries[0]->HandleOnClick();  // free: selected at once, with the click
    EXPECT_EQ(shop->selectedKnife->color, Color::white());
    EXPECT_EQ(shop->characterPriceTxt->text, "");
    EXPECT_EQ(shop->buyText->text, "Select");
    EXPECT_EQ(catalogue->SelectedIndex(), 0);
    EXPECT_EQ(PlayedClips(), std::vector<std::string>{"button"});
    // Clicking never spends: after four clicks the 30 coins are still there. Only UnlockBtn buys.
    EXPECT_EQ(wallet->Coins(), 30);
}

TEST_F(CharacterHandlerTest, UnlockWithTheExactBalanceBuysRetintsAndSelects) {
    // Exactly the cleaver's price, so the purchase must accept a balance equal to the price and
    // leave 40 - 40 = 0.
    OpenShop(40);
    CharacterInfo* cleaver = GridEntries()[1];
    cleaver->HandleOnClick();
    ASSERT_TRUE(shop->unlockBtn->activeSelf());

    // Acts on the entry clicked last, so the click above has to come first.
    shop->UnlockBtn();
    EXPECT_EQ(wallet->Coins(), 0);
    EXPECT_EQ(shop->totalCoinTxt->text, "0");
    // The purchase is stored under the name in upper case, so "Cleaver" is found as "CLEAVER".
    EXPECT_EQ(Store().GetInt("CLEAVER"), 1);
    EXPECT_EQ(cleaver->knifeImg->color, Color::white());
    EXPECT_EQ(cleaver->txt->text, "Unlocked");
    EXPECT_FALSE(cleaver->appleimage->activeSelf());
    EXPECT_EQ(shop->buyText->text, "Select");
    EXPECT_EQ(shop->selectedKnifeMy->color, Color::white());
    Store().WaitForSaves();  // the forced save starts at once and runs beside the game
    // A second store opened on the same folder sees only what has reached the disk, while Store()
    // would also show unsaved values.
    EXPECT_EQ(PreferenceStore(folder).GetInt("knife_CURRENT_CHARACTER"), 1);
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"unlock", "button", "button"}));

    // The effect shows for its start-lifetime multiplier (2 s, not 0.5 s x 2), then hides.
    GameObject* effect = shop->unlockedParticle->gameObject();
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_TRUE(shop->unlockedParticle->isPlaying());
    // The rays test's 30 degrees in 30 frames at 60 degrees per second means 60 frames a second.
    // So 115 frames are about 1.92 s, just short of the 2 s, and 10 more make about 2.08 s, just
    // past it.
    RunFrames(115);
    EXPECT_TRUE(effect->activeSelf());
    RunFrames(10);
    EXPECT_FALSE(effect->activeSelf());

    shop->UnlockBtn();  // already bought: selected again, nothing charged
    EXPECT_EQ(wallet->Coins(), 0);
}

TEST_F(CharacterHandlerTest, TooFewCoinsOpenThePopupAndLeaveTheWallet) {
    // One coin short of the dagger's 25.
    OpenShop(24);
    CharacterInfo* dagger = GridEntries()[2];
    dagger->HandleOnClick();
    shop->UnlockBtn();

    EXPECT_EQ(wallet->Coins(), 24);
    EXPECT_FALSE(dagger->IsUnlocked());
    EXPECT_EQ(dagger->knifeImg->color, Color::black());
    EXPECT_TRUE(shop->notEnoghCoinPopUp->activeSelf());
    EXPECT_EQ(shop->notEnoghCoinPopUp->GetComponent<TweenEvents>()->playingName(), "NotEnoughAppleOpen");
    // Clicking the dagger only previewed it: the stored selection stays on the steel knife until
    // an unlocked one is chosen.
    EXPECT_EQ(catalogue->SelectedIndex(), 0);
    EXPECT_TRUE(PlayedClips().empty());

    shop->CloseNotEnoughApple();
    // Only the start of the closing is checked; the popup stays active until the 0.3 s animation
    // ends.
    EXPECT_EQ(shop->notEnoghCoinPopUp->GetComponent<TweenEvents>()->playingName(), "NotEnoughAppleClose");
}

TEST_F(CharacterHandlerTest, FreeCoinRewardPaysOneHundred) {
    OpenShop(24);
    // Opened first so that the reward has a popup to close: it should swap this one for the reward
    // popup and raise 24 coins to 124.
    shop->OpenNotEnoughApple();
    shop->ReviveSuccess_and_Add_Extra_capsule();

    EXPECT_EQ(wallet->Coins(), 124);
    EXPECT_EQ(shop->totalCoinTxt->text, "124");
    EXPECT_FALSE(shop->watchVideoBtn->activeSelf());
    EXPECT_EQ(shop->notEnoghCoinPopUp->GetComponent<TweenEvents>()->playingName(), "NotEnoughAppleClose");
    EXPECT_TRUE(shop->rewardCoinPopUp->activeSelf());
    EXPECT_EQ(shop->rewardCoinPopUp->GetComponent<TweenEvents>()->playingName(), "FreeCoinPanelOpen");
}

TEST_F(CharacterHandlerTest, FreeCoinsAskOnlyOfflineForTheNoInternetPopup) {
    OpenShop(0);
    // The override fixes the answer, so the result does not depend on the network of the machine
    // running the test.
    device->SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    shop->watchVideoForFreeCoin();
    EXPECT_FALSE(shop->NoInternetPanel->activeSelf());

    device->SetReachabilityOverride(NetworkReachability::NotReachable);
    shop->watchVideoForFreeCoin();
    EXPECT_TRUE(shop->NoInternetPanel->activeSelf());
    EXPECT_EQ(shop->NoInternetPanel->GetComponent<TweenEvents>()->playingName(), "NoInternetPanelOpen");
    // Asking for the video pays nothing by itself, online or offline.
    EXPECT_EQ(wallet->Coins(), 0);
}

TEST_F(CharacterHandlerTest, RaysTurnClockwiseAtSixtyDegreesPerSecond) {
    OpenShop(0);
    const float before = shop->raysObject->transform()->localEulerAngles().z;
    RunFrames(30);
    const float after = shop->raysObject->transform()->localEulerAngles().z;
    // Turning clockwise lowers the angle, which may wrap below 0. From 0 to 330, 0 - 330 + 360
    // gives 30; from 90 to 60, 390 is brought back to 30 by the remainder.
    const float turned = std::fmod(before - after + 360.0f, 360.0f);
    EXPECT_NEAR(turned, 30.0f, 0.1f);
}

TEST_F(CharacterHandlerTest, BackLoadsThePlaySceneWithAClick) {
    bool playSceneBuilt = false;
    engine->RegisterScene("knifegame", [&](Scene&) { playSceneBuilt = true; });
    OpenShop(0);
    shop->BackBtn();
    EXPECT_EQ(PlayedClips(), std::vector<std::string>{"button"});
    // The scene change is carried out by the next frame, not inside BackBtn.
    RunFrames(1);
    EXPECT_TRUE(playSceneBuilt);
    // The shop went away with its scene, so `shop` must not be dereferenced from here on.
    EXPECT_EQ(CharacterHandler::Instance(), nullptr);
}

}  // namespace
