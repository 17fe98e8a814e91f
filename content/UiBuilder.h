#pragma once
#include <concepts>
#include <functional>
#include <string>

#include "engine/core/Core.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

class Button;
class Image;
class RectTransform;
class SceneContext;
class Text;
class TweenEvents;

// Makes the interface elements both scenes are laid out from, in one look: the palette, the
// label sizes, buttons with their icon or caption, popups with their open and close tweens.
// Positions are canvas units (1080 x 1920 reference, y up) of the pivot from an anchor point
// of the parent.
class UiBuilder {
public:
    // The palette: deep night purples behind warm gold and a fresh green for the main actions.
    static constexpr Color ink = Color::FromBytes(32, 27, 66);
    static constexpr Color lilac = Color::FromBytes(196, 186, 255);
    static constexpr Color gold = Color::FromBytes(255, 204, 77);
    static constexpr Color green = Color::FromBytes(88, 204, 120);
    static constexpr Color coral = Color::FromBytes(255, 107, 107);
    static constexpr Color sky = Color::FromBytes(92, 170, 255);
    static constexpr Color shade = Color::FromBytes(8, 6, 20, 170);

    // What a button does when pressed. It clicks first, unless the action makes a sound of its
    // own (a purchase, a click of its own): then pass it through Quiet.
    struct Press {
        template <std::invocable F>
        Press(F onPress) : action(std::move(onPress)) {}
        static Press Quiet(std::function<void()> action) {
            Press press(std::move(action));
            press.click = false;
            return press;
        }
        std::function<void()> action;
        bool click = true;
    };

    explicit UiBuilder(SceneContext& sceneContext) : context(sceneContext) {}

    // The root of a UI tree.
    RectTransform* Canvas(const std::string& name, int sortingOrder);
    // A full-screen panel fitted into the safe area, scaled down by the shorter fit of the
    // 1080 x 1920 design where the safe area is smaller (PanelFit).
    RectTransform* Panel(const std::string& name, RectTransform* parent);
    // A full-size group inside a panel that already fits the safe area (so no SafeArea of its own).
    RectTransform* Group(const std::string& name, RectTransform* parent);
    // An empty element of `size` with its pivot at `position` from `anchor` of the parent.
    RectTransform* Element(const std::string& name, RectTransform* parent, Vector2 anchor, Vector2 size,
                           Vector2 position = {0, 0});
    Image* Picture(const std::string& name, RectTransform* parent, const std::string& art, Vector2 anchor, Vector2 size,
                   Vector2 position = {0, 0}, Color color = Color::white());
    // A plain rectangle of colour over the whole parent (a curtain, a dimmer that catches presses).
    Image* Fill(const std::string& name, RectTransform* parent, Color color);
    Text* Label(const std::string& name, RectTransform* parent, const std::string& text, float fontSize, Vector2 anchor,
                Vector2 size, Vector2 position = {0, 0}, Color color = Color::white());
    // A round button with an icon; the button sits on the face, the icon on its child.
    Button* RoundButton(const std::string& name, RectTransform* parent, const std::string& icon, Vector2 anchor,
                        Vector2 position, Color face, Press onClick, float size = 200);
    // A wide button with a caption (its Text is the face's first child).
    Button* WideButton(const std::string& name, RectTransform* parent, const std::string& caption, Vector2 anchor,
                       Vector2 position, Color face, Press onClick, Vector2 size = {480, 150});
    // A coin and the amount beside it, in the top right corner of `parent`; returns the amount.
    Text* Wallet(const std::string& name, RectTransform* parent, Vector2 position, Color amountColor);
    // The caption of a WideButton.
    static Text* CaptionOf(Button* button);
    // A popup: a dimmer over the parent with a centred card of `art`; starts hidden. The
    // open event shows it growing in, the close event shrinks it and hides it at the end.
    RectTransform* Popup(const std::string& name, RectTransform* parent, const std::string& art, Vector2 cardSize,
                         const std::string& openEvent, const std::string& closeEvent);
    // The card of a Popup, where its content goes.
    static RectTransform* CardOf(RectTransform* popup);

private:
    // The face's look while held, and the press's handler on it.
    static Button* MakePressable(RectTransform* face, Press press);

    SceneContext& context;
};
