/*
 * Reports no wish for reduced motion, without consulting any system setting.
 */
#include "engine/platform/MotionPreference.h"

bool MotionPreference::SystemPrefersReducedMotion() { return false; }
