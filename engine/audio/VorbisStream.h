#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct stb_vorbis;

// Engine-internal: one playing position in an Ogg Vorbis file held in memory, decoded a piece
// at a time into 16-bit samples. Reading where the last read ended decodes on; reading
// elsewhere seeks first. One per playing voice; not thread-safe.
class VorbisStream {
public:
    // `file` must stay unchanged while the stream lives (the clip shares it). Null when the bytes
    // are not a readable Ogg Vorbis file.
    static std::unique_ptr<VorbisStream> Open(std::shared_ptr<const std::string> file);
    ~VorbisStream();

    // Fills `frames` frames of `channels` interleaved samples from `frame` on; frames past the
    // end of the sound are silent.
    void Read(size_t frame, int16_t* out, size_t frames, int channels);

private:
    VorbisStream(std::shared_ptr<const std::string> file, stb_vorbis* decoder);

    std::shared_ptr<const std::string> bytes;
    stb_vorbis* decoder;
    size_t position = 0;
};
