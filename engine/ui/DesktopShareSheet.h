#pragma once
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/platform/ShareSheet.h"

class GameObject;

// The desktop's share sheet: a chooser drawn on its own canvas over the game, titled
// "Select sharing app", offering "Copy message" (to the clipboard), "Open picture" (in the
// desktop's viewer, through a file:// URL) and "Cancel". Every choice closes it; a new share
// replaces a chooser still open; a scene load takes it away.
class DesktopShareSheet : public ShareSheet {
public:
    using Action = std::function<bool(const std::string&)>;  // true when it worked

    // Defaults: the SDL clipboard and SDL_OpenURL (no shell is involved).
    DesktopShareSheet();
    DesktopShareSheet(Action copyText, Action openUrl);
    // Closes a chooser still open: its buttons call back into this sheet.
    ~DesktopShareSheet() override;

    void Share(const std::string& text, const std::string& filePath, const std::string& mimeType) override;
    GameObject* chooser() const;

    // "file://" and the absolute path with reserved bytes percent-encoded.
    static std::string FileUrl(const std::string& path);

private:
    void Close();
    GameObject* AddChoice(GameObject* panel, const std::string& label, float y, std::function<void()> onChosen);

    Action copyText;
    Action openUrl;
    Ref<GameObject> open;
};
