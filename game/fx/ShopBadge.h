#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// A badge on the shop's button, shown while the wallet covers a knife not yet unlocked.
class ShopBadge : public Behaviour {
public:
    Ref<GameObject> badge;

    void LateUpdate() override;
};
