#include "content/KnifeGameUi.h"

#include <algorithm>
#include <string>

#include "content/DefaultButton.h"
#include "content/DismissWhen.h"
#include "content/ElementDock.h"
#include "content/KeyShortcut.h"
#include "content/KnifeCounterLayout.h"
#include "content/SceneContext.h"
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
#include "game/fx/GameFeedback.h"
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
// The stage banner holds this long and then fades: gone 2.15 s after the break, while the next
// stage loads 2.5 s after it.
constexpr float bannerHoldTime = 1.85f;
constexpr float bannerFadeTime = 0.3f;
constexpr float curtainFromHomeStrength = 0.4f;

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
        Continue();
        GameOver();
        manager->NoInternetPanel =
            Notice("No internet", "No internet", "Connect to the internet\nand try again.", "NoInternetPanelOpen",
                   "NoInternetPanelClose", [] { Screens()->CloseNoInternetPopUp(); })
                ->gameObject();
        ExitDialog();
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
            lit.emplace_back(
                ui.Picture("Lit dot", row, "page_dot", {0, 0.5f}, {32, 32}, place, UiBuilder::gold)->gameObject());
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

        KnifeIcons(hud);

        // Over everything of the HUD and past the safe area, so the whole screen fades.
        Image* curtain = ui.Fill("Curtain", hud, UiBuilder::ink);
        const auto& c = context.data().tuning.curtainColor;
        // Between stages the curtain closes and opens fully; from the home screen, whose sky is
        // the board's own, Play only lifts a light veil of it.
        const float start = GameManagerKnife::IsRestart() ? 1.0f : curtainFromHomeStrength;
        curtain->color = {c[0], c[1], c[2], c[3] * start};
        curtain->raycastTarget = false;
        curtain->rectTransform()->Stretch(-400, -400, -400, -400);
        manager->gameplayPanel = curtain;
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

        built.coinLabels = Labels("Coin labels", layer, 6, 72, 0.8f, 170);
        built.giftLabel = Labels("Gift label", layer, 1, 170, 2.6f, 260);

        built.stageClearBanner = Banner("Stage clear", layer, "Stage clear", UiBuilder::gold);
        built.bossDefeatedBanner = Banner("Boss defeated", layer, "Boss defeated", UiBuilder::coral);

        // The HUD's coin counter swells for a moment with each coin an apple pays.
        auto* wallet = static_cast<RectTransform*>(manager->coinsTxt->transform()->parent());
        wallet->pivot = centre;
        built.coinPulse = wallet->gameObject()->AddComponent<TweenEvents>();
        TweenEvents::Animation pulse;
        pulse.steps = {TweenStep::Scale({1.3f, 1.3f}, {1, 1}, 0.25f, Ease::OutQuad)};
        built.coinPulse->Add(GameFeedback::showEvent, pulse);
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
    TweenEvents* Banner(const std::string& name, RectTransform* layer, const std::string& words, Color color) {
        RectTransform* banner = ui.Element(name, layer, centre, {1000, 200}, {0, -180});
        banner->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
        Text* label = ui.Label("Words", banner, words, 124, centre, {1000, 200}, {0, 0}, color);
        label->effect = TextEffect::Outline;
        label->effectColor = Color::FromBytes(30, 16, 40, 235);
        label->effectDistance = 8;
        auto* tweens = banner->gameObject()->AddComponent<TweenEvents>();
        TweenEvents::Animation show;
        show.steps = {TweenStep::Scale({0.4f, 0.4f}, {1, 1}, 0.35f, Ease::OutBack),
                      TweenStep::Fade(1, 0, bannerFadeTime, Ease::InQuad, bannerHoldTime)};
        show.deactivateAtEnd = true;
        tweens->Add(GameFeedback::showEvent, show);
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

        RectTransform* title = ui.Picture("Title", page, "title", top, {900, 360}, {0, -290})->rectTransform();
        // On the ribbon: centred at y 258 of the 360 high picture.
        ui.Label("Game name", title, gameTitle, 62, top, {720, 90}, {0, -258});
        built.PaggingImgPage1 = Dots("Boss dots", page, {0, -520}, built.ActivePaggingImg1);
        manager->coinsTxt1 = CoinCounter(page);

        Image* rays = ui.Picture("Knife rays", page, "rays", centre, {900, 900}, {0, 60}, {1, 1, 1, 0.22f});
        manager->raysObject = rays->transform();
        manager->knifeImg = ui.Picture("Selected knife", page, "knife_00", centre, {128, 440}, {0, 60});

        Button* play = ui.RoundButton(
            "Play", page, "icon_play", bottom, {0, 560}, UiBuilder::green, [] { Screens()->PlayBtn(); }, 300);
        manager->playBtn = play->gameObject();
        play->gameObject()->AddComponent<DefaultButton>();
        BottomRow(page);
        Settings(home);
        manager->FreeCoinPanel =
            Notice("Free coins", "Free coins", "Watch a short video\nto earn free coins.", "FreeCoinPanelOpen",
                   "FreeCoinPanelClose", [] { Screens()->FreeCoinFirstTimeClose(); })
                ->gameObject();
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
    }

    Text* GiftCaption(Button* gift) {
        return ui.Label("Caption", gift->GetComponent<RectTransform>(), "", 34, bottom, {300, 100}, {0, -60});
    }

    // The settings page: a card over the home page with the sound and music switches.
    void Settings(RectTransform* home) {
        RectTransform* page = ui.Element("Settings", home, centre, {0, 0});
        page->Stretch();
        // Past the safe area too, and nearly opaque: nothing of the home page shows around the
        // card, however far the opening scale has got.
        Color dimmer = UiBuilder::ink;
        dimmer.a = 0.97f;
        ui.Fill("Dimmer", page, dimmer)->rectTransform()->Stretch(-400, -400, -400, -400);
        PopsIn(page);
        RectTransform* card = ui.Picture("Card", page, "panel", centre, {800, 900})->rectTransform();
        card->GetComponent<Image>()->raycastTarget = true;
        ui.Label("Heading", card, "SETTINGS", 72, top, {600, 110}, {0, -110}, UiBuilder::gold);

        ui.Label("Sound", card, "Sound", 52, {0, 0.71f}, {300, 90}, {220, 0});
        manager->soundOnBtn = ui.RoundButton(
                                    "Sound on", card, "icon_sound_on", {1, 0.71f}, {-190, 0}, UiBuilder::green,
                                    [] { Screens()->ToggleSound(); }, 150)
                                  ->gameObject();
        manager->soundOffBtn = ui.RoundButton(
                                     "Sound off", card, "icon_sound_off", {1, 0.71f}, {-190, 0}, UiBuilder::coral,
                                     [] { Screens()->ToggleSound(); }, 150)
                                   ->gameObject();

        // Both music switches follow one press: the sound service's and the settings panel's.
        auto* music = page->gameObject()->AddComponent<SoundsSetting>();
        auto flipMusic = [] {
            SoundsSetting::instance->ControlMusic_Volume();
            Screens()->ToggleMusic();
        };
        ui.Label("Music", card, "Music", 52, {0, 0.51f}, {300, 90}, {220, 0});
        music->MusicOn =
            ui.RoundButton("Music on", card, "icon_music_on", {1, 0.51f}, {-190, 0}, UiBuilder::green, flipMusic, 150)
                ->gameObject();
        music->MusicOff =
            ui.RoundButton("Music off", card, "icon_music_off", {1, 0.51f}, {-190, 0}, UiBuilder::coral, flipMusic, 150)
                ->gameObject();

        // The card's art is drawn a little inside its rectangle: these stay clear of its rim.
        ui.WideButton("Rate", card, "RATE US", bottom, {0, 285}, UiBuilder::gold,
                      [] {
                          if (ShareImage::instance) ShareImage::instance->RateAppBtn();
                      },
                      {440, 130});
        ui.RoundButton(
            "Back", card, "icon_back", bottom, {0, 135}, UiBuilder::lilac, [] { Screens()->BackBtn(); }, 140);
        page->gameObject()->SetActive(false);
        manager->settingpage = page->gameObject();
    }

    // Opens like the popups whenever SettingBtn shows it.
    void PopsIn(RectTransform* page) {
        page->gameObject()->AddComponent<CanvasGroup>();
        auto* tweens = page->gameObject()->AddComponent<TweenEvents>();
        TweenEvents::Animation opening;
        opening.steps = {TweenStep::Fade(0, 1, 0.2f), TweenStep::Scale({0.85f, 0.85f}, {1, 1}, 0.3f, Ease::OutBack)};
        tweens->Add("SettingsOpen", opening);
        page->gameObject()->AddComponent<TweenOnEnable>()->eventName = "SettingsOpen";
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
