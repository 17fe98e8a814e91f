// Any bytes as a WAV file: the clip loads with sound mixer data, or AssetError names the file.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzScratchFolder.h"
#include "engine/audio/AudioClip.h"
#include "engine/platform/AssetError.h"

namespace {
// The mixer adds voices without checking them; a clip must hold whole frames of one or two channels.
bool IsPlayable(const AudioClip& clip) {
    if (clip.channels != 1 && clip.channels != 2) return false;
    if (clip.frequency <= 0 || clip.samples == 0 || clip.MixFrames() == 0) return false;
    for (size_t frame : {size_t{0}, clip.MixFrames() - 1})
        if (!(std::fabs(clip.MixSample(frame, 1)) <= 1.0f)) return false;
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzScratchFolder scratch("wav");
    const auto file = scratch.Write("sound.wav", data, size);
    try {
        if (!IsPlayable(*AudioClip::Load(file.string()))) std::abort();
    } catch (const AssetError&) {}
    return 0;
}
