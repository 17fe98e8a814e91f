#pragma once
#include <memory>
#include <string>

// Hands a message and a file to whatever the platform shares with. The program installs the
// platform's sheet at the start of each run of the engine (on the desktop a DesktopShareSheet);
// tests install their own. Until one is installed, sharing only logs a warning.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // Offers `text` and the file at `filePath` (of type `mimeType`, e.g. "image/png").
    virtual void Share(const std::string& text, const std::string& filePath, const std::string& mimeType);

    static ShareSheet& Current();
    static void SetCurrent(std::unique_ptr<ShareSheet> sheet);
};
