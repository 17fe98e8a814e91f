#pragma once

class Transform;

// The decorative rays behind the home screen's knife and the shop's preview: each frame the
// running axis term `rotateflg` drops by 0.2 and the rays turn about (0, 0, rotateflg) in their
// own space by 60 x the frame time degrees. Only the axis' sign matters, negative from the
// first frame on, so they turn clockwise at 60 degrees a second whatever the frame rate.
class TurningRays {
public:
    static void Turn(float& rotateflg, Transform& rays);
    static void Turn(float& rotateflg, Transform& rays, Transform& moreRays);
};
