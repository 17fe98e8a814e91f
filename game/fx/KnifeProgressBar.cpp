/*
 * Redraws the bar each frame from a single KnifeGoal, so the fill, its colour and the numbers
 * agree. Each reference may be unset, and its part is then skipped.
 */
#include "game/fx/KnifeProgressBar.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/fx/KnifeGoal.h"

void KnifeProgressBar::LateUpdate() {
    const KnifeGoal goal = KnifeGoal::Next();
    if (bar) bar->SetActive(!goal.complete());
    if (completeLabel) {
        completeLabel->gameObject()->SetActive(goal.complete());
        completeLabel->text = completeWords;
    }
    if (silhouette) {
        silhouette->gameObject()->SetActive(!goal.complete() && goal.picture);
        silhouette->sprite = goal.picture;
    }
    // Past here there is a price to show.
    if (goal.complete()) return;
    if (fill) {
        // Hidden at 0; otherwise 45 of 80 coins put the right anchor at 0.5625 of the parent's
        // width.
        fill->gameObject()->SetActive(goal.fraction() > 0);
        fill->anchorMax = {goal.fraction(), fill->anchorMax.y};
    }
    if (fillPicture) fillPicture->color = goal.affordable() ? readyColour : savingColour;
    if (numbers) numbers->text = std::to_string(goal.coins) + " / " + std::to_string(goal.price);
}
