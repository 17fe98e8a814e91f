/*
 * Shows short texts from a fixed pool of labels. ShowAtWorld converts its point to canvas space
 * and hands over to ShowAt, which takes a label and appends an entry; Update ages the entries and
 * places their labels. An inactive label object counts as free, so switching it off returns it to
 * the pool.
 */
#include "engine/fx/FloatingLabels.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void FloatingLabels::ShowAtWorld(const std::string& text, Vector3 world, Color color) {
    Camera* camera = Camera::main();
    auto* layer = dynamic_cast<RectTransform*>(transform());
    if (!camera || !layer) return;
    const Vector3 viewport = camera->WorldToViewportPoint(world);
    const Vector2 canvasSize = layer->CanvasSize();
    // Viewport coordinates are fractions of the view, so 0.5 on a canvas 1000 wide becomes 500.
    ShowAt(text, layer->CanvasToLocal({viewport.x * canvasSize.x, viewport.y * canvasSize.y}), color);
}

void FloatingLabels::ShowAt(const std::string& text, Vector2 local, Color color) {
    Ref<Text> label = FreeLabel();
    if (!label) return;
    label->text = text;
    label->gameObject()->SetActive(true);
    showing.push_back({label, local, color, 0});
    // Placed at age 0 right away, so a reused label doesn't appear with its previous position and
    // fade.
    Place(showing.back());
}

Ref<Text> FloatingLabels::FreeLabel() {
    for (const Ref<Text>& label : labels)
        if (label && !label->gameObject()->activeSelf()) return label;
    if (showing.empty()) return {};
    Ref<Text> oldest = showing.front().label;
    // Entries are appended and keep their order, so the front is the oldest. It must go, or two
    // entries would move the same label.
    showing.erase(showing.begin());
    return oldest;
}

void FloatingLabels::Update() {
    const float dt = Time::deltaTime();
    for (Showing& shown : showing) {
        shown.age += dt;
        if (shown.label && shown.age >= lifetime) shown.label->gameObject()->SetActive(false);
        else if (shown.label) Place(shown);
    }
    // Uses the same age test as the loop above, so an entry goes exactly when its label was
    // switched off or destroyed.
    std::erase_if(showing, [this](const Showing& s) { return !s.label || s.age >= lifetime; });
}

// Rises quickly then slows; pops big and settles; holds its colour for half its life, then fades.
void FloatingLabels::Place(Showing& shown) const {
    const float t = Mathf::Clamp01(shown.age / lifetime);
    // Halfway through its life a label has climbed 0.75 of the rise, 120 of 160 units.
    const float eased = 1 - (1 - t) * (1 - t);
    auto* rect = static_cast<RectTransform*>(shown.label->transform());
    rect->SetAnchoredPosition(shown.start + Vector2{0, rise * eased});
    // Reaches 1 at a fifth of the life; at t = 0.1 a popScale of 1.35 has shrunk to 1.175.
    const float settle = Mathf::Clamp01(t * 5);
    const float scale = Mathf::Lerp(popScale, 1.0f, settle);
    rect->SetLocalScale({scale, scale, 1});
    Color color = shown.color;
    // Full alpha up to t = 0.5, half at 0.75, none at 1.
    color.a *= t < 0.5f ? 1 : 1 - (t - 0.5f) * 2;
    shown.label->color = color;
}
