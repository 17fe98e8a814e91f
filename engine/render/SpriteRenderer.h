#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureDraw.h"
#include "engine/render/WorldDrawable.h"

// Draws a sprite at its object's world pose: position at the sprite's pivot, z turn, world
// scale. Euler x/y turns show the picture as an orthographic view of that turn would: a half
// turn about y mirrors it left-right, about x top-bottom, in-between turns narrow it.
// Drawn by sortingOrder, then creation order, while active and enabled.
class SpriteRenderer : public Behaviour, public WorldDrawable {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    int sortingOrder = 0;

    void OnEnable() override;
    void OnDisable() override;

    int SortingOrder() const override { return sortingOrder; }
    uint64_t CreationOrder() const override { return GetInstanceID(); }
    void DrawWorld(const WorldView& view) override;
    bool HidesFrame(const WorldView& view) const override;

private:
    bool Place(const WorldView& view, TextureDraw& draw) const;
};
