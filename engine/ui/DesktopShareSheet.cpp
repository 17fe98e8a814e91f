/*
 * Builds the share chooser out of ordinary UI objects and carries out the choice made in it. Share
 * closes an earlier chooser, then makes a canvas with a backdrop, a panel and three buttons. Each
 * button's handler does its work through the two stored actions and ends in Close, which destroys
 * the whole tree. The handlers hold a pointer to the sheet, so the tree must not outlive it.
 */
#include "engine/ui/DesktopShareSheet.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
bool CopyToClipboard(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    Log::Warning(std::string("could not copy the message: ") + SDL_GetError());
    return false;
}

// Through the device, so a headless run records the picture's address instead of opening it.
bool OpenWithDesktop(const std::string& url) { return Device::OpenURL(url); }

// The cast is unchecked: pass only objects made with CreateWith<RectTransform>.
RectTransform* Layout(GameObject* object) { return static_cast<RectTransform*>(object->transform()); }

GameObject* AddLabel(GameObject* parent, const std::string& content, float size, Color color) {
    GameObject* label = GameObject::CreateWith<RectTransform>("Label", parent->transform());
    Layout(label)->Stretch();
    Text* text = label->AddComponent<Text>();
    text->text = content;
    text->fontSize = size;
    text->color = color;
    // Otherwise the label, being topmost, would take the press meant for the button under it.
    text->raycastTarget = false;
    return label;
}

const Color kInk = Color::FromBytes(40, 44, 52);
const Color kChoice = Color::FromBytes(232, 236, 242);
}  // namespace

DesktopShareSheet::DesktopShareSheet() : DesktopShareSheet(CopyToClipboard, OpenWithDesktop) {}

DesktopShareSheet::DesktopShareSheet(Action copy, Action openLink)
    : copyText(std::move(copy)), openUrl(std::move(openLink)) {}

DesktopShareSheet::~DesktopShareSheet() {
    // With the engine gone there are no objects left to destroy through it.
    if (Engine::Exists()) Close();
}

GameObject* DesktopShareSheet::chooser() const { return open.get(); }

void DesktopShareSheet::Share(const std::string& text, const std::string& filePath, const std::string& /*mimeType*/) {
    Close();
    GameObject* root = GameObject::CreateWith<RectTransform>("ShareSheet");
    root->AddComponent<Canvas>()->sortingOrder = 1000;  // above every game canvas
    open = root;

    GameObject* backdrop = GameObject::CreateWith<RectTransform>("Backdrop", root->transform());
    Layout(backdrop)->Stretch();
    backdrop->AddComponent<Image>()->color = Color{0, 0, 0, 0.6f};  // catches every press below the chooser

    GameObject* panel = GameObject::CreateWith<RectTransform>("Panel", root->transform());
    Layout(panel)->SetAnchorPoint({0.5f, 0.5f}, {860, 780});
    panel->AddComponent<Image>()->color = Color::white();

    GameObject* title = AddLabel(panel, "Select sharing app", 56, kInk);
    Layout(title)->SetAnchorPoint({0.5f, 1}, {800, 120}, {0, -100});

    // The handlers copy the strings because they run after Share has returned. Close destroys the
    // button being clicked, which works because Button::Click runs a copy of its handler list.
    AddChoice(panel, "Copy message", 160, [this, text] {
        copyText(text);
        Close();
    });
    AddChoice(panel, "Open picture", 0, [this, filePath] {
        openUrl(FileUrl(filePath));
        Close();
    });
    AddChoice(panel, "Cancel", -160, [this] { Close(); });
}

GameObject* DesktopShareSheet::AddChoice(GameObject* panel, const std::string& label, float y,
                                         std::function<void()> onChosen) {
    GameObject* choice = GameObject::CreateWith<RectTransform>(label, panel->transform());
    // The offsets 160, 0 and -160 become 100, -60 and -220: rows 130 high with gaps of 30.
    Layout(choice)->SetAnchorPoint({0.5f, 0.5f}, {700, 130}, {0, y - 60});
    choice->AddComponent<Image>()->color = kChoice;
    choice->AddComponent<Button>()->onClick.push_back(std::move(onChosen));
    AddLabel(choice, label, 48, kInk);
    return choice;
}

void DesktopShareSheet::Close() {
    if (open) Object::DestroyImmediate(open.get());
    open = nullptr;
}

std::string DesktopShareSheet::FileUrl(const std::string& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // Normalising works on the text alone, so the file need not exist. If no absolute path can be
    // made, the path is used as given.
    std::string plain = error ? path : absolute.lexically_normal().string();
    std::string url = "file://";
    for (unsigned char c : plain) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url += static_cast<char>(c);
        } else {
            // A percent sign, two hex digits and the terminator.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            url += escaped;
        }
    }
    return url;
}
