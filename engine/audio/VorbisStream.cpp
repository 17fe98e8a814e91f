/*
 * Opens, seeks and closes an stb_vorbis decoder over a compressed file in memory. The decoder
 * reads straight from those bytes, so the stream holds a share of them until its destructor has
 * closed the decoder. Read fills the whole requested range, with zeros where a seek or decode
 * falls short.
 */
#include "engine/audio/VorbisStream.h"

#include <algorithm>

#include "engine/audio/StbVorbisOptions.h"
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

std::unique_ptr<VorbisStream> VorbisStream::Open(std::shared_ptr<const std::string> file) {
    int error = 0;
    stb_vorbis* opened = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(file->data()),
                                                static_cast<int>(file->size()), &error, nullptr);
    if (!opened) return nullptr;
    return std::unique_ptr<VorbisStream>(new VorbisStream(std::move(file), opened));
}

VorbisStream::VorbisStream(std::shared_ptr<const std::string> file, stb_vorbis* d)
    : bytes(std::move(file)), decoder(d) {}

VorbisStream::~VorbisStream() { stb_vorbis_close(decoder); }

void VorbisStream::Read(size_t frame, int16_t* out, size_t frames, int channels) {
    if (frame != position && stb_vorbis_seek(decoder, static_cast<unsigned>(frame))) position = frame;
    size_t done = 0;
    if (frame == position)
        while (done < frames) {
            // The size passed counts shorts, but the result counts frames: 512 stereo frames still
            // to fill ask for 1024 shorts and return at most 512.
            int got = stb_vorbis_get_samples_short_interleaved(decoder, channels, out + done * channels,
                                                               static_cast<int>((frames - done) * channels));
            if (got <= 0) break;
            done += static_cast<size_t>(got);
        }
    position = frame + done;
    std::fill(out + done * channels, out + frames * channels, int16_t{0});
}
