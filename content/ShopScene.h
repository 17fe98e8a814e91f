#pragma once

class SceneContext;

// Lays out the knife shop scene "Character": the turning rays and the large knife preview in
// the world; over them the coin balance, the back button, the price with BUY / Select, the
// scrolling grid of every catalogue knife, the free-coins button and the three popups, all
// bound to the shop screen's handlers.
class ShopScene {
public:
    static constexpr const char* sceneName = "Character";

    // Builds the scene into the scene being built. The catalogue's entries get their cell look
    // and the button that picks them the first time.
    static void Build(SceneContext& context);
};
