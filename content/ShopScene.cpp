#include "content/ShopScene.h"

#include "content/KeyShortcut.h"
#include "content/ProgressWidgets.h"
#include "content/RgbaColor.h"
#include "content/SceneContext.h"
#include "content/ScrollHint.h"
#include "content/ShowWhileLabelled.h"
#include "content/ShownKnifeName.h"
#include "content/UiBuilder.h"
#include "content/WorldBackdrop.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/SpriteHalo.h"
#include "engine/fx/SpriteSilhouette.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/collection/CharacterHandler.h"
#include "game/collection/CharacterInfo.h"
#include "game/collection/CharacterManager.h"
#include "game/fx/Celebration.h"
#include "game/fx/KnifeUnlockedFeedback.h"
#include "game/fx/SelectedKnifeMark.h"
#include "game/fx/ShopScrollToNextKnife.h"

namespace {
constexpr Vector2 centre{0.5f, 0.5f};
constexpr Vector2 top{0.5f, 1.0f};
constexpr Vector2 bottom{0.5f, 0.0f};
// The preview's place: world units above the screen's centre, and the same in canvas units.
// What goes with the preview is placed from the middle, as the preview is, whatever the screen's height.
constexpr float previewWorldY = 4.3f;
constexpr float previewCanvasY = previewWorldY * 120;
// The price bar's bottom edge, under the preview; the collection reaches up to it.
constexpr float priceBarY = previewCanvasY - 420;
constexpr Color cellColor = Color::FromBytes(78, 66, 150);

void AddCamera() {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform()->SetPosition({0, 0, -10});
    camera->AddComponent<Camera>();
}

SpriteRenderer* WorldPicture(SceneContext& context, const std::string& name, const std::string& art, Vector3 position,
                             float scale, int sortingOrder) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->transform()->SetLocalScale({scale, scale, 1});
    auto* renderer = go->AddComponent<SpriteRenderer>();
    renderer->sprite = context.Picture(art);
    renderer->sortingOrder = sortingOrder;
    return renderer;
}

// The shop hides the effect after its lifetime multiplier's seconds.
ParticleSystem* UnlockBurst(SceneContext& context) {
    GameObject* go = GameObject::Create("Unlock effect");
    go->transform()->SetPosition({0, previewWorldY, 0});
    auto* burst = go->AddComponent<ParticleSystem>();
    const ParticlePreset& preset = context.data().particles.unlockBurst;
    preset.Dress(*burst, context.Picture(preset.picture));
    burst->sortingOrder = 20;
    return burst;
}

// The entry as its copy will look once started (a picture in colour or a silhouette, the price
// or "Unlocked"), so the grid's first frame, drawn before the copies start, shows the same.
void ShowStoredState(GameObject& entry) {
    auto* info = entry.GetComponent<CharacterInfo>();
    if (!info || entry.transform()->childCount() == 0) return;
    // The key the copies use once awake; the template is never woken.
    info->characterName = CharacterInfo::UnlockKey(info->characterName);
    info->knifeImg = entry.transform()->GetChild(0)->gameObject()->GetComponent<Image>();
    info->UpdateKnifeImg();
    const bool unlocked = info->IsUnlocked();
    if (info->txt) info->txt->text = unlocked ? "Unlocked" : std::to_string(info->characterPrice);
    if (info->appleimage) info->appleimage->SetActive(!unlocked);
}

// Each catalogue entry becomes a cell whose button picks it; the grid's copies of an entry call
// their own CharacterInfo, since the handler follows the clone.
void DressCatalogueEntries(SceneContext& context) {
    const auto& entries = CharacterManager::Instance()->characters;
    for (const Ref<GameObject>& entry : entries) {
        ShowStoredState(*entry);
        if (!entry->GetComponent<Image>()) {
            Image* face = entry->AddComponent<Image>();
            face->sprite = context.Picture("shop_cell");
            face->color = cellColor;
        }
        Button* button = entry->GetComponent<Button>();
        if (!button) button = entry->AddComponent<Button>();
        button->onClick.clear();
        button->AddListener(entry->GetComponent<CharacterInfo>(), &CharacterInfo::HandleOnClick);
    }
}

struct ShopLayout {
    SceneContext& context;
    UiBuilder ui{context};
    CharacterHandler* shop = nullptr;
    RectTransform* screen = nullptr;

    void Build() {
        AddCamera();
        WorldBackdrop::Build(context, -100);
        GameObject* rays = WorldPicture(context, "Rays", "rays", {0, previewWorldY, 0}, 0.75f, -50)->gameObject();
        rays->GetComponent<SpriteRenderer>()->color = {1, 1, 1, 0.35f};

        RectTransform* canvas = ui.Canvas("Shop canvas", 0);
        screen = ui.Panel("Shop screen", canvas);
        shop = screen->gameObject()->AddComponent<CharacterHandler>();
        shop->raysObject = rays;
        shop->selectedKnife = WorldPicture(context, "Preview", "knife_00", {0, previewWorldY, 0}, 2.0f, 0);
        AddHalo(*shop->selectedKnife);
        // A locked knife shows darkened but with its shape and colours still there to admire.
        const SceneTuning& tuning = context.data().tuning;
        shop->lockedColor = RgbaColor(tuning.shopLockedColor);
        shop->unlockedColor = RgbaColor(tuning.shopUnlockedColor);
        shop->unlockedParticle = UnlockBurst(context);

        TopBar();
        KnifeName();
        BackKey(canvas);
        PriceAndBuy();
        Grid();
        FreeCoins();
        Popups();
        NewKnifeMoment();
    }

    // Over the popups: a knife unlocked is celebrated over its preview.
    void NewKnifeMoment() {
        RectTransform* layer = ui.Element("Moments", screen, centre, {0, 0});
        layer->Stretch();
        auto* unlocked = layer->gameObject()->AddComponent<KnifeUnlockedFeedback>();
        unlocked->newKnife =
            ProgressWidgets::Moment(ui, context, layer, "New knife!", UiBuilder::gold,
                                    context.data().sceneClips.newKnife, centre, {0, previewCanvasY - 60});
        for (const KnifeCatalogueEntry& knife : context.data().knives)
            unlocked->names.emplace(CharacterInfo::UnlockKey(knife.characterName), knife.characterName);
    }

    void TopBar() {
        // Leaving clicks by itself, as does buying.
        ui.RoundButton("Back", screen, "icon_back", {0, 1}, {110, -110}, UiBuilder::lilac,
                       UiBuilder::Press::Quiet([] { CharacterHandler::Instance()->BackBtn(); }), 150);
        ui.Label("Title", screen, "KNIVES", 72, top, {480, 100}, {0, -110}, UiBuilder::gold);
        shop->totalCoinTxt = ui.Wallet("Coins", screen, {-160, -110}, Color::white());
    }

    // Between the preview and the price: the shown knife's name.
    void KnifeName() {
        auto* naming = screen->gameObject()->AddComponent<ShownKnifeName>();
        naming->preview = shop->selectedKnife;
        naming->label =
            ui.Label("Knife name", screen, "", 60, centre, {900, 90}, {0, previewCanvasY - 290}, UiBuilder::gold);
        naming->label->effect = TextEffect::Outline;
        naming->label->effectColor = Color::FromBytes(30, 16, 40, 235);
        naming->label->effectDistance = 5;
        // A knife whose picture is still on its way has no picture to show a name under yet.
        for (const KnifeCatalogueEntry& knife : context.data().knives)
            if (context.PictureArrived(knife.picture))
                naming->names.emplace(context.Picture(knife.picture), knife.characterName);
    }

    // The desktop's back key leaves the shop as its Back button does: the shop is a step
    // away from the home screen, which is where the exit dialog lives.
    void BackKey(RectTransform* canvas) {
        canvas->gameObject()->AddComponent<KeyShortcut>()->onKeyDown.push_back(
            [] { CharacterHandler::Instance()->BackBtn(); });
    }

    void PriceAndBuy() {
        RectTransform* price = ui.Element("Price", screen, centre, {520, 100}, {-170, priceBarY + 50});
        shop->characterPriceUI = price->gameObject();
        Image* coin = ui.Picture("Coin", price, "coin", {0.5f, 0.5f}, {64, 64}, {-60, 0});
        // A clear gap after the coin, as in the wallet.
        shop->characterPriceTxt = ui.Label("Amount", price, "", 60, {0.5f, 0.5f}, {220, 90}, {104, 0}, UiBuilder::gold);
        shop->characterPriceTxt->alignment = TextAnchor::MiddleLeft;
        auto* coinWithPrice = price->gameObject()->AddComponent<ShowWhileLabelled>();
        coinWithPrice->label = shop->characterPriceTxt;
        coinWithPrice->companion = coin->gameObject();
        price->gameObject()->SetActive(false);

        Button* unlock =
            ui.WideButton("Unlock", screen, "BUY", centre, {260, priceBarY + 50}, UiBuilder::green,
                          UiBuilder::Press::Quiet([] { CharacterHandler::Instance()->UnlockBtn(); }), {360, 130});
        shop->unlockBtn = unlock->gameObject();
        shop->buyText = UiBuilder::CaptionOf(unlock);
        // The interface's preview marks the button with the knife it buys or selects.
        shop->selectedKnifeMy =
            ui.Picture("Knife", unlock->GetComponent<RectTransform>(), "knife_00", {0, 0.5f}, {30, 86}, {58, 6});
        shop->selectedKnifeMy->preserveAspect = true;
        shop->selectedKnifeMy->transform()->SetLocalEulerAngles({0, 0, -35});
        unlock->gameObject()->SetActive(false);
    }

    // From above the free-coins button up to under the price bar: a taller screen shows more rows.
    void Grid() {
        RectTransform* frame = ui.Element("Collection", screen, bottom, {1020, 840});
        frame->anchorMax = centre;
        frame->offsetMin = {-510, 220};
        frame->offsetMax = {510, priceBarY};
        Image* back = frame->gameObject()->AddComponent<Image>();
        back->sprite = context.Picture("panel");
        back->color = {1, 1, 1, 0.9f};
        back->raycastTarget = false;
        RectTransform* view = ui.Element("Grid", frame, centre, {0, 0});
        view->Stretch(30, 30, 30, 30);
        view->gameObject()->AddComponent<Image>()->color = Color::clear();  // lets drags between cells scroll
        auto* grid = view->gameObject()->AddComponent<GridLayout>();
        grid->cellSize = {220, 290};
        grid->spacing = {26, 26};
        grid->columns = 4;
        grid->padding = {0, 0, 12, 12};
        shop->contentGrid = grid;
        DressCatalogueEntries(context);
        SelectionMark(grid);
        MoreBelow(frame, grid);
        grid->gameObject()->AddComponent<ShopScrollToNextKnife>()->grid = grid;
    }

    // A gold rim around the cell of the knife that is thrown.
    void SelectionMark(GridLayout* grid) {
        Image* mark = ui.Picture("Selected mark", screen, "shop_cell", centre, {220, 290});
        mark->sprite = SpriteSilhouette::Outline(mark->sprite, 10);
        mark->preserveAspect = false;
        mark->color = UiBuilder::gold;
        mark->gameObject()->AddComponent<SelectedKnifeMark>()->grid = grid->transform();
    }

    // An arrow under the grid while more rows wait below.
    void MoreBelow(RectTransform* frame, GridLayout* grid) {
        Image* arrow = ui.Picture("More below", frame, "icon_back", bottom, {64, 64}, {0, 6}, UiBuilder::gold);
        arrow->transform()->SetLocalEulerAngles({0, 0, 90});
        auto* hint = frame->gameObject()->AddComponent<ScrollHint>();
        hint->grid = grid;
        hint->hint = arrow->gameObject();
    }

    void AddHalo(SpriteRenderer& picture) {
        GameObject* glow = GameObject::Create("Halo", picture.transform());
        auto* renderer = glow->AddComponent<SpriteRenderer>();
        renderer->color = Color::FromBytes(255, 244, 214, 110);
        renderer->sortingOrder = picture.sortingOrder - 1;
        auto* halo = glow->AddComponent<SpriteHalo>();
        halo->source = &picture;
        halo->margin = 4;
    }

    void FreeCoins() {
        Button* video = ui.WideButton("Free coins", screen, "FREE COINS", bottom, {0, 130}, UiBuilder::sky,
                                      [] { CharacterHandler::Instance()->watchVideoForFreeCoin(); }, {620, 140});
        ui.Picture("Video", video->GetComponent<RectTransform>(), "icon_video", {0, 0.5f}, {76, 76}, {70, 6});
        // Offline it opens the no-internet popup; online there is no video to play yet.
        shop->watchVideoBtn = video->gameObject();
    }

    // A popup card with a heading, a line of text and one button that closes it.
    RectTransform* Message(const std::string& name, const std::string& heading, const std::string& line,
                           const std::string& openEvent, const std::string& closeEvent, std::function<void()> close) {
        RectTransform* popup = ui.Popup(name, screen, "popup", {800, 500}, openEvent, closeEvent);
        RectTransform* card = UiBuilder::CardOf(popup);
        ui.Label("Heading", card, heading, 64, top, {700, 100}, {0, -90}, UiBuilder::gold);
        ui.Label("Line", card, line, 44, centre, {700, 140}, {0, 10});
        ui.RoundButton("Close", card, "icon_close", {1, 1}, {-40, -40}, UiBuilder::coral, close, 130);
        return popup;
    }

    void Popups() {
        RectTransform* notEnough =
            Message("Not enough coins", "Not enough coins", "Hit apples in play\nto earn more.", "NotEnoughAppleOpen",
                    "NotEnoughAppleClose", [] { CharacterHandler::Instance()->CloseNotEnoughApple(); });
        ui.WideButton("OK", UiBuilder::CardOf(notEnough), "OK", bottom, {0, 100}, UiBuilder::green,
                      [] { CharacterHandler::Instance()->CloseNotEnoughApple(); }, {300, 130});
        shop->notEnoghCoinPopUp = notEnough->gameObject();

        RectTransform* reward =
            Message("Coin reward", "+100 coins", "Enjoy your new coins!", "FreeCoinPanelOpen", "FreeCoinPanelClose",
                    [] { CharacterHandler::Instance()->CloseCoinRewardedPopUp(); });
        ui.Picture("Coin", UiBuilder::CardOf(reward), "coin", bottom, {110, 110}, {0, 100});
        shop->rewardCoinPopUp = reward->gameObject();

        RectTransform* offline =
            Message("No internet", "No internet", "Connect to the internet\nand try again.", "NoInternetPanelOpen",
                    "NoInternetPanelClose", [] { CharacterHandler::Instance()->CloseNoInternetPopUp(); });
        ui.WideButton("OK", UiBuilder::CardOf(offline), "OK", bottom, {0, 100}, UiBuilder::green,
                      [] { CharacterHandler::Instance()->CloseNoInternetPopUp(); }, {300, 130});
        shop->NoInternetPanel = offline->gameObject();
    }
};
}  // namespace

void ShopScene::Build(SceneContext& context) { ShopLayout{context}.Build(); }
