/*
 * Asks for the next goal anew every frame, so the badge follows each change of what is affordable.
 */
#include "game/fx/ShopBadge.h"

#include "engine/core/GameObject.h"
#include "game/fx/KnifeGoal.h"

void ShopBadge::LateUpdate() {
    if (badge) badge->SetActive(KnifeGoal::Next().affordable());
}
