/*
 * A box shape, 1 by 1 until SetSize changes it.
 */
#pragma once
#include "engine/physics/Collider2D.h"

class BoxCollider2D : public Collider2D {
public:
    Vector2 size() const { return boxSize; }
    void SetSize(Vector2 value);

private:
    Vector2 boxSize{1, 1};
};
