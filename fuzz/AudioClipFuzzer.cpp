// Any bytes as a sound file (WAV or Ogg Vorbis, told apart by their first bytes, as the game
// does): the clip loads and decodes, on its first play as in the game, to mixer data that plays,
// or AssetError names the file. A sound damaged past its headers decodes to silence.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzScratchFolder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/VorbisStream.h"
#include "engine/core/Log.h"
#include "engine/platform/AssetError.h"

namespace {
// The mixer adds voices without checking them; a clip must hold whole frames of one or two channels.
bool IsPlayable(const AudioClip& clip) {
    if (clip.channels != 1 && clip.channels != 2) return false;
    if (clip.frequency <= 0 || clip.samples == 0 || clip.MixFrames() == 0) return false;
    clip.Prepare();
    for (size_t frame : {size_t{0}, clip.MixFrames() / 2, clip.MixFrames() - 1})
        if (!(std::fabs(clip.MixSample(frame, 1)) <= 1.0f)) return false;
    return true;
}

// A streamed clip is decoded by the mixer piece by piece, with seeks when it loops.
void PlayStream(const AudioClip& clip) {
    std::shared_ptr<VorbisStream> stream = clip.OpenStream();
    if (!stream) return;
    int16_t piece[2 * 1024];
    for (size_t at = 0; at < clip.MixFrames(); at += 1024 * 64) stream->Read(at, piece, 1024, clip.channels);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzScratchFolder scratch("sound");
    static const bool quiet = (Log::SetSink([](Log::Level, const std::string&) {}), true);
    (void)quiet;
    const auto file = scratch.Write("sound.ogg", data, size);
    try {
        auto clip = AudioClip::Load(file.string());
        if (!IsPlayable(*clip)) std::abort();
        if (clip->streamed()) PlayStream(*clip);
    } catch (const AssetError&) {}
    return 0;
}
