#pragma once
#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "engine/render/CapturedFrame.h"
#include "engine/render/Texture.h"

// Challenges friends: shares a capture of the drawn screen, or the prepared picture, as
// "screenshot.png" with a challenge message through the platform's share sheet; and opens the
// game's store page for rating. Its handlers are bound to buttons; the newest one is `instance`.
class ShareImage : public Behaviour {
public:
    // The most recently created component (reads null once its scene is gone).
    static Ref<ShareImage> instance;

    std::shared_ptr<Texture> iconShare;  // the prepared picture ShareIconBtn shares
    std::string shareMessage = "Share Via:";
    // Host of the store listing the challenge message links to.
    std::string storeWebHost = "play.google.com";

    // Buttons.
    void ShareScreenshotBtn();
    void ChallengeBtn();
    void ShareIconBtn();
    void RateAppBtn();

    // The challenge text followed by the store listing of this application.
    std::string ChallengeMessage() const;

    void Awake() override;

private:
    // Captures the frame drawn at the end of this frame, writes it and shares it.
    Routine CaptureScreenShot();
    // The challenge button shares exactly what the screenshot button shares. "Challange" is the
    // routine's published name (it runs under it), kept letter for letter.
    Routine CaptureScreenShot_ForChallange();
    // Opens the share sheet once the file is there.
    Routine DelayedShare(std::string shareMessagetext, std::string screenShotPath);

    // The screen's rectangle from the bottom-left of the drawn frame; empty when it does not fit.
    static CapturedFrame CopyScreenRect(const CapturedFrame& drawn, int width, int height);
    // The picture's colour channels (the engine's PNG writer keeps 24-bit RGB).
    static CapturedFrame PictureRGB(const Texture& picture);
    // Writes the PNG; false, with one line in the log, when it cannot.
    static bool WritePng(const std::string& path, const CapturedFrame& picture);

    static const bool staticsRegistered;
};
