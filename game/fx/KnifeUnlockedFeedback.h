#pragma once
#include <map>
#include <set>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Celebration;

// A knife unlocked in the shop: the wallet pays for it, and the knife that was locked when the
// shop opened is unlocked now. A knife unlocks once, so each is celebrated once.
class KnifeUnlockedFeedback : public Behaviour {
public:
    Ref<Celebration> newKnife;
    // The knives' names as the shop shows them, by unlock key.
    std::map<std::string, std::string> names;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnCoinsUpdated(int balance);
    // The unlock keys of the catalogue's knives that are locked now.
    static std::set<std::string> LockedKnives();

    std::set<std::string> locked;
};
