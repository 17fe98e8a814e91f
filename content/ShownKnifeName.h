#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class SpriteRenderer;
class Text;
struct Sprite;

// The name of the knife the shop's large preview shows, under it: whichever way the preview
// changed (a cell picked, a knife bought), the label follows its picture.
class ShownKnifeName : public Behaviour {
public:
    Ref<SpriteRenderer> preview;
    Ref<Text> label;
    // The catalogue's pictures and the names the player reads.
    std::map<std::shared_ptr<Sprite>, std::string> names;

    void LateUpdate() override;
};
