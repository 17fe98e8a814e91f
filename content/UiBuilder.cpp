/*
 * Builds interface trees out of game objects: a method makes an object under the given parent,
 * adds its components and returns the part the caller goes on with. Placed parts go through
 * Element, while full-size ones are stretched over their parent. Both kinds of button end in
 * MakePressable, which wires the look and the handlers. CaptionOf and CardOf find their parts by
 * child index, so the order in which WideButton and Popup create children is a rule to keep.
 */
#include "content/UiBuilder.h"

#include "content/ButtonPressLook.h"
#include "content/PanelFit.h"
#include "content/SceneContext.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenEvents.h"
#include "game/audio/SoundManager.h"
#include "game/screens/SafeArea.h"

namespace {
// The cast is unchecked: it holds for objects made with CreateWith<RectTransform>, as those in
// this builder are.
RectTransform* RectOf(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

// Through the run-long sound service, so the sound switch silences it like every effect.
void PlayClick() {
    using knifeByFernhollow::SoundManager;
    // The service is looked up at each press, not when the button is built; without one the press
    // is silent and its action still runs.
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySound(sounds->button);
}
}  // namespace

RectTransform* UiBuilder::Canvas(const std::string& name, int sortingOrder) {
    GameObject* root = GameObject::CreateWith<RectTransform>(name);
    // The leading `::` is needed because inside this method the plain name means
    // UiBuilder::Canvas, not the component.
    root->AddComponent<::Canvas>()->sortingOrder = sortingOrder;
    return RectOf(root);
}

RectTransform* UiBuilder::Panel(const std::string& name, RectTransform* parent) {
    GameObject* panel = GameObject::CreateWith<RectTransform>(name, parent);
    RectTransform* rect = RectOf(panel);
    rect->Stretch();
    panel->AddComponent<SafeArea>()->Panel = rect;
    panel->AddComponent<PanelFit>();
    return rect;
}

RectTransform* UiBuilder::Group(const std::string& name, RectTransform* parent) {
    RectTransform* rect = RectOf(GameObject::CreateWith<RectTransform>(name, parent));
    rect->Stretch();
    return rect;
}

RectTransform* UiBuilder::Element(const std::string& name, RectTransform* parent, Vector2 anchor, Vector2 size,
                                  Vector2 position) {
    RectTransform* rect = RectOf(GameObject::CreateWith<RectTransform>(name, parent));
    rect->SetAnchorPoint(anchor, size, position);
    return rect;
}

Image* UiBuilder::Picture(const std::string& name, RectTransform* parent, const std::string& art, Vector2 anchor,
                          Vector2 size, Vector2 position, Color color) {
    Image* image = Element(name, parent, anchor, size, position)->gameObject()->AddComponent<Image>();
    image->sprite = context.Picture(art);
    image->color = color;
    image->preserveAspect = true;
    // Decoration lets presses through, so an icon does not take them from the button face under
    // it. A picture that has to stop presses must turn this back on, as Popup does for its card.
    image->raycastTarget = false;
    return image;
}

Image* UiBuilder::Fill(const std::string& name, RectTransform* parent, Color color) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    RectOf(go)->Stretch();
    // Unlike in Picture, raycastTarget keeps the Image's default here, and the sprite may stretch
    // out of proportion to fill the parent.
    Image* image = go->AddComponent<Image>();
    image->sprite = context.Picture("white");
    image->color = color;
    return image;
}

Text* UiBuilder::Label(const std::string& name, RectTransform* parent, const std::string& text, float fontSize,
                       Vector2 anchor, Vector2 size, Vector2 position, Color color) {
    Text* label = Element(name, parent, anchor, size, position)->gameObject()->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->raycastTarget = false;
    // A soft drop shadow keeps white labels readable over the bright art.
    label->effect = TextEffect::Shadow;
    label->effectColor = Color::FromBytes(0, 0, 0, 110);
    // The offset grows with the text: 3 units for a 48-unit label.
    label->effectDistance = fontSize / 16;
    return label;
}

Button* UiBuilder::RoundButton(const std::string& name, RectTransform* parent, const std::string& icon, Vector2 anchor,
                               Vector2 position, Color face, Press onClick, float size) {
    RectTransform* rect = Element(name, parent, anchor, {size, size}, position);
    Image* faceImage = rect->gameObject()->AddComponent<Image>();
    faceImage->sprite = context.Picture("button_round");
    faceImage->color = face;
    // At the default size of 200 the icon is 120 square and sits 6 units above the face's centre.
    Picture("Icon", rect, icon, {0.5f, 0.5f}, {size * 0.6f, size * 0.6f}, {0, size * 0.03f});
    return MakePressable(rect, std::move(onClick));
}

Button* UiBuilder::WideButton(const std::string& name, RectTransform* parent, const std::string& caption,
                              Vector2 anchor, Vector2 position, Color face, Press onClick, Vector2 size) {
    RectTransform* rect = Element(name, parent, anchor, size, position);
    Image* faceImage = rect->gameObject()->AddComponent<Image>();
    faceImage->sprite = context.Picture("button_wide");
    faceImage->color = face;
    // At the default {480, 150} the text is 63 units high in a 440 x 120 box, raised by 6. The box
    // shrinks by fixed margins, so a button must be wider than 40 and higher than 30. The caption
    // has to stay the first child for CaptionOf.
    Label("Caption", rect, caption, size.y * 0.42f, {0.5f, 0.5f}, {size.x - 40, size.y - 30}, {0, size.y * 0.04f});
    return MakePressable(rect, std::move(onClick));
}

Button* UiBuilder::MakePressable(RectTransform* face, Press press) {
    Button* button = face->gameObject()->AddComponent<Button>();
    // Held, the face sinks into a deeper shade of its colour rather than a pale grey wash.
    button->pressedColor = Color::FromBytes(170, 170, 185);
    face->gameObject()->AddComponent<ButtonPressLook>();
    // Added ahead of the action, so the click comes first; a Quiet press gets the action alone.
    if (press.click) button->onClick.push_back(PlayClick);
    button->onClick.push_back(std::move(press.action));
    return button;
}

Text* UiBuilder::Wallet(const std::string& name, RectTransform* parent, Vector2 position, Color amountColor) {
    // Kept narrow, so that a centred heading of up to 480 units beside it never overlaps it.
    RectTransform* wallet = Element(name, parent, {1, 1}, {280, 100}, position);
    Picture("Coin", wallet, "coin", {0, 0.5f}, {72, 72}, {36, 0});
    // Taking the pivots at the centres, the coin spans 0 to 72 and the amount 92 to 276 of the
    // wallet's 280 units.
    Text* amount = Label("Amount", wallet, "0", 60, {0, 0.5f}, {184, 90}, {184, 0}, amountColor);
    amount->alignment = TextAnchor::MiddleLeft;
    // Up to four digits at full size; a balance of ten still fits, smaller.
    amount->shrinkToFit = true;
    return amount;
}

Text* UiBuilder::CaptionOf(Button* button) {
    // Meant for a WideButton: a RoundButton's first child is its icon, which carries no Text.
    return button->transform()->GetChild(0)->gameObject()->GetComponent<Text>();
}

RectTransform* UiBuilder::Popup(const std::string& name, RectTransform* parent, const std::string& art,
                                Vector2 cardSize, const std::string& openEvent, const std::string& closeEvent) {
    RectTransform* popup = RectOf(GameObject::CreateWith<RectTransform>(name, parent));
    popup->Stretch();
    popup->gameObject()->AddComponent<CanvasGroup>();
    // Larger than the screen, so that the opening scale never uncovers an edge.
    Fill("Dimmer", popup, shade)->rectTransform()->Stretch(-200, -200, -200, -200);
    Image* card = Picture("Card", popup, art, {0.5f, 0.5f}, cardSize);
    // Picture turned this off; the card takes presses itself, so they do not fall through to what
    // lies behind it.
    card->raycastTarget = true;

    auto* tweens = popup->gameObject()->AddComponent<TweenEvents>();
    TweenEvents::Animation opening;
    // At the starting scale of 0.85 the dimmer over a 1080 x 1920 parent, 1480 x 2320 with its
    // margins, still covers 1258 x 1972.
    opening.steps = {TweenStep::Fade(0, 1, 0.2f), TweenStep::Scale({0.85f, 0.85f}, {1, 1}, 0.3f, Ease::OutBack)};
    tweens->Add(openEvent, opening);
    TweenEvents::Animation closing;
    closing.steps = {TweenStep::Fade(1, 0, 0.2f, Ease::Linear),
                     TweenStep::Scale({1, 1}, {0.85f, 0.85f}, 0.2f, Ease::InQuad)};
    // Without this the popup would stay active, though faded out, after closing.
    closing.deactivateAtEnd = true;
    tweens->Add(closeEvent, closing);
    popup->gameObject()->SetActive(false);
    return popup;
}

// Child 0 is the dimmer and child 1 the card, in the order Popup makes them; a child put before
// the card would be returned in its place.
RectTransform* UiBuilder::CardOf(RectTransform* popup) { return RectOf(popup->GetChild(1)->gameObject()); }
