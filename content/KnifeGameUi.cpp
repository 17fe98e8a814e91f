#include "content/KnifeGameUi.h"

#include <functional>
#include <string>

#include "content/SceneContext.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenEvents.h"
#include "game/screens/UIManagerKnife.h"

namespace {
// Small layout vocabulary over the canvas: every element is pinned to one anchor point of its
// parent with a size in canvas units (1080 x 1920).
class Layout {
public:
    explicit Layout(SceneContext& context) : context(context) {}

    GameObject* Group(const std::string& name, Transform* parent) {
        GameObject* group = GameObject::CreateWith<RectTransform>(name, parent);
        static_cast<RectTransform*>(group->transform())->Stretch();
        return group;
    }

    GameObject* Element(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size) {
        GameObject* element = GameObject::CreateWith<RectTransform>(name, parent);
        static_cast<RectTransform*>(element->transform())->SetAnchorPoint(anchor, size);
        return element;
    }

    Image* Picture(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size,
                   const std::string& art) {
        auto* image = Element(name, parent, anchor, size)->AddComponent<Image>();
        if (!art.empty()) image->sprite = context.Picture(art);
        image->preserveAspect = true;
        image->raycastTarget = false;
        return image;
    }

    Text* Label(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size, float fontSize,
                const std::string& text = "") {
        auto* label = Element(name, parent, anchor, size)->AddComponent<Text>();
        label->text = text;
        label->fontSize = fontSize;
        label->effect = TextEffect::Outline;
        label->raycastTarget = false;
        return label;
    }

    Button* Press(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size, const std::string& face,
                  const std::string& icon, std::function<void()> onClick) {
        GameObject* element = Element(name, parent, anchor, size);
        auto* background = element->AddComponent<Image>();
        background->sprite = context.Picture(face);
        auto* button = element->AddComponent<Button>();
        button->onClick.push_back(std::move(onClick));
        if (!icon.empty()) Picture("Icon", element->transform(), {0.5f, 0.5f}, size * 0.55f, icon);
        return button;
    }

private:
    SceneContext& context;
};

// A panel with the open / close pair the screen manager plays by name.
void AddOpenClose(GameObject* panel, const std::string& open, const std::string& close) {
    auto* tweens = panel->AddComponent<TweenEvents>();
    tweens->Add(open, {});
    TweenEvents::Animation closing;
    closing.deactivateAtEnd = true;
    tweens->Add(close, closing);
}

Color Rgba(std::array<float, 4> c) { return {c[0], c[1], c[2], c[3]}; }
}  // namespace

KnifeGameUi::Built KnifeGameUi::Build(SceneContext& context) {
    Layout ui(context);
    Built built;
    GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
    canvasObject->AddComponent<Canvas>();
    Transform* canvas = canvasObject->transform();
    auto* manager = canvasObject->AddComponent<UIManagerKnife>();
    built.manager = manager;
    Ref<UIManagerKnife> screens(manager);

    // --- in-game HUD
    GameObject* gameplay = ui.Group("Gameplay", canvas);
    manager->gameplayUI = gameplay;
    GameObject* stage = ui.Group("Stage", gameplay->transform());
    manager->stateUI = stage;
    manager->stateTxt = ui.Label("Stage label", stage->transform(), {0.5f, 0.9f}, {700, 90}, 72);
    manager->stateTxt1 = ui.Label("Stage label 2", stage->transform(), {0.5f, 0.86f}, {700, 60}, 40);
    GameObject* coins = ui.Group("Coins", gameplay->transform());
    manager->coinUI = coins;
    ui.Picture("Apple", coins->transform(), {0.8f, 0.95f}, {64, 64}, "apple");
    manager->coinsTxt = ui.Label("Coins", coins->transform(), {0.9f, 0.95f}, {160, 64}, 52);
    GameObject* boss = ui.Group("Boss fight", gameplay->transform());
    manager->bossFightUI = boss;
    manager->RaysbossFight = ui.Picture("Rays", boss->transform(), {0.5f, 0.9f}, {520, 520}, "rays")->gameObject();
    ui.Picture("Banner", boss->transform(), {0.5f, 0.9f}, {640, 160}, "boss_banner");
    manager->bossNameTxt = ui.Label("Boss name", boss->transform(), {0.5f, 0.9f}, {600, 80}, 60);
    manager->raysObject1 = manager->RaysbossFight->transform();

    GameObject* icons = ui.Element("Knife icons", gameplay->transform(), {0.07f, 0.4f}, {60, 1100});
    auto* column = icons->AddComponent<GridLayout>();
    column->columns = 1;
    column->cellSize = {32, 88};
    column->spacing = {0, 4};
    built.knifeCountUI = icons->transform();
    manager->knifeCountUI = icons->transform();

    built.PaggingImgPage = ui.Element("Stage dots", gameplay->transform(), {0.5f, 0.82f}, {400, 40});
    auto* curtain = ui.Element("Curtain", gameplay->transform(), {0.5f, 0.5f}, {0, 0})->AddComponent<Image>();
    static_cast<RectTransform*>(curtain->transform())->Stretch();
    curtain->color = Rgba(context.data().tuning.curtainColor);
    curtain->raycastTarget = false;
    manager->gameplayPanel = curtain;

    // --- home screen
    GameObject* home = ui.Group("Home", canvas);
    manager->HomeScreenUI = home;
    GameObject* homePage = ui.Group("Home page", home->transform());
    manager->homepage = homePage;
    ui.Picture("Title", homePage->transform(), {0.5f, 0.8f}, {900, 360}, "title");
    manager->knifeImg = ui.Picture("Selected knife", homePage->transform(), {0.5f, 0.55f}, {120, 420}, "");
    manager->playBtn = ui.Press("Play", homePage->transform(), {0.5f, 0.3f}, {320, 320}, "button_round", "icon_play",
                                [screens] { if (screens) screens->PlayBtn(); })->gameObject();
    manager->coinsTxt1 = ui.Label("Coins", homePage->transform(), {0.85f, 0.95f}, {200, 64}, 52);
    built.PaggingImgPage1 = ui.Element("Boss dots", homePage->transform(), {0.5f, 0.7f}, {400, 40});
    auto* gift = ui.Press("Gift", homePage->transform(), {0.2f, 0.12f}, {200, 200}, "button_round", "icon_gift",
                          [screens] { if (screens) screens->DailyRewardBtn(); });
    manager->dailyRewardBtn = gift;
    manager->dailyRewardText = ui.Label("Gift text", gift->transform(), {0.5f, -0.2f}, {260, 90}, 30);
    manager->soundOnBtn = ui.Press("Sound on", homePage->transform(), {0.8f, 0.12f}, {160, 160}, "button_round",
                                   "icon_sound_on", [screens] { if (screens) screens->ToggleSound(); })->gameObject();
    manager->soundOffBtn = ui.Press("Sound off", homePage->transform(), {0.8f, 0.12f}, {160, 160}, "button_round",
                                    "icon_sound_off", [screens] { if (screens) screens->ToggleSound(); })->gameObject();
    manager->bottomBtns.emplace_back(gift->transform());
    GameObject* settings = ui.Group("Settings", home->transform());
    settings->SetActive(false);
    manager->settingpage = settings;

    // --- game over
    GameObject* over = ui.Group("Game over", canvas);
    manager->gameOverUI = over;
    manager->gameNameTxt = ui.Label("Name", over->transform(), {0.5f, 0.8f}, {800, 120}, 80, "Knife");
    manager->highestStateTxt = ui.Label("Best stage", over->transform(), {0.5f, 0.7f}, {600, 120}, 96);
    manager->shareImage = ui.Element("Share picture", over->transform(), {0.5f, 0.52f}, {300, 300})->AddComponent<RawImage>();
    manager->restartBtn = ui.Press("Restart", over->transform(), {0.5f, 0.3f}, {320, 320}, "button_round",
                                   "icon_restart", [screens] { if (screens) screens->RestartBtn(0); })->gameObject();
    manager->shareBtn = ui.Press("Share", over->transform(), {0.8f, 0.15f}, {160, 160}, "button_round", "icon_share",
                                 [screens] { if (screens) screens->ShareBtn(); })->gameObject();
    ui.Press("Home", over->transform(), {0.2f, 0.15f}, {160, 160}, "button_round", "icon_home",
             [screens] { if (screens) screens->BackTo_HomePage(); });
    manager->coinsTxt2 = ui.Label("Coins", over->transform(), {0.85f, 0.95f}, {200, 64}, 52);

    // --- continue offer
    GameObject* revive = ui.Group("Continue", canvas);
    manager->reviveUI = revive;
    ui.Picture("Ring back", revive->transform(), {0.5f, 0.55f}, {360, 360}, "ring")->color = {1, 1, 1, 0.3f};
    Image* ring = ui.Picture("Ring", revive->transform(), {0.5f, 0.55f}, {360, 360}, "ring");
    ring->type = Image::Type::Filled;
    manager->reviveCoverImg = ring;
    manager->txtTimer = ui.Label("Countdown", revive->transform(), {0.5f, 0.55f}, {200, 160}, 120);
    ui.Press("Continue", revive->transform(), {0.5f, 0.35f}, {420, 160}, "button_wide", "icon_video",
             [screens] { if (screens) screens->ReviveSuccessful_And_Level_NotFailed(); });
    ui.Press("No thanks", revive->transform(), {0.5f, 0.22f}, {300, 110}, "button_wide", "icon_close",
             [screens] { if (screens) screens->NoThanksBtn_Clicked(); });
    auto* countdown = revive->AddComponent<AudioSource>();
    countdown->clip = context.Clip(context.data().sceneClips.continueCountdown);
    manager->countDownAudio = countdown;

    // --- popups
    const struct { const char* name; const char* open; const char* close; Ref<GameObject> UIManagerKnife::* field; } popups[] = {
        {"No internet", "NoInternetPanelOpen", "NoInternetPanelClose", &UIManagerKnife::NoInternetPanel},
        {"Free coins", "FreeCoinPanelOpen", "FreeCoinPanelClose", &UIManagerKnife::FreeCoinPanel},
        {"Exit", "ExitPanelOpen", "ExitPanelClose", &UIManagerKnife::exitPopUp},
    };
    for (const auto& popup : popups) {
        GameObject* panel = ui.Element(popup.name, canvas, {0.5f, 0.5f}, {800, 600});
        panel->AddComponent<Image>()->sprite = context.Picture("popup");
        AddOpenClose(panel, popup.open, popup.close);
        panel->SetActive(false);
        (*manager).*popup.field = panel;
    }

    manager->raysObject = ui.Picture("Home rays", homePage->transform(), {0.5f, 0.55f}, {10, 10}, "")->transform();

    // --- page dots: the lit dot of each place is the group's child
    const int dots = context.data().tuning.pageDotCount;
    for (int i = 0; i < dots; ++i) {
        const Vector2 anchor{(i + 0.5f) / dots, 0.5f};
        for (auto [group, lit, art] : {std::tuple{built.PaggingImgPage, &built.ActivePaggingImg, "page_dot"},
                                       std::tuple{built.PaggingImgPage1, &built.ActivePaggingImg1, "page_dot_boss"}}) {
            ui.Picture("Dot", group->transform(), anchor, {32, 32}, art)->color = {1, 1, 1, 0.3f};
            lit->emplace_back(ui.Picture("Lit dot", group->transform(), anchor, {32, 32}, art)->gameObject());
        }
    }
    return built;
}
