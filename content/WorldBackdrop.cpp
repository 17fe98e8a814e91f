#include "content/WorldBackdrop.h"

#include "content/FrameCover.h"
#include "content/SceneContext.h"
#include "engine/core/Core.h"
#include "engine/render/SpriteRenderer.h"

namespace {
// The hills' strip is the bottom 380 of the sky's 1920 design pixels, drawn at 120 a unit.
// Both pictures reach 60 pixels (half a unit: FrameCover's margin) past the design on every
// side, so on a 9:16 screen they are drawn at their own size, a plain copy.
constexpr float kHillsTop = 380.0f / 120.0f;

FrameCover* CoveringPicture(SceneContext& context, const char* name, const char* art, int sortingOrder) {
    GameObject* go = GameObject::Create(name);
    auto* renderer = go->AddComponent<SpriteRenderer>();
    renderer->sprite = context.Picture(art);
    renderer->sortingOrder = sortingOrder;
    return go->AddComponent<FrameCover>();
}
}  // namespace

WorldBackdrop::Built WorldBackdrop::Build(SceneContext& context, int sortingOrder) {
    FrameCover* sky = CoveringPicture(context, "Background", "background", sortingOrder);
    FrameCover* hills = CoveringPicture(context, "Hills", "hills", sortingOrder + 1);
    hills->fit = FrameCover::Fit::Ground;
    hills->groundTop = kHillsTop;
    return {sky->GetComponent<SpriteRenderer>(), hills->GetComponent<SpriteRenderer>()};
}
