/*
 * Turns a label's fields into a TextStyle and draws the texture the cache returns for it. Style
 * converts canvas units to pixels, so text is rendered at the canvas scale. Draw then adds what
 * the texture leaves out: alpha, the element's own scale, shrinking and placement.
 */
#include "engine/ui/Text.h"

#include <cmath>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/render/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextCache.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIQuad.h"

namespace {
// The face asked for and its file, looked up when a label first needs it: most headless
// frames draw nothing, and a run may set the same face again.
struct ChosenFont {
    UiFont font;
    std::optional<std::string> path;
};
ChosenFont& Chosen() {
    static ChosenFont chosen;
    return chosen;
}
// Column and Row rely on TextAnchor listing its values row by row in threes: MiddleRight is 5, so
// column 2 and row 1.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower
}  // namespace

void Text::SetFont(const UiFont& font) {
    ChosenFont& chosen = Chosen();
    if (chosen.font == font) return;
    chosen.font = font;
    // Makes the next FontPath call locate the new face instead of returning the old file.
    chosen.path.reset();
}

const std::string& Text::FontPath() {
    ChosenFont& chosen = Chosen();
    if (!chosen.path) chosen.path = chosen.font.Locate();
    return *chosen.path;
}

TextStyle Text::Style() const {
    float pixels = rectTransform() ? rectTransform()->CanvasScale() : 1.0f;
    TextStyle style;
    style.content = text;
    style.fontPath = FontPath();
    style.pixelSize = static_cast<int>(std::lround(fontSize * pixels));
    style.color = color;
    style.effect = effect;
    style.effectColor = effectColor;
    // An effect keeps at least one pixel: a distance of 3 at scale 0.1 rounds to 0 and becomes 1.
    style.effectPixels =
        effect == TextEffect::None ? 0 : std::max(1, static_cast<int>(std::lround(effectDistance * pixels)));
    style.horizontalAlignment = Column(alignment);
    return style;
}

void Text::Draw(float groupAlpha) {
    if (text.empty()) return;
    UIModule* module = Engine::Current().GetModule<UIModule>();
    if (!module) return;
    // The cached picture carries the colour; alpha and button looks tint it.
    Color look = Look(groupAlpha);
    look.a *= color.a;
    if (look.a <= 0) return;
    auto texture = module->textCache().Get(Style());
    if (!texture) return;
    UIQuad box = UIQuad::Of(*rectTransform());
    // The texture already includes the canvas scale, so only the remaining scale is applied: a box
    // 600 pixels wide for a 200 unit rect at canvas scale 2 gives 600 / 400 = 1.5.
    float zoom = rectTransform()->rect().width > 0
                     ? box.destPx.width / (rectTransform()->rect().width * rectTransform()->CanvasScale())
                     : 1;
    float w = texture->width() * zoom, h = texture->height() * zoom;
    Rect area = box.destPx;
    if (shrinkToFit && w > area.width && w > 0) {
        h *= area.width / w;
        w = area.width;
    }
    // Column / 2 takes none, half or all of the spare width: 300 for a 200 wide text gives 0, 50
    // or 100.
    float x = area.x + (area.width - w) * Column(alignment) / 2.0f;
    float y = area.y + (area.height - h) * Row(alignment) / 2.0f;
    Graphics::DrawTexture(
        *texture,
        {.sourcePx = {0, 0, float(texture->width()), float(texture->height())}, .destPx = {x, y, w, h}, .tint = look});
}
