/*
 * Detaches bodies from their parent and pushes them with one-off impulses, either a single item or
 * a burst piece that is also shown and timed for removal.
 */
#include "game/board/BoardImpulse.h"

#include <cmath>

#include "engine/core/Core.h"
#include "engine/physics/Rigidbody2D.h"

namespace {
constexpr float pieceLifetime = 2.0f;
}  // namespace

void BoardImpulse::Release(Rigidbody2D& body, Vector2 impulse, Vector2 atPoint, float torque) {
    body.transform()->SetParent(nullptr, true);
    // Dynamic has to come before the pushes, because a static body does not respond to impulses.
    body.SetBodyType(RigidbodyType2D::Dynamic);
    body.AddForceAtPosition(impulse, atPoint, ForceMode2D::Impulse);
    body.AddTorque(torque, ForceMode2D::Impulse);
}

void BoardImpulse::ScatterPiece(Rigidbody2D& piece, Vector2 centre, float impulse, float torque, bool upwardOnly) {
    piece.gameObject()->SetActive(true);
    piece.transform()->SetParent(nullptr, true);
    Vector2 d = (Vector2{piece.transform()->position()} - centre).normalized();
    Vector2 push = d * impulse;
    // With d = (0.6, -0.8) and impulse 10 the push is (6, -8); upwardOnly turns it into (6, 8).
    if (upwardOnly) push.y = std::fabs(push.y);
    piece.AddForceAtPosition(push, centre, ForceMode2D::Impulse);
    piece.AddTorque(torque, ForceMode2D::Impulse);
    Object::Destroy(piece.gameObject(), pieceLifetime);
}
