#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct OggVorbis_File;

// Engine-internal: one decoding position in an Ogg Vorbis file held in memory, through Xiph's
// libvorbisfile, decoded a piece at a time into 16-bit samples. Reading where the last read
// ended decodes on; reading elsewhere seeks first. One per playing voice; not thread-safe.
class VorbisStream {
public:
    // `file` must stay unchanged while the stream lives (the clip shares it). Null, with
    // `problem` set to a phrase that follows the file's name, when the bytes are not a readable
    // Ogg Vorbis file or its parts disagree on channels or sample rate.
    static std::unique_ptr<VorbisStream> Open(std::shared_ptr<const std::string> file, std::string& problem);
    ~VorbisStream();
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    int channels() const { return channelCount; }
    long frequency() const { return rate; }
    // Frames per channel, as the file's last page claims them (a damaged file may hold fewer).
    size_t frames() const { return frameCount; }

    // Fills `frames` frames of `channels` interleaved samples from `frame` on; frames past the
    // end of the sound, or that cannot be decoded, are silent. Damage met on the way is marked
    // in the flag given to WatchDamage (the reader may be another thread than its owner's).
    void Read(size_t frame, int16_t* out, size_t frames, int channels);
    // `damaged` must outlive the stream.
    void WatchDamage(std::atomic<bool>* damaged) { damageFlag = damaged; }
    // Decodes on from the current position; false when the file is damaged there (a hole in
    // the data, a bad packet). `got` counts the frames written, 0 at the end of the sound.
    bool Decode(int16_t* out, size_t frames, size_t& got);

private:
    VorbisStream(std::shared_ptr<const std::string> file, std::unique_ptr<OggVorbis_File> decoder);
    static long long Seek(void* self, long long offset, int whence);

    std::shared_ptr<const std::string> bytes;
    size_t readAt = 0;  // the decoder's position in `bytes`
    std::unique_ptr<OggVorbis_File> decoder;
    int channelCount = 0;
    long rate = 0;
    size_t frameCount = 0;
    size_t position = 0;  // next frame Read would decode
    std::atomic<bool>* damageFlag = nullptr;
};
