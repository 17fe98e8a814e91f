/*
 * Sets up an engine for UI tests and offers helpers to build elements and send pointer input. The
 * constructor adds the modules and runs one frame, so tests begin with an engine that has already
 * updated once. Tests then make a canvas, hang elements below it and advance time by running
 * frames.
 */
#pragma once
#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/InputModule.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"

// A headless engine with rendering, input and UI at a chosen play-area size, and helpers to build UI.
class UiTestWorld {
public:
    // Rendering and input receive the same size, so pointer positions and drawn pixels refer to
    // one play area.
    explicit UiTestWorld(Vector2 frame = {540, 960}) {
        RenderSettings settings;
        settings.size = frame;
        settings.renderAll = true;
        render = engine.AddModule(std::make_unique<RenderModule>(settings));
        input = engine.AddModule(std::make_unique<InputModule>(frame));
        ui = engine.AddModule(std::make_unique<UIModule>());
        engine.RunFrame();
    }

    GameObject* MakeCanvas() {
        GameObject* root = GameObject::CreateWith<RectTransform>("Canvas");
        root->AddComponent<Canvas>();
        return root;
    }
    static GameObject* MakeElement(GameObject* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin,
                                   Vector2 offsetMax) {
        GameObject* element = GameObject::CreateWith<RectTransform>("Element", parent->transform());
        RectTransform* r = Layout(element);
        r->anchorMin = anchorMin;
        r->anchorMax = anchorMax;
        r->offsetMin = offsetMin;
        r->offsetMax = offsetMax;
        return element;
    }
    // The cast is unchecked: the object must have been created with a RectTransform, as MakeCanvas
    // and MakeElement do.
    static RectTransform* Layout(GameObject* object) { return static_cast<RectTransform*>(object->transform()); }

    // A tap: pointer down in one frame, up in the next, at a point of the play area (0..1).
    void Press(Vector2 at) {
        // Each pointer event gets a frame of its own, so the UI sees press and release as separate
        // states.
        input->PointerDown(at);
        engine.RunFrame();
    }
    void Move(Vector2 to) {
        input->PointerMove(to);
        engine.RunFrame();
    }
    void Release(Vector2 at) {
        input->PointerUp(at);
        engine.RunFrame();
    }
    void Tap(Vector2 at) {
        Press(at);
        Release(at);
    }

    Engine engine;
    // These point to modules handed over to the engine, so they must not be deleted here or used
    // after it is gone.
    RenderModule* render;
    InputModule* input;
    UIModule* ui;
};
