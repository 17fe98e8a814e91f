/*
 * Builds, combines and reads back rotations. Euler multiplies three AngleAxis turns in a fixed
 * order and eulerAngles undoes that same order from rotation matrix entries, so the two must
 * change together. Turning a vector and Angle both count on unit length.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return Quaternion{n.x * s, n.y * s, n.z * s, std::cos(half)}.normalized();
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // z first, then x, then y: q = qy * qx * qz.
    return AngleAxis(yDeg, Vector3::up()) * AngleAxis(xDeg, Vector3::right()) * AngleAxis(zDeg, Vector3::forward());
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return Quaternion{w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                      w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    // This is q * v * conjugate(q) for a unit quaternion, worked out with two cross products
    // instead of two full quaternion products.
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return identity();
    return {x / m, y / m, z / m, w / m};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign is dropped and the result stays within 0 to 180
    // degrees. The min below stops rounding from pushing acos out of its domain.
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(d, 1.0f)) * Mathf::Rad2Deg;
}

Vector3 Quaternion::eulerAngles() const {
    // Inverse of q = qy * qx * qz: read the rotation matrix.
    float m12 = 2 * (y * z - w * x);  // row 1, column 2
    float sx = std::clamp(-m12, -1.0f, 1.0f);
    float ax = std::asin(sx);
    float ay, az;
    // As x nears 90 or -90 degrees, all four entries read below shrink to zero and the atan2
    // results become noise. The limit is reached at about 89.2 degrees.
    if (std::fabs(sx) < 0.9999f) {
        float m02 = 2 * (x * z + w * y);
        float m22 = 1 - 2 * (x * x + y * y);
        float m10 = 2 * (x * y + w * z);
        float m11 = 1 - 2 * (x * x + z * z);
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {
        // Gimbal lock: put everything into y.
        float m01 = 2 * (x * y - w * z);
        float m00 = 1 - 2 * (y * y + z * z);
        // At x = 90 only y - z can be recovered, and at x = -90 only y + z. For example, x 90, y
        // 50, z 20 comes back as x 90, y 30, z 0, the same rotation.
        ay = std::atan2(m01 * (sx > 0 ? 1.0f : -1.0f), m00);
        az = 0;
    }
    return {Mathf::Repeat360(ax * Mathf::Rad2Deg), Mathf::Repeat360(ay * Mathf::Rad2Deg),
            Mathf::Repeat360(az * Mathf::Rad2Deg)};
}
