#include "content/KnifeGameUi.h"

#include <algorithm>
#include <string>

#include "content/CanvasCover.h"
#include "content/ComfortSwitch.h"
#include "content/DefaultButton.h"
#include "content/DismissWhen.h"
#include "content/ElementDock.h"
#include "content/KeyShortcut.h"
#include "content/KnifeCounterLayout.h"
#include "content/ProgressWidgets.h"
#include "content/RgbaColor.h"
#include "content/SceneContext.h"
#include "content/SteadyTurn.h"
#include "content/TouchLockHold.h"
#include "content/UiBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/fx/FloatingLabels.h"
#include "engine/fx/ScreenFlash.h"
#include "engine/fx/TweenOnEnable.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenEvents.h"
#include "game/audio/SoundsSetting.h"
#include "game/flow/GameManagerKnife.h"
#include "game/fx/BossNameFeedback.h"
#include "game/fx/Celebration.h"
#include "game/fx/CoinFlight.h"
#include "game/fx/ComfortSettings.h"
#include "game/fx/FeedbackTweens.h"
#include "game/fx/GiftFeedback.h"
#include "game/fx/GiftPulse.h"
#include "game/fx/LeavingHomeFeedback.h"
#include "game/fx/NewBestFeedback.h"
#include "game/fx/RunCoinsLabel.h"
#include "game/fx/ShopBadge.h"
#include "game/fx/StageArrivingFeedback.h"
#include "game/fx/StageMilestoneFeedback.h"
#include "game/fx/StageResultBanner.h"
#include "game/fx/ThrowHint.h"
#include "game/screens/ShareImage.h"
#include "game/screens/UIManagerKnife.h"

namespace {
constexpr Vector2 centre{0.5f, 0.5f};
constexpr Vector2 top{0.5f, 1.0f};
constexpr Vector2 bottom{0.5f, 0.0f};
constexpr Vector2 topLeft{0, 1};
constexpr Vector2 topRight{1, 1};
constexpr const char* gameTitle = "Knife by Fernhollow";
constexpr Vector2 homeGiftPlace{300, 220};
// The bar towards the next knife: on the home page between the bottom row and Play, on the
// game-over screen under its row of buttons (clear of the gift's caption), the run's coins under it.
constexpr Vector2 homeKnifeBarPlace{0, 360};
constexpr Vector2 overKnifeBarPlace{0, 140};
constexpr Vector2 runCoinsPlace{0, 55};
// The milestones are celebrated where the board was, clear of the stage's own banner below; a
// new best over the lower part of the game-over screen's card, under its best stage and its
// "New best!", clear of the heading and the coin counter.
constexpr Vector2 momentPlace{0, 400};
constexpr Vector2 newBestPlace{0, -840};
// The stage banner holds this long and then fades, over the curtain: gone as the next stage
// loads, 2.5 s after the break, so the sky never stands still in between.
constexpr float bannerHoldTime = 2.15f;
constexpr float bannerFadeTime = 0.3f;
constexpr Vector2 bannerPlace{0, -180};
constexpr float bannerRise = 90;
constexpr float curtainFromHomeStrength = 0.4f;
// The stage's result follows its banner after this long, the next page dot after twice it.
constexpr float resultDelay = 0.5f;
constexpr float homeLeavingTime = 0.35f;
// The boss's name stays this long after it popped in, then fades.
constexpr float bossNameTime = 1.6f;
constexpr float arrivalSpinnerSpeed = 270;
// Where the board's opening in the curtain is, above the middle of the screen.
constexpr float arrivalSpinnerLift = 380;
// The gift's amount and box, above the middle where its apples burst (canvas units).
constexpr float giftLabelHeight = 430;
// From the gift's press to the reload of the scene; its moment fades over the last of it.
constexpr float giftTime = 4;
constexpr float giftFadeTime = 0.4f;
constexpr float giftRaysOpenTime = 1.2f;
constexpr int giftRings = 3;
constexpr float giftRingTime = 0.6f;
constexpr float homeFadeInTime = 0.3f;
// At most this many of a stage's coins fly to the counter after its break.
constexpr int coinFlightMost = 6;
// The attempt's lines over the sinking board: a little above the banners' place, rising, and gone
// as the game-over screen arrives (half a second after the board went).
constexpr Vector2 attemptCoinsPlace{0, -120};
constexpr float attemptLineRise = 150;
constexpr float attemptLineTime = 0.8f;

// Handlers reach the live screen manager at click time: the canvas dies with its scene.
UIManagerKnife* Screens() { return UIManagerKnife::Instance(); }

// From the change to Revive until the panel goes: the offer is on screen or about to be.
bool ContinueOfferStands() {
    const GameManagerKnife* game = GameManagerKnife::Instance();
    return (game && game->GameState() == GameState::Revive) || Screens()->reviveUI->activeInHierarchy();
}

struct PlaySceneLayout {
    explicit PlaySceneLayout(SceneContext& sceneContext) : context(sceneContext) {}

    SceneContext& context;
    UiBuilder ui{context};
    KnifeGameUi::Built built;
    UIManagerKnife* manager = nullptr;
    RectTransform* canvas = nullptr;
    LeavingHomeFeedback* leavingHome = nullptr;

    KnifeGameUi::Built Build() {
        canvas = ui.Canvas("Canvas", 0);
        manager = canvas->gameObject()->AddComponent<UIManagerKnife>();
        built.manager = manager;
        ShareImage* share = canvas->gameObject()->AddComponent<ShareImage>();
        share->iconShare = context.Picture("title")->texture;
        share->storeWebHost = context.data().tuning.storeWebHost;

        Hud();
        Feedback();
        Home();
        leavingHome->homeKnife = manager->knifeImg;
        Continue();
        GameOver();
        manager->NoInternetPanel =
            Notice("No internet", "No internet", "Connect to the internet\nand try again.", "NoInternetPanelOpen",
                   "NoInternetPanelClose", [] { Screens()->CloseNoInternetPopUp(); })
                ->gameObject();
        ExitDialog();
        Moments();
        ArrivalSpinner();
        return built;
    }

    // A row of dim dots with a lit dot over each; the lit ones are what the game manager switches.
    GameObject* Dots(const std::string& name, RectTransform* parent, Vector2 position,
                     std::vector<Ref<GameObject>>& lit) {
        const int count = context.data().tuning.pageDotCount;
        constexpr float step = 64;
        const float width = step * (count + 1);
        RectTransform* row = ui.Element(name, parent, top, {width, 60}, position);
        for (int i = 0; i < count; ++i) {
            const Vector2 place{step * (i + 0.5f), 0};
            ui.Picture("Dot", row, "page_dot", {0, 0.5f}, {32, 32}, place, {1, 1, 1, 0.25f});
            Image* dot = ui.Picture("Lit dot", row, "page_dot", {0, 0.5f}, {32, 32}, place, UiBuilder::gold);
            // Lit between stages by StageResultBanner, with a pop.
            TweenEvents::Animation pop;
            pop.steps = {TweenStep::Scale({2.2f, 2.2f}, {1, 1}, 0.4f, Ease::OutBack)};
            dot->gameObject()->AddComponent<TweenEvents>()->Add(FeedbackTweens::show, pop);
            lit.emplace_back(dot->gameObject());
        }
        ui.Picture("Boss dot", row, "page_dot_boss", {0, 0.5f}, {48, 48}, {step * (count + 0.5f), 0}, UiBuilder::coral);
        return row->gameObject();
    }

    Text* CoinCounter(RectTransform* parent) { return ui.Wallet("Coins", parent, {-160, -90}, UiBuilder::gold); }

    void Hud() {
        RectTransform* hud = ui.Panel("Gameplay", canvas);
        manager->gameplayUI = hud->gameObject();

        RectTransform* stage = ui.Element("Stage", hud, top, {1080, 300}, {0, -150});
        stage->Stretch(0, 0, 0, 0);
        manager->stateUI = stage->gameObject();
        // As narrow as "Stage 100" needs, so it stays clear of the coin counter on its right.
        manager->stateTxt = ui.Label("Stage label", stage, "Stage 1", 72, top, {480, 100}, {0, -90});
        built.PaggingImgPage = Dots("Stage dots", stage, {0, -175}, built.ActivePaggingImg);

        RectTransform* coins = ui.Element("Coin counter", hud, topRight, {0, 0});
        coins->Stretch();
        manager->coinUI = coins->gameObject();
        manager->coinsTxt = CoinCounter(coins);

        RectTransform* boss = ui.Element("Boss fight", hud, top, {0, 0});
        boss->Stretch();
        manager->bossFightUI = boss->gameObject();
        // Made before the banner, so the banner draws over its rays.
        Image* rays = ui.Picture("Boss rays", boss, "rays", top, {720, 720}, {0, -150}, {1, 0.85f, 0.6f, 0.35f});
        manager->RaysbossFight = rays->gameObject();
        manager->raysObject1 = rays->transform();
        RectTransform* banner = ui.Picture("Banner", boss, "boss_banner", top, {900, 160}, {0, -150})->rectTransform();
        // The banner's label sits on its ribbon: centre x 450, y 74 of the 160 high picture.
        manager->bossNameTxt = ui.Label("Boss name", banner, "BOSS FIGHT", 64, top, {700, 100}, {0, -74});
        // The boss's own name (BossNameFeedback writes it) in the open sky under the board, clear
        // of the apples on its rim and of the knives stuck in it: it pops in with the HUD and
        // fades soon after.
        Text* bossName = ui.Label("Entering boss", boss, "", 56, centre, {900, 80}, {0, -330}, UiBuilder::lilac);
        Outlined(bossName, 5);
        // On the canvas: the name comes while the boss's HUD is still off.
        canvas->gameObject()->AddComponent<BossNameFeedback>()->label = bossName;
        Ref<GameObject> name(bossName->gameObject());
        TweenEvents* naming = PopsInWhenShown(name.get(), "BossNameShow", [name] {
            if (name) name->GetComponent<TweenEvents>()->Play("BossNameHide");
        });
        TweenEvents::Animation going;
        going.steps = {TweenStep::Fade(1, 0, 0.5f, Ease::InQuad, bossNameTime)};
        naming->Add("BossNameHide", going);
        // Hidden until a boss stage's Playing shows it: the board's opening in the curtain
        // would show it during a new stage's first frames.
        boss->gameObject()->SetActive(false);

        KnifeIcons(hud);
        ThrowHintLabel(hud);

        // Past the safe area, so the whole sky fades: into the empty sky, never black, and with
        // the board's place left open, so the board is in full view from its first moment.
        // Under the rest of the HUD, which stays in view through a stage change.
        Image* curtain = ui.Fill("Curtain", hud, UiBuilder::ink);
        curtain->transform()->SetAsFirstSibling();
        curtain->sprite = context.Picture("curtain");
        curtain->gameObject()->AddComponent<CanvasCover>();
        const auto& c = context.data().tuning.curtainColor;
        // Between stages the curtain closes and opens fully; from the home screen, whose sky is
        // the board's own, Play only lifts a light veil of it.
        const float start = GameManagerKnife::IsRestart() ? 1.0f : curtainFromHomeStrength;
        curtain->color = {c[0], c[1], c[2], c[3] * start};
        curtain->raycastTarget = false;
        manager->gameplayPanel = curtain;
    }

    // Above the knife in hand, for a new player's first stage (ThrowHint shows it): placed from
    // the middle, as the knife is, so a taller screen's extra ground does not push them apart.
    void ThrowHintLabel(RectTransform* hud) {
        Text* hint = ui.Label("Throw hint", hud, "Tap to throw", 68, centre, {800, 110}, {0, 640 - 960});
        Outlined(hint, 6);
        PopsInWhenShown(hint->gameObject(), "HintShow");
        // On the canvas, which is live before Play too: the hint counts the stage's knives
        // while the HUD is still hidden.
        canvas->gameObject()->AddComponent<ThrowHint>()->hint = hint->gameObject();
    }

    // Left of the board, bottom-aligned so the knives still to throw sit nearest the knife in
    // hand; as many columns as keep the icons readable (KnifeCounterLayout).
    void KnifeIcons(RectTransform* hud) {
        const KnifeCounterLayout layout = KnifeCounterLayout::Fit(MostKnivesOfAStage());
        const Vector2 size = layout.Size();
        RectTransform* icons = ui.Element("Knife icons", hud, {0, 0}, size, {30 + size.x / 2, 120 + size.y / 2});
        auto* column = icons->gameObject()->AddComponent<GridLayout>();
        column->columns = layout.columns;
        column->cellSize = layout.cell;
        column->spacing = {KnifeCounterLayout::gap, KnifeCounterLayout::gap};
        const float p = KnifeCounterLayout::padding;
        column->padding = {p, p, p, p};
        built.knifeCountUI = icons;
        manager->knifeCountUI = icons;
    }

    // Over the HUD and under every other panel, outside them all: the gift hides the panels
    // while its amount shows.
    void Feedback() {
        RectTransform* layer = ui.Element("Feedback", canvas, centre, {0, 0});
        layer->Stretch();
        Image* flash = ui.Fill("Flash", layer, Color::white());
        flash->raycastTarget = false;
        flash->rectTransform()->Stretch(-400, -400, -400, -400);
        built.screenFlash = flash->gameObject()->AddComponent<ScreenFlash>();

        HomeLeaving(layer);
        built.coinLabels = Labels("Coin labels", layer, 6, 72, 0.8f, 170);
        GiftMoment(layer);
        StageArriving(layer);
        Text* stageResult = StageResult(layer);
        AttemptLines(layer);

        // The HUD's coin counter swells for a moment with each coin an apple pays.
        auto* wallet = static_cast<RectTransform*>(manager->coinsTxt->transform()->parent());
        wallet->pivot = centre;
        built.coinPulse = wallet->gameObject()->AddComponent<TweenEvents>();
        TweenEvents::Animation pulse;
        pulse.steps = {TweenStep::Scale({1.3f, 1.3f}, {1, 1}, 0.25f, Ease::OutQuad)};
        built.coinPulse->Add(FeedbackTweens::show, pulse);
        CoinFlights(layer, stageResult->rectTransform(), wallet);
    }

    // The attempt's coins and "New best!" rising over the sinking board after a failure; the
    // game-over screen covers them as it arrives.
    void AttemptLines(RectTransform* layer) {
        built.attemptCoinLine = AttemptLine("Attempt coins", layer, UiBuilder::gold, attemptCoinsPlace, 0);
        built.attemptNewBestLine =
            AttemptLine("Attempt new best", layer, UiBuilder::coral, attemptCoinsPlace + Vector2{0, 140}, 0.15f);
        built.attemptNewBestLine->text = "New best!";
    }

    Text* AttemptLine(const std::string& name, RectTransform* layer, Color color, Vector2 place, float delay) {
        Text* line = ui.Label(name, layer, "", 96, centre, {900, 120}, place, color);
        Outlined(line, 6);
        auto* tweens = line->gameObject()->AddComponent<TweenEvents>();
        const Vector2 from = place - Vector2{0, attemptLineRise};
        // Rising the whole while, so the wait before the game-over screen never stands still.
        TweenEvents::Animation rising;
        rising.steps = {
            TweenStep::Fade(0, 1, 0.2f, Ease::Linear, delay),
            TweenStep::Scale({0.4f, 0.4f}, {1, 1}, 0.35f, Ease::OutBack, delay),
            TweenStep::Move(from, place + Vector2{0, attemptLineRise}, attemptLineTime, Ease::OutCubic, delay),
            TweenStep::Fade(1, 0, 0.3f, Ease::InQuad, delay + attemptLineTime - 0.3f)};
        rising.deactivateAtEnd = true;
        tweens->Add(FeedbackTweens::show, rising);
        TweenEvents::Animation gently;
        gently.steps = {TweenStep::Fade(0, 1, 0.3f, Ease::Linear, delay),
                        TweenStep::Fade(1, 0, 0.3f, Ease::InQuad, delay + attemptLineTime - 0.3f)};
        gently.deactivateAtEnd = true;
        tweens->Add(FeedbackTweens::showGently, gently);
        line->gameObject()->SetActive(false);
        return line;
    }

    // The stage's coins flying from the banner's result line to the counter after a break.
    void CoinFlights(RectTransform* layer, RectTransform* from, RectTransform* counter) {
        RectTransform* sky = ui.Element("Coin flight", layer, centre, {0, 0});
        sky->Stretch();
        auto* flight = layer->gameObject()->AddComponent<CoinFlight>();
        flight->from = from;
        flight->to = static_cast<RectTransform*>(counter->Find("Coin"));
        flight->counterPulse = built.coinPulse;
        for (int i = 0; i < coinFlightMost; ++i) {
            Image* coin = ui.Picture("Coin", sky, "coin", centre, {64, 64}, {0, 0});
            coin->raycastTarget = false;
            coin->gameObject()->SetActive(false);
            flight->coins.emplace_back(coin->rectTransform());
        }
    }

    // While the gift's apples fly (the panels are hidden): a closed gift box under rays that
    // opens (its lid flies off) as the apples start, and the wallet in the middle of the sky
    // counting them in; the whole moment fades into the sky before the home screen is back.
    void GiftMoment(RectTransform* layer) {
        RectTransform* gift = ui.Element("Gift moment", layer, centre, {0, 0});
        gift->Stretch();
        gift->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
        TweenEvents::Animation leaving;
        leaving.steps = {TweenStep::Fade(1, 0, giftFadeTime, Ease::InQuad, giftTime - giftFadeTime)};
        gift->gameObject()->AddComponent<TweenEvents>()->Add(FeedbackTweens::show, leaving);
        Image* rays =
            ui.Picture("Rays", gift, "rays", centre, {1100, 1100}, {0, giftLabelHeight}, {1, 0.85f, 0.5f, 0.3f});
        rays->raycastTarget = false;
        TweenEvents::Animation glowing;
        // They open out with the box, then swell ever faster into the moment's fade, so its
        // last second, after the apples have landed, is never only the rays turning.
        glowing.steps = {TweenStep::Scale({0.3f, 0.3f}, {1, 1}, giftRaysOpenTime, Ease::OutQuad),
                         TweenStep::Scale({1, 1}, {3, 3}, giftTime - giftRaysOpenTime, Ease::InQuad, giftRaysOpenTime)};
        rays->gameObject()->AddComponent<TweenEvents>()->Add(FeedbackTweens::show, glowing);
        GiftRings(gift);
        auto* feedback = layer->gameObject()->AddComponent<GiftFeedback>();
        GiftBox(gift, *feedback);
        // Under the box, clear of the amount rising above it.
        Text* wallet = ui.Wallet("Wallet", gift, {-540 + 140, -(960 - 150)}, UiBuilder::gold);
        wallet->transform()->parent()->SetLocalScale({1.4f, 1.4f, 1});
        gift->gameObject()->SetActive(false);
        feedback->moment = gift->gameObject();
        feedback->wallet = wallet;
        feedback->amountLabel = Labels("Gift label", layer, 1, 170, 2.6f, 260);
        feedback->amountPlace = {0, giftLabelHeight};
    }

    // Rings of light widening from the closed box one after another while it waits to open.
    void GiftRings(RectTransform* gift) {
        for (int i = 0; i < giftRings; ++i) {
            Image* ring =
                ui.Picture("Ring", gift, "ring", centre, {300, 300}, {0, giftLabelHeight}, {1, 0.9f, 0.6f, 1});
            ring->raycastTarget = false;
            const float delay = static_cast<float>(i) * giftRingTime / 2;
            TweenEvents::Animation widening;
            widening.steps = {TweenStep::Scale({0.5f, 0.5f}, {2.6f, 2.6f}, giftRingTime, Ease::OutQuad, delay),
                              TweenStep::Fade(0, 0.6f, 0.05f, Ease::Linear, delay),
                              TweenStep::Fade(0.6f, 0, giftRingTime - 0.05f, Ease::InQuad, delay + 0.05f)};
            ring->gameObject()->AddComponent<TweenEvents>()->Add(FeedbackTweens::show, widening);
        }
    }

    // The box pops in closed; opening, its lid flies up and away and the box sinks and fades.
    void GiftBox(RectTransform* gift, GiftFeedback& feedback) {
        RectTransform* box = ui.Element("Box", gift, centre, {300, 300}, {0, giftLabelHeight});
        TweenEvents::Animation popping;
        // Then it strains at its lid until it opens, so the wait for it is never a still box.
        const Vector2 straining{1.12f, 0.9f};
        popping.steps = {TweenStep::Scale({0.3f, 0.3f}, {1, 1}, 0.3f, Ease::OutBack),
                         TweenStep::Scale({1, 1}, straining, 0.1f, Ease::OutQuad, 0.3f),
                         TweenStep::Scale(straining, {0.92f, 1.1f}, 0.1f, Ease::InOutQuad, 0.4f),
                         TweenStep::Scale({0.92f, 1.1f}, {1, 1}, 0.1f, Ease::OutBack, 0.5f)};
        box->gameObject()->AddComponent<TweenEvents>()->Add(FeedbackTweens::show, popping);
        Image* base = ui.Picture("Base", box, "gift_box_base", centre, {300, 300}, {0, 0});
        Image* lid = ui.Picture("Lid", box, "gift_box_lid", centre, {300, 300}, {0, 0});
        for (Image* picture : {base, lid}) picture->raycastTarget = false;
        TweenEvents::Animation sinking;
        sinking.steps = {TweenStep::Scale({1.15f, 0.85f}, {1, 1}, 0.3f, Ease::OutBack),
                         TweenStep::Fade(1, 0, 0.4f, Ease::InQuad, 0.6f)};
        feedback.base = base->gameObject()->AddComponent<TweenEvents>();
        feedback.base->Add(GiftFeedback::openEvent, sinking);
        TweenEvents::Animation flying;
        flying.steps = {TweenStep::Move({0, 0}, {60, 320}, 0.6f, Ease::OutCubic),
                        TweenStep::Scale({1, 1}, {1.2f, 1.2f}, 0.6f, Ease::OutQuad),
                        TweenStep::Fade(1, 0, 0.35f, Ease::InQuad, 0.25f)};
        feedback.lid = lid->gameObject()->AddComponent<TweenEvents>();
        feedback.lid->Add(GiftFeedback::openEvent, flying);
    }

    // The home screen's title, board and knife once more, where they were, zooming away and
    // fading as Play hides the home screen: the play board takes over rather than in one frame.
    void HomeLeaving(RectTransform* layer) {
        RectTransform* leaving = ui.Panel("Home leaving", layer);
        leaving->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
        RectTransform* title = ui.Picture("Title", leaving, "title", top, {900, 360}, {0, -290})->rectTransform();
        ui.Label("Game name", title, gameTitle, 62, top, {720, 90}, {0, -258});
        ui.Picture("Board", leaving, "target", centre, {420, 420}, {0, 160}, {1, 1, 1, 0.35f});
        Image* knife = ui.Picture("Knife", leaving, "knife_00", centre, {128, 440}, {0, 60});
        for (Image* picture : leaving->GetComponentsInChildren<Image>()) picture->raycastTarget = false;
        auto* tweens = leaving->gameObject()->AddComponent<TweenEvents>();
        TweenEvents::Animation away;
        away.steps = {TweenStep::Fade(1, 0, homeLeavingTime, Ease::OutQuad),
                      TweenStep::Scale({1, 1}, {1.25f, 1.25f}, homeLeavingTime, Ease::OutQuad)};
        away.deactivateAtEnd = true;
        tweens->Add(FeedbackTweens::show, away);
        TweenEvents::Animation fading;
        fading.steps = {TweenStep::Fade(1, 0, homeLeavingTime)};
        fading.deactivateAtEnd = true;
        tweens->Add(FeedbackTweens::showGently, fading);
        leaving->gameObject()->SetActive(false);
        leavingHome = layer->gameObject()->AddComponent<LeavingHomeFeedback>();
        leavingHome->leaving = tweens;
        leavingHome->knifeCopy = knife;
    }

    // The coming stage's number in the open sky between the board's stuck knives and the knife
    // in hand, while the stage is made behind the curtain: it pops in and has faded soon after
    // the board appears. A boss's stage shows none (the boss banner names it).
    void StageArriving(RectTransform* layer) {
        Text* label = ui.Label("Stage arriving", layer, "", 96, centre, {900, 140}, {0, -330}, UiBuilder::lilac);
        Outlined(label, 7);
        auto* tweens = label->gameObject()->AddComponent<TweenEvents>();
        TweenEvents::Animation arriving;
        arriving.steps = {TweenStep::Scale({0.3f, 0.3f}, {1, 1}, 0.2f, Ease::OutBack),
                          TweenStep::Fade(1, 0, 0.2f, Ease::InQuad, 0.2f)};
        arriving.deactivateAtEnd = true;
        tweens->Add(FeedbackTweens::show, arriving);
        label->gameObject()->SetActive(false);
        // On the layer: the label itself is off until it shows.
        layer->gameObject()->AddComponent<StageArrivingFeedback>()->label = label;
    }

    // "Stage clear" or "Boss defeated" with the stage's result, and the next page dot.
    // Its stage-clear result line, where the stage's coins start their flight.
    Text* StageResult(RectTransform* layer) {
        auto* result = layer->gameObject()->AddComponent<StageResultBanner>();
        Text* line = nullptr;
        result->stageClearBanner = Banner("Stage clear", layer, "Stage clear", UiBuilder::gold, line);
        result->stageClearResult = line;
        result->bossDefeatedBanner = Banner("Boss defeated", layer, "Boss defeated", UiBuilder::coral, line);
        result->bossDefeatedResult = line;
        for (const BossStateConfig& boss : context.data().bossStates) result->bossStages.insert(boss.FinishedState);
        result->stageDots = built.ActivePaggingImg;
        return result->stageClearResult.get();
    }

    // A dark rim that keeps a label readable over anything flying behind it.
    static void Outlined(Text* label, float width) {
        label->effect = TextEffect::Outline;
        label->effectColor = Color::FromBytes(30, 16, 40, 235);
        label->effectDistance = width;
    }

    FloatingLabels* Labels(const std::string& name, RectTransform* layer, int count, float fontSize, float lifetime,
                           float rise) {
        RectTransform* holder = ui.Group(name, layer);
        auto* labels = holder->gameObject()->AddComponent<FloatingLabels>();
        labels->lifetime = lifetime;
        labels->rise = rise;
        for (int i = 0; i < count; ++i) {
            Text* label = ui.Label("Label", holder, "", fontSize, centre, {fontSize * 6, fontSize * 1.4f});
            label->effect = TextEffect::Outline;
            label->effectColor = Color::FromBytes(40, 20, 10, 220);
            label->effectDistance = fontSize / 14;
            label->gameObject()->SetActive(false);
            labels->labels.emplace_back(label);
        }
        return labels;
    }

    // A word over the board between the break and the next stage: it pops in and has faded
    // out well before the curtain has closed.
    // Its second line, the stage's result, comes in half a second later (StageResultBanner
    // writes it).
    TweenEvents* Banner(const std::string& name, RectTransform* layer, const std::string& words, Color color,
                        Text*& result) {
        RectTransform* banner = ui.Element(name, layer, centre, {1000, 200}, bannerPlace);
        banner->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
        Text* label = ui.Label("Words", banner, words, 124, centre, {1000, 200}, {0, 0}, color);
        Outlined(label, 8);
        result = ui.Label("Result", banner, "", 56, centre, {1000, 90}, {0, -130});
        Outlined(result, 5);
        auto* resultTween = result->gameObject()->AddComponent<TweenEvents>();
        TweenEvents::Animation comingIn;
        comingIn.steps = {TweenStep::Fade(0, 1, 0.3f, Ease::Linear, resultDelay),
                          TweenStep::Move({0, -170}, {0, -130}, 0.3f, Ease::OutCubic, resultDelay)};
        resultTween->Add(FeedbackTweens::show, comingIn);
        auto* tweens = banner->gameObject()->AddComponent<TweenEvents>();
        TweenEvents::Animation show;
        // After its pop it keeps growing and rising, so the held words are never a still picture.
        show.steps = {TweenStep::Scale({0.4f, 0.4f}, {1, 1}, 0.35f, Ease::OutBack),
                      TweenStep::Scale({1, 1}, {1.25f, 1.25f}, bannerHoldTime, Ease::Linear, 0.35f),
                      TweenStep::Move(bannerPlace, bannerPlace + Vector2{0, bannerRise},
                                      bannerHoldTime + bannerFadeTime - 0.35f, Ease::InOutQuad, 0.35f),
                      TweenStep::Fade(1, 0, bannerFadeTime, Ease::InQuad, bannerHoldTime)};
        show.deactivateAtEnd = true;
        tweens->Add(FeedbackTweens::show, show);
        TweenEvents::Animation gently;
        // No pop: the words are simply there, and fade as the others do.
        gently.steps = {TweenStep::Fade(1, 0, bannerFadeTime, Ease::InQuad, bannerHoldTime)};
        gently.deactivateAtEnd = true;
        tweens->Add(FeedbackTweens::showGently, gently);
        banner->gameObject()->SetActive(false);
        return tweens;
    }

    int MostKnivesOfAStage() const {
        int most = 1;
        for (const auto& row : context.data().normalStates) most = std::max(most, row.MaxKnifeNumber);
        for (const auto& row : context.data().bossStates) most = std::max(most, row.KnifeNumber);
        return most;
    }

    void Home() {
        RectTransform* home = ui.Panel("Home", canvas);
        manager->HomeScreenUI = home->gameObject();
        RectTransform* page = ui.Element("Home page", home, centre, {0, 0});
        page->Stretch();
        manager->homepage = page->gameObject();
        FadesInWhenShown(page);

        RectTransform* title = ui.Picture("Title", page, "title", top, {900, 360}, {0, -290})->rectTransform();
        // On the ribbon: centred at y 258 of the 360 high picture.
        ui.Label("Game name", title, gameTitle, 62, top, {720, 90}, {0, -258});
        built.PaggingImgPage1 = Dots("Boss dots", page, {0, -520}, built.ActivePaggingImg1);
        manager->coinsTxt1 = CoinCounter(page);

        Image* rays = ui.Picture("Knife rays", page, "rays", centre, {900, 900}, {0, 60}, {1, 1, 1, 0.22f});
        manager->raysObject = rays->transform();
        // A board turning slowly behind the knife, as it will in play.
        Image* board = ui.Picture("Home board", page, "target", centre, {420, 420}, {0, 160}, {1, 1, 1, 0.35f});
        board->raycastTarget = false;
        board->gameObject()->AddComponent<SteadyTurn>()->degreesPerSecond = 24;
        manager->knifeImg = ui.Picture("Selected knife", page, "knife_00", centre, {128, 440}, {0, 60});
        IdleLife(manager->knifeImg->rectTransform());

        Button* play = ui.RoundButton(
            "Play", page, "icon_play", bottom, {0, 560}, UiBuilder::green, [] { Screens()->PlayBtn(); }, 300);
        manager->playBtn = play->gameObject();
        play->gameObject()->AddComponent<DefaultButton>();
        BottomRow(page);
        ProgressWidgets::KnifeBar(ui, page, bottom, homeKnifeBarPlace);
        Settings(home);
        manager->FreeCoinPanel =
            Notice("Free coins", "Free coins", "Watch a short video\nto earn free coins.", "FreeCoinPanelOpen",
                   "FreeCoinPanelClose", [] { Screens()->FreeCoinFirstTimeClose(); })
                ->gameObject();
    }

    // The home screen's knife floats gently and a glint runs over its blade now and then.
    void IdleLife(RectTransform* knife) {
        TweenEvents::Animation rising, sinking;
        rising.steps = {TweenStep::Move({0, 60}, {0, 78}, 1.4f, Ease::InOutQuad)};
        sinking.steps = {TweenStep::Move({0, 78}, {0, 60}, 1.4f, Ease::InOutQuad)};
        Cycle(knife->gameObject(), {{"Rise", rising}, {"Sink", sinking}});

        Image* glint = ui.Picture("Glint", knife, "particle_star", top, {90, 90}, {0, -70});
        glint->raycastTarget = false;
        // Each property has one step: a finished step keeps applying its end value.
        TweenEvents::Animation shining;
        shining.steps = {TweenStep::Scale({0, 0}, {1, 1}, 0.25f, Ease::OutQuad, 1.6f),
                         TweenStep::Fade(1, 0, 0.35f, Ease::InQuad, 1.85f),
                         TweenStep::Move({0, -70}, {0, -300}, 0.6f, Ease::InOutQuad, 1.6f)};
        Cycle(glint->gameObject(), {{"Glint", shining}});
    }

    // Plays the animations one after the other and round again, from the moment the element
    // is shown.
    static void Cycle(GameObject* element, std::vector<std::pair<std::string, TweenEvents::Animation>> animations) {
        auto* tweens = element->AddComponent<TweenEvents>();
        Ref<TweenEvents> self(tweens);
        for (size_t i = 0; i < animations.size(); ++i) {
            const std::string next = animations[(i + 1) % animations.size()].first;
            animations[i].second.onComplete = [self, next] {
                if (self) self->Play(next);
            };
            tweens->Add(animations[i].first, std::move(animations[i].second));
        }
        element->AddComponent<TweenOnEnable>()->eventName = animations.front().first;
    }

    void BottomRow(RectTransform* page) {
        Button* settings = ui.RoundButton(
            "Settings", page, "icon_settings", bottom, {-300, 220}, UiBuilder::lilac, [] { Screens()->SettingBtn(); },
            180);
        Button* shop = ui.RoundButton(
            "Shop", page, "icon_shop", bottom, {0, 220}, UiBuilder::gold, [] { Screens()->CharacterBtn(); }, 180);
        Button* gift = ui.RoundButton(
            "Gift", page, "icon_gift", bottom, homeGiftPlace, UiBuilder::coral, [] { Screens()->DailyRewardBtn(); },
            180);
        manager->dailyRewardBtn = gift;
        manager->dailyRewardText = GiftCaption(gift);
        for (Button* b : {settings, shop, gift}) manager->bottomBtns.emplace_back(b->transform());
        Badge(shop, page);
        Pulse(gift);
    }

    // A knife the wallet covers waits in the shop.
    void Badge(Button* shop, RectTransform* page) {
        Image* badge = ui.Picture("Badge", shop->GetComponent<RectTransform>(), "page_dot", topRight, {70, 70},
                                  {-18, -18}, UiBuilder::coral);
        badge->raycastTarget = false;
        Text* mark = ui.Label("Mark", badge->rectTransform(), "!", 52, centre, {70, 70}, {0, 2});
        mark->raycastTarget = false;
        badge->gameObject()->SetActive(false);
        page->gameObject()->AddComponent<ShopBadge>()->badge = badge->gameObject();
    }

    // A glow breathing round the gift button while the gift is due; it goes wherever the button
    // is docked.
    void Pulse(Button* gift) {
        Image* glow = ui.Picture("Glow", gift->GetComponent<RectTransform>(), "ring", centre, {215, 215}, {0, 0},
                                 UiBuilder::gold);
        glow->raycastTarget = false;
        glow->gameObject()->SetActive(false);
        canvas->gameObject()->AddComponent<GiftPulse>()->glow = glow;
    }

    Text* GiftCaption(Button* gift) {
        return ui.Label("Caption", gift->GetComponent<RectTransform>(), "", 34, bottom, {300, 100}, {0, -60});
    }

    // The settings page: a card over the home page with the sound and music switches and the
    // comfort switches below them.
    void Settings(RectTransform* home) {
        RectTransform* page = ui.Element("Settings", home, centre, {0, 0});
        page->Stretch();
        // Past the safe area too, and nearly opaque: nothing of the home page shows around the
        // card, however far the opening scale has got.
        Color dimmer = UiBuilder::ink;
        dimmer.a = 0.97f;
        ui.Fill("Dimmer", page, dimmer)->rectTransform()->Stretch(-400, -400, -400, -400);
        PopsIn(page);
        // The art's own shape (900 x 1100), tall enough for four rows.
        RectTransform* card = ui.Picture("Card", page, "panel", centre, {900, 1100})->rectTransform();
        card->GetComponent<Image>()->raycastTarget = true;
        ui.Label("Heading", card, "SETTINGS", 72, top, {600, 110}, {0, -110}, UiBuilder::gold);

        SettingName("Sound", card, "Sound", 0);
        manager->soundOnBtn = ui.RoundButton(
                                    "Sound on", card, "icon_sound_on", SwitchPlace(0), {-170, 0}, UiBuilder::green,
                                    [] { Screens()->ToggleSound(); }, 150)
                                  ->gameObject();
        manager->soundOffBtn = ui.RoundButton(
                                     "Sound off", card, "icon_sound_off", SwitchPlace(0), {-170, 0}, UiBuilder::coral,
                                     [] { Screens()->ToggleSound(); }, 150)
                                   ->gameObject();

        // Both music switches follow one press: the sound service's and the settings panel's.
        auto* music = page->gameObject()->AddComponent<SoundsSetting>();
        auto flipMusic = [] {
            SoundsSetting::instance->ControlMusic_Volume();
            Screens()->ToggleMusic();
        };
        SettingName("Music", card, "Music", 1);
        music->MusicOn = ui.RoundButton("Music on", card, "icon_music_on", SwitchPlace(1), {-170, 0}, UiBuilder::green,
                                        flipMusic, 150)
                             ->gameObject();
        music->MusicOff = ui.RoundButton("Music off", card, "icon_music_off", SwitchPlace(1), {-170, 0},
                                         UiBuilder::coral, flipMusic, 150)
                              ->gameObject();

        ComfortRow("Vibration", card, 2, "icon_vibration_on", "icon_vibration_off", &ComfortSettings::Vibration,
                   [] { ComfortSettings::SetVibration(!ComfortSettings::Vibration()); });
        ComfortRow("Reduced motion", card, 3, "icon_motion_reduced", "icon_motion_full",
                   &ComfortSettings::ReducedMotion,
                   [] { ComfortSettings::SetReducedMotion(!ComfortSettings::ReducedMotion()); });

        // One row under the switches; the card's art is drawn a little inside its rectangle, so
        // they stay clear of its rim.
        ui.WideButton("Rate", card, "RATE US", bottom, {-100, 150}, UiBuilder::gold,
                      [] {
                          if (ShareImage::instance) ShareImage::instance->RateAppBtn();
                      },
                      {440, 130});
        ui.RoundButton(
            "Back", card, "icon_back", bottom, {250, 150}, UiBuilder::lilac, [] { Screens()->BackBtn(); }, 140);
        page->gameObject()->SetActive(false);
        manager->settingpage = page->gameObject();
    }

    // Rows of the settings card, from the top: a name on the left, its switch on the right.
    // 160 units apart on the 1100 high card: the 150 high switches never touch.
    static Vector2 RowAnchor(float x, int row) { return {x, 0.78f - (160.0f / 1100) * static_cast<float>(row)}; }
    static Vector2 SwitchPlace(int row) { return RowAnchor(1, row); }

    void SettingName(const std::string& name, RectTransform* card, const std::string& words, int row) {
        Text* label = ui.Label(name, card, words, 52, RowAnchor(0, row), {480, 90}, {300, 0});
        label->alignment = TextAnchor::MiddleLeft;
    }

    // A comfort switch: its name and two faces, the lit one while it is on.
    void ComfortRow(const std::string& name, RectTransform* card, int row, const std::string& onIcon,
                    const std::string& offIcon, bool (*isOn)(), std::function<void()> flip) {
        SettingName(name, card, name, row);
        auto* comfort = card->gameObject()->AddComponent<ComfortSwitch>();
        comfort->isOn = isOn;
        comfort->onFace =
            ui.RoundButton(name + " on", card, onIcon, SwitchPlace(row), {-170, 0}, UiBuilder::green, flip, 150)
                ->gameObject();
        comfort->offFace =
            ui.RoundButton(name + " off", card, offIcon, SwitchPlace(row), {-170, 0}, UiBuilder::coral, flip, 150)
                ->gameObject();
    }

    // Opens like the popups whenever SettingBtn shows it.
    void PopsIn(RectTransform* page) {
        page->gameObject()->AddComponent<CanvasGroup>();
        PopsInWhenShown(page->gameObject(), "SettingsOpen");
    }

    // Fades in each time it is shown (nothing moves, so it takes taps at once): the home page
    // comes back into the sky after a gift rather than in one frame.
    static void FadesInWhenShown(RectTransform* element) {
        element->gameObject()->AddComponent<CanvasGroup>();
        TweenEvents::Animation fading;
        fading.steps = {TweenStep::Fade(0, 1, homeFadeInTime, Ease::OutQuad)};
        element->gameObject()->AddComponent<TweenEvents>()->Add("HomeArrive", fading);
        element->gameObject()->AddComponent<TweenOnEnable>()->eventName = "HomeArrive";
    }

    // Fades and grows in each time it is shown.
    static TweenEvents* PopsInWhenShown(GameObject* element, const std::string& eventName,
                                        std::function<void()> then = {}) {
        auto* tweens = element->AddComponent<TweenEvents>();
        TweenEvents::Animation opening;
        opening.steps = {TweenStep::Fade(0, 1, 0.2f), TweenStep::Scale({0.85f, 0.85f}, {1, 1}, 0.3f, Ease::OutBack)};
        opening.onComplete = std::move(then);
        tweens->Add(eventName, opening);
        element->AddComponent<TweenOnEnable>()->eventName = eventName;
        return tweens;
    }

    void Continue() {
        // Inside the HUD group, which already fits the safe area: the game-over screen hides
        // that group, and a run-out offer goes with it.
        RectTransform* revive = ui.Group("Continue", static_cast<RectTransform*>(manager->gameplayUI->transform()));
        ui.Fill("Dimmer", revive, UiBuilder::shade)->rectTransform()->Stretch(-400, -400, -400, -400);
        manager->reviveUI = revive->gameObject();
        ui.Label("Heading", revive, "CONTINUE?", 84, centre, {800, 120}, {0, 420}, UiBuilder::gold);
        ui.Picture("Ring back", revive, "ring", centre, {300, 300}, {0, 120}, {1, 1, 1, 0.18f});
        Image* ring = ui.Picture("Ring", revive, "ring", centre, {300, 300}, {0, 120}, UiBuilder::gold);
        ring->type = Image::Type::Filled;
        manager->reviveCoverImg = ring;
        manager->txtTimer = ui.Label("Countdown", revive, "5", 130, centre, {240, 200}, {0, 120});

        Button* takeOffer = ui.WideButton("Continue", revive, "CONTINUE", centre, {0, -160}, UiBuilder::green,
                                          [] { Screens()->ReviveSuccessful_And_Level_NotFailed(); });
        manager->reviveOfferButtons = {takeOffer};
        takeOffer->gameObject()->AddComponent<DefaultButton>();
        // Continuing by a video needs a connection: offline it says so, online it has no video to play.
        ui.RoundButton(
            "Video", revive, "icon_video", centre, {330, -160}, UiBuilder::sky, [] { Screens()->ReviveBtn(); }, 130);
        ui.WideButton("No thanks", revive, "No thanks", centre, {0, -340}, UiBuilder::lilac,
                      [] { Screens()->NoThanksBtn_Clicked(); }, {360, 130});
        // Top left: the HUD's coin counter stays in the top right under the dimmer.
        ui.WideButton("Skip", revive, "SKIP", topLeft, {150, -105}, UiBuilder::coral, [] { Screens()->SkipBtn(); },
                      {220, 130});

        // Outside the offer and the HUD: declining hides them, and the ticking plays on.
        auto* countdown = GameObject::Create("Countdown sound", canvas)->AddComponent<AudioSource>();
        countdown->clip = context.Clip(context.data().sceneClips.continueCountdown);
        manager->countDownAudio = countdown;
    }

    void GameOver() {
        RectTransform* over = ui.Panel("Game over", canvas);
        manager->gameOverUI = over->gameObject();
        // It rises and fades in over the board's last moment rather than popping up.
        over->gameObject()->AddComponent<CanvasGroup>();
        auto* arriving = over->gameObject()->AddComponent<TweenEvents>();
        TweenEvents::Animation arrival;
        arrival.steps = {TweenStep::Fade(0, 1, 0.3f), TweenStep::Move({0, -80}, {0, 0}, 0.4f, Ease::OutCubic)};
        arriving->Add("GameOverArrive", arrival);
        over->gameObject()->AddComponent<TweenOnEnable>()->eventName = "GameOverArrive";
        // Covers the board's waiting knife, which would otherwise show through the buttons.
        Color backdrop = UiBuilder::ink;
        backdrop.a = 0.85f;
        ui.Fill("Backdrop", over, backdrop)->rectTransform()->Stretch(-400, -400, -400, -400);
        manager->coinsTxt2 = CoinCounter(over);
        // The game hides its name when a run ends; the stage the run reached (written when each
        // stage starts) takes the heading's place.
        manager->gameNameTxt = ui.Label("Game name", over, gameTitle, 72, top, {900, 110}, {0, -220}, UiBuilder::gold);
        manager->stateTxt1 = ui.Label("Stage reached", over, "Stage 1", 96, top, {800, 130}, {0, -220});
        // The card keeps its art's shape (900 x 1100) and holds everything it frames; the art
        // is drawn a little inside its rectangle, so nothing sits on its rim.
        RectTransform* best = ui.Picture("Best", over, "panel", top, {640, 782}, {0, -691})->rectTransform();
        ui.Label("Best caption", best, "BEST STAGE", 52, top, {540, 80}, {0, -100}, UiBuilder::lilac);
        manager->highestStateTxt = ui.Label("Best stage", best, "0", 150, top, {540, 200}, {0, -235}, UiBuilder::gold);
        // Under the best stage, above the picture; AttemptOverFeedback shows it for a new best.
        Text* newBest = ui.Label("New best", best, "New best!", 58, top, {460, 80}, {0, -378}, UiBuilder::coral);
        Outlined(newBest, 6);
        PopsInWhenShown(newBest->gameObject(), "NewBestShow");
        newBest->gameObject()->SetActive(false);
        built.newBestLabel = newBest->gameObject();
        manager->shareImage = SharePicture(best);
        // Under the picture it shares, so the row below has no hole while sharing is off.
        manager->shareBtn = ui.RoundButton(
                                  "Share", best, "icon_share", bottom, {0, 95}, UiBuilder::sky,
                                  [] {
                                      if (ShareImage::instance) ShareImage::instance->ShareScreenshotBtn();
                                  },
                                  130)
                                ->gameObject();

        manager->restartBtn = ui.RoundButton(
                                    "Restart", over, "icon_restart", bottom, {0, 640}, UiBuilder::green,
                                    [] { Screens()->RestartBtn(0.2f); }, 280)
                                  ->gameObject();
        manager->restartBtn->AddComponent<DefaultButton>();
        ui.RoundButton(
            "Home", over, "icon_home", bottom, {-280, 380}, UiBuilder::lilac, [] { Screens()->BackTo_HomePage(); },
            170);
        ui.RoundButton(
            "Rate", over, "icon_rate", bottom, {0, 380}, UiBuilder::gold,
            [] {
                if (ShareImage::instance) ShareImage::instance->RateAppBtn();
            },
            170);
        GiftButtonOnBothScreens(over);
        RunProgress(over);
    }

    // What this run earned and how near it brought the next knife.
    void RunProgress(RectTransform* over) {
        Text* coins = ui.Label("Run coins", over, "", 52, bottom, {800, 80}, runCoinsPlace, UiBuilder::gold);
        Outlined(coins, 5);
        // On the canvas: the apples are counted while the game-over screen is still hidden.
        canvas->gameObject()->AddComponent<RunCoinsLabel>()->label = coins;
        ProgressWidgets::KnifeBar(ui, over, bottom, overKnifeBarPlace);
    }

    // Over every panel: the milestones' banners, each with its own burst and sound.
    void Moments() {
        RectTransform* layer = ui.Panel("Moments", canvas);
        auto* stages = layer->gameObject()->AddComponent<StageMilestoneFeedback>();
        const SceneClips& clips = context.data().sceneClips;
        stages->firstStageCleared = ProgressWidgets::Moment(ui, context, layer, "First clear!", UiBuilder::gold,
                                                            clips.firstStageCleared, centre, momentPlace);
        stages->firstBossBeaten = ProgressWidgets::Moment(ui, context, layer, "Boss beaten!", UiBuilder::coral,
                                                          clips.firstBossBeaten, centre, momentPlace);
        stages->fifthBoss = ProgressWidgets::Moment(ui, context, layer, "Boss master!", UiBuilder::lilac,
                                                    clips.fifthBoss, centre, momentPlace);
        for (const BossStateConfig& boss : context.data().bossStates) stages->bossStages.push_back(boss.FinishedState);
        layer->gameObject()->AddComponent<NewBestFeedback>()->newBest = ProgressWidgets::Moment(
            ui, context, layer, "New record!", UiBuilder::green, clips.newBest, top, newBestPlace);
    }

    // The one daily gift button, with its caption and its rule, on the home page and at the
    // end of the game-over screen's row.
    void GiftButtonOnBothScreens(RectTransform* over) {
        auto* dock = canvas->gameObject()->AddComponent<ElementDock>();
        dock->element = manager->dailyRewardBtn->GetComponent<RectTransform>();
        auto* homePage = static_cast<RectTransform*>(manager->homepage->transform());
        dock->docks = {{Ref<RectTransform>(homePage), bottom, homeGiftPlace},
                       {Ref<RectTransform>(over), bottom, {280, 380}}};
    }

    // The title art with the game's name on its ribbon, as the shared picture shows it.
    RawImage* SharePicture(RectTransform* card) {
        constexpr Vector2 size{480, 192};  // the title art's 900 x 360, scaled
        RectTransform* holder = ui.Element("Share picture", card, bottom, size, {0, 265});
        auto* picture = holder->gameObject()->AddComponent<RawImage>();
        picture->texture = context.Picture("title")->texture;
        picture->raycastTarget = false;
        // The ribbon's middle lies at 258 of the art's 360 from its top.
        ui.Label("Name", holder, gameTitle, 34, top, {380, 56}, {0, -size.y * 258 / 360});
        return picture;
    }

    // A popup with a heading, a line of text and a close button.
    RectTransform* Notice(const std::string& name, const std::string& heading, const std::string& line,
                          const std::string& openEvent, const std::string& closeEvent, std::function<void()> close) {
        RectTransform* holder = ui.Panel(name + " panel", canvas);
        RectTransform* popup = ui.Popup(name, holder, "popup", {800, 500}, openEvent, closeEvent);
        RectTransform* card = UiBuilder::CardOf(popup);
        ui.Label("Heading", card, heading, 64, top, {700, 100}, {0, -90}, UiBuilder::gold);
        ui.Label("Line", card, line, 44, centre, {700, 140}, {0, 0});
        ui.WideButton("OK", card, "OK", bottom, {0, 100}, UiBuilder::green, close, {300, 130});
        return popup;
    }

    // Over everything, while the next stage waits for its pictures: the curtain, closed and past
    // the safe area, with a small knife turning in its middle.
    void ArrivalSpinner() {
        // The curtain's opening for the board is closed with the curtain's own ink.
        Image* cover = ui.Fill("Arrival wait", canvas, UiBuilder::ink);
        cover->gameObject()->AddComponent<CanvasCover>();
        Image* curtain = ui.Fill("Curtain", cover->rectTransform(), RgbaColor(context.data().tuning.curtainColor));
        curtain->sprite = context.Picture("curtain");
        Image* knife =
            ui.Picture("Spinner", cover->rectTransform(), "knife_icon", centre, {60, 165}, {0, arrivalSpinnerLift});
        knife->preserveAspect = true;
        knife->raycastTarget = false;
        knife->gameObject()->AddComponent<SteadyTurn>()->degreesPerSecond = arrivalSpinnerSpeed;
        cover->gameObject()->SetActive(false);
        built.arrivalSpinner = cover->gameObject();
    }

    void ExitDialog() {
        RectTransform* holder = ui.Panel("Exit panel", canvas);
        RectTransform* popup = ui.Popup("Exit", holder, "popup", {800, 500}, "ExitPanelOpen", "ExitPanelClose");
        RectTransform* card = UiBuilder::CardOf(popup);
        ui.Label("Heading", card, "Leave the game?", 64, centre, {700, 100}, {0, 70}, UiBuilder::gold);
        ui.WideButton("Yes", card, "YES", bottom, {-180, 110}, UiBuilder::coral, [] { Screens()->Exit_Yes(); },
                      {300, 130});
        // Answered with No, the hold ends before the dialog's own unlock.
        Ref<TouchLockHold> hold = popup->gameObject()->AddComponent<TouchLockHold>();
        auto answerNo = [hold] {
            if (hold) hold->holding = false;
            Screens()->Exit_No();
        };
        ui.WideButton("No", card, "NO", bottom, {180, 110}, UiBuilder::green, answerNo, {300, 130});
        manager->exitPopUp = popup->gameObject();
        // A continue offer that comes while the dialog waits (the O key) is not left under it.
        auto* yield = popup->gameObject()->AddComponent<DismissWhen>();
        yield->condition = [hold] { return hold && hold->holding && ContinueOfferStands(); };
        yield->dismiss = answerNo;

        // The desktop's back key opens the dialog and holds throwing until it is answered; pressed
        // again while the dialog waits, it answers No, as a phone's back key closes a dialog. The
        // continue offer's countdown never holds, so the dialog stays shut while the offer stands.
        auto* escape = canvas->gameObject()->AddComponent<KeyShortcut>();
        Ref<GameObject> dialog = popup->gameObject();
        escape->onKeyDown.push_back([dialog, hold, answerNo] {
            if (!dialog || !hold) return;
            if (hold->holding) return answerNo();
            if (dialog->activeSelf()) return;  // still closing
            if (ContinueOfferStands()) return;
            dialog->SetActive(true);
            dialog->GetComponent<TweenEvents>()->Play("ExitPanelOpen");
            hold->holding = true;
            if (GameManagerKnife* game = GameManagerKnife::Instance()) game->disableTouch = true;
        });
    }
};
}  // namespace

KnifeGameUi::Built KnifeGameUi::Build(SceneContext& context) { return PlaySceneLayout(context).Build(); }
