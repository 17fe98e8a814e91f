#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Text.h"

// Short texts that pop up where something happened, rise and fade ("+1" over a burst apple).
// `labels` are the pool: inactive Text elements anchored at the centre of this component's
// RectTransform, which should cover the whole canvas. When all are showing, the oldest is
// taken again.
class FloatingLabels : public Behaviour {
public:
    std::vector<Ref<Text>> labels;
    float lifetime = 0.8f;   // seconds from pop-up to gone
    float rise = 160;        // canvas units climbed over the lifetime
    float popScale = 1.35f;  // size at the pop, settling to 1 within the first fifth

    // Shows `text` at a world point, as the main camera sees it.
    void ShowAtWorld(const std::string& text, Vector3 world, Color color);
    // Shows `text` with its centre at `local`, in this element's own space (origin at its pivot).
    void ShowAt(const std::string& text, Vector2 local, Color color);

    void Update() override;

private:
    struct Showing {
        Ref<Text> label;
        Vector2 start;
        Color color;
        float age = 0;
    };

    Ref<Text> FreeLabel();
    void Place(Showing& shown) const;

    std::vector<Showing> showing;
};
