/*
 * Decodes an Ogg Vorbis file held in memory, piece by piece, through libvorbisfile. Open connects
 * the library to the bytes with callbacks that keep their own byte cursor, `readAt`, and accepts
 * only files whose layout and length are known. Read then serves 16-bit frames from a requested
 * frame, seeking only when that is not where the previous read ended, and fills whatever it cannot
 * decode with silence.
 */
#include "engine/audio/VorbisStream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {
std::string OpenProblem(int code) {
    switch (code) {
        case OV_ENOTVORBIS: return "damaged Ogg Vorbis file (no complete Vorbis stream in it)";
        case OV_EVERSION: return "unsupported Ogg Vorbis version";
        case OV_EBADHEADER: return "damaged Ogg Vorbis file (a bad header)";
        case OV_EREAD: return "damaged Ogg Vorbis file (cut short)";
        default: return "damaged Ogg Vorbis file (libvorbisfile error " + std::to_string(code) + ")";
    }
}

// Every part of a chained file must play the same way: the mixer holds one layout per clip.
bool OneLayout(OggVorbis_File& file) {
    const vorbis_info* first = ov_info(&file, 0);
    if (!first) return false;
    // An ordinary file has a single link, so the loop is skipped and it passes.
    for (long link = 1; link < ov_streams(&file); ++link) {
        const vorbis_info* info = ov_info(&file, static_cast<int>(link));
        if (!info || info->channels != first->channels || info->rate != first->rate) return false;
    }
    return true;
}
}  // namespace

std::unique_ptr<VorbisStream> VorbisStream::Open(std::shared_ptr<const std::string> file, std::string& problem) {
    std::unique_ptr<VorbisStream> stream(new VorbisStream(std::move(file), std::make_unique<OggVorbis_File>()));
    // The callbacks receive the stream object itself as `self`, so it must stay at one address
    // while the decoder lives. Supplying seek and tell makes the source seekable, which
    // ov_pcm_total and ov_pcm_seek need. There is no close callback because `bytes` owns the data.
    const ov_callbacks callbacks{
        [](void* into, size_t size, size_t count, void* self) -> size_t {
            auto* s = static_cast<VorbisStream*>(self);
            if (size == 0) return 0;
            // Follows fread and hands out whole items only: with 10 bytes left and a size of 4, a
            // request for 5 items copies 2 and moves the cursor by 8.
            const size_t items = std::min(count, (s->bytes->size() - s->readAt) / size);
            std::memcpy(into, s->bytes->data() + s->readAt, items * size);
            s->readAt += items * size;
            return items;
        },
        [](void* self, ogg_int64_t offset, int whence) -> int { return Seek(self, offset, whence) < 0 ? -1 : 0; },
        nullptr,
        [](void* self) -> long { return static_cast<long>(static_cast<VorbisStream*>(self)->readAt); },
    };
    const int opened = ov_open_callbacks(stream.get(), stream->decoder.get(), nullptr, 0, callbacks);
    if (opened != 0) {
        stream->decoder.reset();  // nothing to clear when opening failed
        problem = OpenProblem(opened);
        return nullptr;
    }
    if (!OneLayout(*stream->decoder)) {
        problem = "unsupported Ogg Vorbis file: its parts differ in channels or sample rate";
        return nullptr;
    }
    const vorbis_info* info = ov_info(stream->decoder.get(), 0);
    // Link -1 asks for the total over all links, in frames rather than single samples.
    const ogg_int64_t total = ov_pcm_total(stream->decoder.get(), -1);
    if (total < 0) {
        problem = "damaged Ogg Vorbis file (its length cannot be read)";
        return nullptr;
    }
    stream->channelCount = info->channels;
    stream->rate = info->rate;
    stream->frameCount = static_cast<size_t>(total);
    return stream;
}

VorbisStream::VorbisStream(std::shared_ptr<const std::string> file, std::unique_ptr<OggVorbis_File> d)
    : bytes(std::move(file)), decoder(std::move(d)) {}

VorbisStream::~VorbisStream() {
    if (decoder) ov_clear(decoder.get());
}

long long VorbisStream::Seek(void* self, long long offset, int whence) {
    auto* s = static_cast<VorbisStream*>(self);
    const auto size = static_cast<long long>(s->bytes->size());
    long long base = 0;
    if (whence == SEEK_CUR) base = static_cast<long long>(s->readAt);
    if (whence == SEEK_END) base = size;
    // Checked before adding, so base + offset cannot overflow, and a refused seek leaves the
    // cursor alone. In 100 bytes, SEEK_END with -30 lands on 70, while +1 is refused; landing
    // exactly on the end is allowed.
    if (offset < -base || offset > size - base) return -1;
    s->readAt = static_cast<size_t>(base + offset);
    return base + offset;
}

bool VorbisStream::Decode(int16_t* out, size_t frames, size_t& got) {
    got = 0;
    const size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(channelCount);
    // ov_read takes an int length, so larger requests are cut to the biggest whole number of
    // frames that fits: 2147483644 bytes for stereo.
    const size_t wanted = std::min<size_t>(frames * frameBytes, INT_MAX / frameBytes * frameBytes);
    int link = 0;
    // The arguments ask for little-endian, 2-byte, signed samples. A result of 0 is the end of the
    // data and counts as success with `got` at 0; only a negative result is an error.
    const long read = ov_read(decoder.get(), reinterpret_cast<char*>(out), static_cast<int>(wanted), 0, 2, 1, &link);
    if (read < 0) return false;
    got = static_cast<size_t>(read) / frameBytes;
    return true;
}

void VorbisStream::Read(size_t frame, int16_t* out, size_t frames, int outChannels) {
    if (frame != position && ov_pcm_seek(decoder.get(), static_cast<ogg_int64_t>(frame)) == 0) position = frame;
    size_t done = 0;
    if (frame == position && outChannels == channelCount)
        while (done < frames) {
            size_t got = 0;
            const bool decoded = Decode(out + done * outChannels, frames - done, got);
            if (!decoded && damageFlag) damageFlag->store(true, std::memory_order_relaxed);
            if (!decoded || got == 0) break;
            done += got;
        }
    position = frame + done;
    // The caller's buffer may be uninitialised, as the mixer's `piece` is, so every frame must be
    // written: if 600 of 1024 were decoded, the other 424 become zero.
    std::fill(out + done * outChannels, out + frames * outChannels, int16_t{0});
}
