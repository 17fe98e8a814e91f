/*
 * Builds a JSON picture of the interface each time it is asked. Describe lays out the grids, then
 * collects buttons, labels and images from the engine; Element gives each its path and pixel
 * rectangle, or null when it has no RectTransform, and the lists leave nulls out. The exported C
 * function hands the text to the page.
 */
#include "UiReport.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>

#include "engine/core/Core.h"
#include "engine/platform/Device.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
nlohmann::json RectJson(Rect r) { return {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}}; }

// Climbs from the element to its root, putting each parent's name in front, as in
// "Canvas/Panel/Play". Siblings with the same name get the same path.
std::string PathOf(const Transform& element) {
    std::string path = element.gameObject()->name;
    for (Transform* t = element.parent(); t; t = t->parent()) path = t->gameObject()->name + "/" + path;
    return path;
}

nlohmann::json Element(const Component& shown) {
    auto* rect = dynamic_cast<RectTransform*>(shown.transform());
    if (!rect) return nullptr;
    const Rect r = rect->CanvasRect();
    const float scale = rect->CanvasScale();
    // Canvas units times the canvas scale give frame pixels: x 100 at scale 1.5 is reported as
    // 150.
    nlohmann::json element = RectJson({r.x * scale, r.y * scale, r.width * scale, r.height * scale});
    element["path"] = PathOf(*rect);
    return element;
}

nlohmann::json Buttons() {
    nlohmann::json list = nlohmann::json::array();
    for (Button* button : Engine::Current().FindObjectsOfType<Button>())
        if (nlohmann::json element = Element(*button); !element.is_null()) list.push_back(element);
    return list;
}

nlohmann::json Labels() {
    nlohmann::json list = nlohmann::json::array();
    for (Text* label : Engine::Current().FindObjectsOfType<Text>()) {
        nlohmann::json element = Element(*label);
        // Checked before the text is set, because setting a key on a JSON null turns it into an
        // object, and the label would be listed without a rectangle.
        if (element.is_null()) continue;
        element["text"] = label->text;
        list.push_back(element);
    }
    return list;
}
// Each image drawn now, with the file name of its picture: "" for an image that has none, which
// draws as a plain filled box.
nlohmann::json Images() {
    nlohmann::json list = nlohmann::json::array();
    for (Image* image : Engine::Current().FindObjectsOfType<Image>()) {
        nlohmann::json element = Element(*image);
        if (element.is_null() || !image->isActiveAndEnabled()) continue;
        // A sprite without a texture counts as no picture, even if it has a name.
        element["picture"] = image->sprite && image->sprite->texture ? image->sprite->name : "";
        list.push_back(element);
    }
    return list;
}
}  // namespace

std::string UiReport::Describe() {
    // Still valid JSON, so the page can parse the answer before the engine exists.
    if (!Engine::Exists()) return "null";
    // Grids place their cells when the UI draws: place them now, where the player sees them.
    for (GridLayout* grid : Engine::Current().FindObjectsOfType<GridLayout>()) grid->Layout();
    nlohmann::json report = {{"screen", {{"width", Device::screenWidth()}, {"height", Device::screenHeight()}}},
                             {"safeArea", RectJson(Device::safeArea())},
                             {"buttons", Buttons()},
                             {"labels", Labels()},
                             {"images", Images()}};
    return report.dump();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* knife_describe_ui() {
    // Static, so the returned pointer outlives the call. The next call overwrites the text, so the
    // caller must copy it first.
    static std::string described;
    described = UiReport::Describe();
    return described.c_str();
}
