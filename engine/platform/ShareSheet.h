#pragma once
#include <memory>
#include <string>

// Hands a message and a file to whatever the platform shares with. Each run of the engine
// starts with the desktop chooser (DesktopShareSheet); tests and ports install their own.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // Offers `text` and the file at `filePath` (of type `mimeType`, e.g. "image/png").
    virtual void Share(const std::string& text, const std::string& filePath, const std::string& mimeType) = 0;

    static ShareSheet& Current();
    static void SetCurrent(std::unique_ptr<ShareSheet> sheet);
};
