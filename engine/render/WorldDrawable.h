#pragma once
#include <cstdint>

#include "engine/render/WorldView.h"

// Something the RenderModule draws with the world sprites. Drawables register with the module
// while they are active and enabled and unregister in OnDisable, so none dangles.
class WorldDrawable {
public:
    virtual ~WorldDrawable() = default;
    // Lower orders are drawn first (further back).
    virtual int SortingOrder() const = 0;
    // Breaks ties: earlier-created objects are drawn first.
    virtual uint64_t CreationOrder() const = 0;
    virtual void DrawWorld(const WorldView& view) = 0;
    // Whether this frame's drawing covers the whole frame with opaque pixels, so that nothing
    // drawn before it can show. A cheap, cautious answer: false when unsure.
    virtual bool HidesFrame(const WorldView&) const { return false; }
};
