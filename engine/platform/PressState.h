#pragma once

// One button or key as the frame sees it. Raw downs and ups arrive in any number between two
// frames; BeginFrame/Down/Up fold them into: went down this frame (at most once), held, went
// up this frame. A release that follows a press of the same frame is held back to the next
// frame, so every press is seen held for at least one frame and its release separately.
class PressState {
public:
    // Clears the per-frame flags and delivers a release held back from the previous frame.
    // Returns true when it delivered one.
    bool BeginFrame();
    // Returns true when the press was taken (it was not already held).
    bool Down();
    // Returns true when the release happens in this frame, false when it was held back (or
    // nothing was held).
    bool Up();

    bool wentDown() const { return downThisFrame; }
    bool held() const { return isHeld; }
    bool wentUp() const { return upThisFrame; }
    // Nothing held, pending or reported: the state can be forgotten.
    bool idle() const { return !isHeld && !downThisFrame && !upThisFrame && !releasePending; }

private:
    bool isHeld = false;
    bool downThisFrame = false;
    bool upThisFrame = false;
    bool releasePending = false;
};
