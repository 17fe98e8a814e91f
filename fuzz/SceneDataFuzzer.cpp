// Any text handed to the scene data loader either loads or throws SceneDataError; every other
// exception escapes and libFuzzer reports it, as do sanitizer findings and hangs.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/SceneDataError.h"
#include "content/SceneDataLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        SceneDataLoader::LoadText(text, "scene.json");
    } catch (const SceneDataError&) {}
    return 0;
}
