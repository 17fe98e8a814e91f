#pragma once
#include <string>

#include "engine/core/Core.h"

class CharacterHandler;
class Image;
class Text;

// One knife of the catalogue: its price, whether it is free or bought, and its entry in the
// shop's grid. A bought knife is stored under its upper-cased name with the value 1.
class CharacterInfo : public Behaviour {
public:
    // Index in the catalogue; the shop numbers the copies it places.
    int characterSequenceNumber = 0;
    // Set by the scene; upper-cased when the entry comes alive and then used as unlock key.
    std::string characterName;
    int characterPrice = 0;
    bool isFree = false;
    Ref<CharacterHandler> charHandler;  // found at start
    Ref<Image> knifeImg;                // found at start: the image on the first child
    Ref<Text> txt;                      // the price label
    Ref<GameObject> appleimage;         // the apple icon beside the price

    // The preference key of a knife named `name`: the name upper-cased by Unicode case mapping.
    static std::string UnlockKey(const std::string& name);
    // Free, or its key holds 1. Read from the store at every call.
    bool IsUnlocked() const;
    // Buys the knife if it is not unlocked yet; false (and nothing changed) when the wallet
    // cannot pay. Does not retint the picture.
    bool Unlock();
    // White picture when unlocked, a black silhouette otherwise.
    void UpdateKnifeImg();
    // The entry's button: makes this knife the shop's current one.
    void HandleOnClick();

    void Awake() override;
    void Start() override;

private:
    void ShowUnlocked();
};
