/*
 * Builds two widget trees from UiBuilder elements and hands their parts to the components that
 * drive them, KnifeProgressBar and Celebration. Tweens are registered here under the
 * FeedbackTweens names, but none is started. The banner, its sparks and the bar's completion label
 * begin inactive, and labels whose text is not known yet begin empty.
 */
#include "content/ProgressWidgets.h"

#include <cmath>

#include "content/SceneContext.h"
#include "content/UiBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenEvents.h"
#include "game/fx/Celebration.h"
#include "game/fx/FeedbackTweens.h"
#include "game/fx/KnifeProgressBar.h"

namespace {
constexpr Vector2 centre{0.5f, 0.5f};
constexpr Vector2 barSize{560, 52};
constexpr Color track = Color::FromBytes(20, 14, 44, 200);
constexpr Color saving = Color::FromBytes(255, 204, 77);
constexpr Color ready = Color::FromBytes(88, 204, 120);
constexpr Color disc = Color::FromBytes(196, 186, 255, 230);
constexpr Color outline = Color::FromBytes(30, 16, 40, 235);
// A moment's banner pops, holds, then fades; the game goes on under it all the while.
constexpr float holdTime = 1.7f;
constexpr float fadeTime = 0.3f;
constexpr int sparkCount = 12;
constexpr float sparkReach = 460;

void Outline(Text* label, float width) {
    label->effect = TextEffect::Outline;
    label->effectColor = outline;
    label->effectDistance = width;
}

void AddBannerTweens(GameObject* banner) {
    auto* tweens = banner->AddComponent<TweenEvents>();
    TweenEvents::Animation show;
    // OutBack overshoots full size before settling, which gives the pop.
    show.steps = {TweenStep::Scale({0.3f, 0.3f}, {1, 1}, 0.4f, Ease::OutBack),
                  TweenStep::Fade(1, 0, fadeTime, Ease::InQuad, holdTime)};
    show.deactivateAtEnd = true;
    tweens->Add(FeedbackTweens::show, show);
    // The calmer variant fades in where the other pops; hold and fade out are the same.
    TweenEvents::Animation gently;
    gently.steps = {TweenStep::Fade(0, 1, 0.25f), TweenStep::Fade(1, 0, fadeTime, Ease::InQuad, holdTime)};
    gently.deactivateAtEnd = true;
    tweens->Add(FeedbackTweens::showGently, gently);
}

// Stars flying out from the banner's middle, evenly round, each a little differently far.
TweenEvents* Spark(UiBuilder& ui, RectTransform* holder, int i, Color colour) {
    // Twelve sparks stand 30 degrees apart; the half step starts them at 15, so none flies exactly
    // level or upright.
    const float angle = 6.2831853f * (static_cast<float>(i) + 0.5f) / sparkCount;
    const float reach = sparkReach * (i % 2 == 0 ? 1.0f : 0.7f);
    // Height is flattened to 0.6 to suit the wide banner: spark 0 ends near (444, 71), spark 1, at
    // 45 degrees and reach 322, near (228, 137).
    const Vector2 to{std::cos(angle) * reach, std::sin(angle) * reach * 0.6f};
    Image* star = ui.Picture("Spark", holder, "particle_star", centre, {70, 70}, {0, 0}, colour);
    star->raycastTarget = false;
    auto* tweens = star->gameObject()->AddComponent<TweenEvents>();
    TweenEvents::Animation flying;
    flying.steps = {TweenStep::Move({0, 0}, to, 0.8f, Ease::OutCubic),
                    TweenStep::Scale({1.4f, 1.4f}, {0.5f, 0.5f}, 0.8f),
                    TweenStep::Fade(1, 0, 0.4f, Ease::InQuad, 0.45f)};
    flying.deactivateAtEnd = true;
    // Same name as the banner's popping tween; sparks have no gentle variant.
    tweens->Add(FeedbackTweens::show, flying);
    star->gameObject()->SetActive(false);
    return tweens;
}
}  // namespace

KnifeProgressBar* ProgressWidgets::KnifeBar(UiBuilder& ui, RectTransform* parent, Vector2 anchor, Vector2 position) {
    RectTransform* holder = ui.Element("Knife progress", parent, anchor, {700, 120}, position);
    auto* progress = holder->gameObject()->AddComponent<KnifeProgressBar>();
    progress->savingColour = saving;
    progress->readyColour = ready;

    // The silhouette on a pale disc, so its black reads against the night sky.
    ui.Picture("Disc", holder, "page_dot", {0, 0.5f}, {110, 110}, {60, 0}, disc)->raycastTarget = false;
    // Tinting with black leaves only the picture's shape, whichever knife is set later.
    Image* silhouette = ui.Picture("Next knife", holder, "knife_00", {0, 0.5f}, {44, 120}, {60, 0}, Color::black());
    silhouette->preserveAspect = true;
    silhouette->raycastTarget = false;
    silhouette->transform()->SetLocalEulerAngles({0, 0, -30});
    progress->silhouette = silhouette;

    // Anchored to the holder's right edge and moved back half its width, the bar spans 140 to 700;
    // the disc ends at 115.
    RectTransform* bar = ui.Element("Bar", holder, {1, 0.5f}, barSize, {-barSize.x / 2, 0});
    ui.Fill("Track", bar, track)->raycastTarget = false;
    // Inside a rim of the track; an empty bar is no fill at all.
    RectTransform* inside = ui.Element("Inside", bar, centre, {0, 0});
    inside->Stretch(4, 4, 4, 4);
    RectTransform* fill = ui.Element("Fill", inside, centre, {0, 0});
    fill->Stretch();
    // With both anchors at x 0 the fill has no width. Its anchorMax.x is the filled share of the
    // 552 units inside the rim: 0.5 would give 276.
    fill->anchorMax = {0, 1};
    progress->fill = fill;
    progress->fillPicture = ui.Fill("Colour", fill, saving);
    progress->fillPicture->raycastTarget = false;
    // Made after the fill so that the numbers are drawn over it.
    progress->numbers = ui.Label("Numbers", bar, "", 40, centre, {barSize.x, barSize.y + 20});
    Outline(progress->numbers.get(), 4);
    progress->bar = bar->gameObject();

    // A child of the holder, not of the bar, so it can show while the bar is hidden.
    Text* complete = ui.Label("Complete", holder, "", 44, centre, {700, 80}, {0, 0}, saving);
    Outline(complete, 4);
    complete->gameObject()->SetActive(false);
    progress->completeLabel = complete;
    return progress;
}

Celebration* ProgressWidgets::Moment(UiBuilder& ui, SceneContext& context, RectTransform* layer,
                                     const std::string& words, Color colour, const std::string& clip, Vector2 anchor,
                                     Vector2 position) {
    RectTransform* banner = ui.Element(words, layer, anchor, {1000, 260}, position);
    // Lets touches through the whole banner, labels included, to the game beneath.
    banner->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    // Sits on the layer because the banner is inactive between showings; each call adds another
    // one.
    auto* celebration = layer->gameObject()->AddComponent<Celebration>();
    // Sparks come before the labels, so they are drawn behind the words.
    for (int i = 0; i < sparkCount; ++i) celebration->sparks.emplace_back(Spark(ui, banner, i, colour));
    Text* heading = ui.Label("Words", banner, words, 100, centre, {1000, 150}, {0, 40}, colour);
    Outline(heading, 8);
    Text* detail = ui.Label("Detail", banner, "", 52, centre, {1000, 80}, {0, -70});
    Outline(detail, 5);
    celebration->detail = detail;
    AddBannerTweens(banner->gameObject());
    // Needs AddBannerTweens to have run, since that adds the component fetched here.
    celebration->banner = banner->GetComponent<TweenEvents>();
    banner->gameObject()->SetActive(false);

    // Moments built on one layer share a single source.
    auto* sound = layer->GetComponent<AudioSource>();
    if (!sound) sound = layer->gameObject()->AddComponent<AudioSource>();
    celebration->sound = sound;
    // May be null, when the name is empty or the sound has not arrived or is damaged.
    celebration->clip = context.Clip(clip);
    celebration->volumeScale = 0.8f;
    return celebration;
}
