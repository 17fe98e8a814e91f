#pragma once
#include <memory>

struct Sprite;

// The knife the player's coins are heading for: the cheapest knife not yet unlocked (the
// earlier in the catalogue among equal prices), with the balance measured against it. Read
// afresh from the catalogue, the wallet and the store each time, as the screens read them.
struct KnifeGoal {
    int index = -1;  // into the catalogue; -1 once every knife is unlocked
    int price = 0;
    int coins = 0;
    std::shared_ptr<Sprite> picture;

    bool complete() const { return index < 0; }
    bool affordable() const { return !complete() && coins >= price; }
    // How far the balance has come towards the price, 0..1 (1 when complete).
    float fraction() const;

    // From the live catalogue and wallet; complete when there is no catalogue.
    static KnifeGoal Next();
};
