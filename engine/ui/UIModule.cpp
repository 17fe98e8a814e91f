/*
 * Draws the canvas trees and turns pointer state into clicks and grid scrolling. Drawing and hit
 * testing share the list from DrawOrder and walk each tree the same way, so the graphic painted
 * last is also the one a point hits. SampleInput runs a press through Press, Drag and Release,
 * which share the pressed button, the grid to scroll and the dragging flag until ClearPress resets
 * them.
 */
#include "engine/ui/UIModule.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/render/DesignFit.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextCache.h"

namespace {
GridLayout* ActiveGrid(const GameObject& object) {
    GridLayout* grid = object.GetComponent<GridLayout>();
    return grid && grid->enabled() ? grid : nullptr;
}

// Each live T of `object`, without collecting them into a vector: the walks run every drawn frame.
template <class T, class Use>
void EachComponent(const GameObject& object, Use use) {
    for (const auto& c : object.Components())
        if (c->IsAlive())
            if (auto* typed = dynamic_cast<T*>(c.get())) use(*typed);
}

// Starts at `from` itself and passes over unusable matches, so a disabled inner button gives way
// to an enabled one further up.
template <class T>
T* NearestUp(Transform* from, bool (*usable)(T*)) {
    for (Transform* t = from; t; t = t->parent())
        if (T* found = t->gameObject()->GetComponent<T>(); found && usable(found)) return found;
    return nullptr;
}
}  // namespace

// One pass over a canvas tree in drawing order, carrying what CanvasGroups pass down.
struct UIModule::Walk {
    struct Inherited {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };

    // `up` is passed by value, so a group affects its own subtree and not its siblings. The grid
    // lays out before the children are visited, as their places depend on it.
    static void Draw(Transform& node, Inherited up) {
        GameObject& object = *node.gameObject();
        if (!object.activeInHierarchy()) return;
        Inherited here = Apply(object, up);
        GridLayout* grid = ActiveGrid(object);
        if (grid) grid->Layout();
        EachComponent<Graphic>(object, [&](Graphic& g) {
            if (g.enabled() && g.rectTransform()) g.Draw(here.alpha);
        });
        auto* rect = dynamic_cast<RectTransform*>(&node);
        // Pushed after the object's own graphics, so the clip cuts only the children. Push and pop
        // test the same condition to stay balanced.
        if (grid && rect) Graphics::PushClip(rect->WorldRectPx());
        for (int i = 0; i < node.childCount(); ++i) Draw(*node.GetChild(i), here);
        if (grid && rect) Graphics::PopClip();
    }

    // Later graphics lie on top: the last hit wins.
    static void Raycast(Transform& node, Inherited up, Vector2 canvasPoint, Graphic*& top, bool& topInteractable) {
        GameObject& object = *node.gameObject();
        if (!object.activeInHierarchy()) return;
        Inherited here = Apply(object, up);
        GridLayout* grid = ActiveGrid(object);
        if (grid) grid->Layout();
        // `top` and `topInteractable` change together, so the flag belongs to the graphic finally
        // hit. A graphic in a non-interactable group still covers what lies below it.
        if (here.blocksRaycasts)
            EachComponent<Graphic>(object, [&](Graphic& g) {
                if (g.enabled() && g.raycastTarget && g.rectTransform() &&
                    g.rectTransform()->ContainsCanvasPoint(canvasPoint)) {
                    top = &g;
                    topInteractable = here.interactable;
                }
            });
        auto* rect = dynamic_cast<RectTransform*>(&node);
        if (grid && rect && !rect->ContainsCanvasPoint(canvasPoint)) return;  // clipped away
        for (int i = 0; i < node.childCount(); ++i) Raycast(*node.GetChild(i), here, canvasPoint, top, topInteractable);
    }

    // Alphas multiply, so 0.5 inside 0.5 draws at 0.25; a flag switched off by one group cannot be
    // switched on again deeper down.
    static Inherited Apply(const GameObject& object, Inherited up) {
        if (const CanvasGroup* group = object.GetComponent<CanvasGroup>()) {
            up.alpha *= group->alpha;
            up.interactable = up.interactable && group->interactable;
            up.blocksRaycasts = up.blocksRaycasts && group->blocksRaycasts;
        }
        return up;
    }
};

UIModule::UIModule() : texts(std::make_unique<TextCache>()), frameSize(Canvas::DefaultSize()) {}
UIModule::~UIModule() = default;

void UIModule::Register(Canvas* canvas) {
    // Prevents duplicates, and moves a canvas registered again to the end, above others of equal
    // sortingOrder.
    Unregister(canvas);
    canvases.emplace_back(canvas);
}

void UIModule::Unregister(Canvas* canvas) {
    canvases.erase(std::remove_if(canvases.begin(), canvases.end(),
                                  [canvas](const Ref<Canvas>& c) { return !c || c.get() == canvas; }),
                   canvases.end());
}

std::vector<Canvas*> UIModule::DrawOrder() {
    std::vector<Canvas*> order;
    // A canvas under a RectTransform is left to the walk of the tree above it; listing it here too
    // would draw it twice.
    for (const auto& c : canvases)
        if (c && c->isActiveAndEnabled() && !dynamic_cast<RectTransform*>(c->transform()->parent()))
            order.push_back(c.get());
    std::stable_sort(order.begin(), order.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return order;
}

void UIModule::RefreshFrameSize() {
    Vector2 size = Graphics::FrameSize();
    // An empty size keeps the last usable one.
    if (size.x > 0 && size.y > 0) frameSize = size;
}

void UIModule::Render() {
    RefreshFrameSize();
    if (!Graphics::FrameWillBeRead()) return;
    for (Canvas* canvas : DrawOrder()) Walk::Draw(*canvas->transform(), {});
}

UIModule::Hit UIModule::Raycast(Vector2 viewportPoint) {
    Hit hit;
    bool interactable = true;
    for (Canvas* canvas : DrawOrder()) {
        Vector2 size = canvas->size();
        // Each canvas gets the point in its own units: (0.5, 0.25) on a 1080 x 1920 canvas is
        // (540, 480). Later canvases overwrite earlier hits.
        Walk::Raycast(*canvas->transform(), {}, {viewportPoint.x * size.x, viewportPoint.y * size.y}, hit.graphic,
                      interactable);
    }
    if (!hit.graphic) return hit;
    Transform* from = hit.graphic->transform();
    if (interactable) hit.button = NearestUp<Button>(from, [](Button* b) { return b->enabled() && b->interactable; });
    hit.grid = NearestUp<GridLayout>(from, [](GridLayout* g) { return g->enabled(); });
    return hit;
}

void UIModule::SampleInput() {
    RefreshFrameSize();
    Vector2 point = Input::mousePositionViewport();
    // Finished before a new press is looked at, since Press would clear the waiting click.
    if (releasePending) {
        releasePending = false;
        Release(point);
    }
    if (float wheel = Input::mouseScrollDelta(); wheel != 0)
        if (GridLayout* grid = Raycast(point).grid) grid->ScrollBy(-wheel * wheelStep);
    // The pointer alone: a key standing in for a tap has no position to press a button at.
    if (Input::GetPointerDown()) {
        Press(point);
        // A press and release in one frame still clicks, one frame later: never in the press's frame.
        if (!Input::GetPointer()) releasePending = true;
        return;
    }
    if (!pressActive) return;
    if (Input::GetPointer()) Drag(point);
    else Release(point);
}

void UIModule::Press(Vector2 point) {
    ClearPress();
    Hit hit = Raycast(point);
    pressActive = true;
    pressedButton = hit.button;
    dragGrid = hit.grid;
    if (hit.button) hit.button->pressed = true;
    pressPoint = lastPoint = point;
}

namespace {
// Drags are measured on the game's reference canvas, as every canvas of the game fits alike.
Vector2 ToCanvasUnits(Vector2 viewportDelta) {
    Vector2 canvas = DesignFit::Extent(Canvas::FrameSize(), Canvas::DefaultSize());
    return {viewportDelta.x * canvas.x, viewportDelta.y * canvas.y};
}
}  // namespace

void UIModule::Drag(Vector2 point) {
    // Once set, `dragging` lasts until the press ends, so moving back does not restore the click.
    // `lastPoint` advances before that too: vertical moves of 20 and then 15 units pass a
    // threshold of 30 at 35, and the grid scrolls by 15.
    if (!dragging && ToCanvasUnits(point - pressPoint).magnitude() > dragThreshold) {
        dragging = true;
        if (pressedButton) pressedButton->pressed = false;  // a scroll is not a click
    }
    if (dragging && dragGrid) dragGrid->ScrollBy(ToCanvasUnits(point - lastPoint).y);
    lastPoint = point;
}

void UIModule::Release(Vector2 point) {
    // Counts the movement of the last frame, which may still turn the click into a drag.
    if (pressActive) Drag(point);
    Button* button = pressedButton.get();
    bool click = button && !dragging && Raycast(point).button == button;
    // The press is reset before Click runs, so the handler meets no half-finished press; `button`
    // keeps the target meanwhile.
    ClearPress();
    if (click) button->Click();
}

void UIModule::ClearPress() {
    if (pressedButton) pressedButton->pressed = false;
    pressedButton = nullptr;
    dragGrid = nullptr;
    pressActive = false;
    dragging = false;
}
