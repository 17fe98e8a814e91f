/*
 * Keeps a list of voices and sums the running ones into the caller's buffer. Main-thread calls
 * add, replace, flag or erase voices, while Mix and the silent Advance both go through Step, which
 * renders a voice from its position and then moves that position on. Gain and loop flag are stored
 * per source, apart from the voices, so a change reaches plays already under way. A voice that
 * ends is only flagged by Step; ReleaseFinished erases it later. The public calls that touch this
 * state take the lock themselves and the private helpers expect it held, because std::mutex cannot
 * be locked twice by one thread.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/VorbisStream.h"

namespace {
// The finite test comes first because std::max and std::clamp would both let a NaN through.
// Infinity becomes 0 here too, and finite scales have no upper bound, so a one-shot may be boosted
// above 1.
float SafeScale(float volumeScale) { return std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f; }
float SafePitch(float pitch) {
    return std::isfinite(pitch) ? std::clamp(pitch, AudioMixer::kMinPitch, AudioMixer::kMaxPitch) : 1.0f;
}
}  // namespace

// ---------------------------------------------------------------- main thread

void AudioMixer::Play(const AudioSource* source, std::shared_ptr<const AudioClip> clip, double gameTime) {
    if (!clip) return;
    std::lock_guard guard(lock);
    // The record reads clip->name, so it must be made before the clip is moved into the voice.
    AddRecord(PlayRecord{clip->name, source, 1, 1, false, gameTime});
    Voice fresh{source, std::move(clip)};
    // The main voice is overwritten in place, even one that has finished but is not yet released,
    // so a later ReleaseFinished cannot drop the new play.
    if (Voice* main = MainVoice(source)) *main = std::move(fresh);
    else voices.push_back(std::move(fresh));
}

void AudioMixer::PlayOneShot(const AudioSource* source, std::shared_ptr<const AudioClip> clip, float volumeScale,
                             double gameTime, PlayVariation variation) {
    if (!clip) return;
    std::lock_guard guard(lock);
    const float scale = SafeScale(volumeScale);
    const float pitch = SafePitch(variation.pitch);
    AddRecord(PlayRecord{clip->name, source, scale, pitch, true, gameTime});
    Voice voice{source, std::move(clip)};
    voice.volumeScale = scale;
    voice.rate = pitch;
    voice.oneShot = true;
    voices.push_back(std::move(voice));
}

void AudioMixer::Pause(const AudioSource* source) {
    std::lock_guard guard(lock);
    if (Voice* main = MainVoice(source)) main->paused = true;
}

void AudioMixer::UnPause(const AudioSource* source) {
    std::lock_guard guard(lock);
    if (Voice* main = MainVoice(source)) main->paused = false;
}

void AudioMixer::Stop(const AudioSource* source) {
    std::lock_guard guard(lock);
    // The entry in `sources` stays, so a later play of this source still finds its gain and loop
    // flag; Forget is what removes it.
    std::erase_if(voices, [source](const Voice& v) { return v.source == source; });
}

void AudioMixer::SetSourceState(const AudioSource* source, float gain, bool loop) {
    std::lock_guard guard(lock);
    sources[source] = SourceState{std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f, loop};
}

void AudioMixer::Forget(const AudioSource* source) {
    std::lock_guard guard(lock);
    std::erase_if(voices, [source](const Voice& v) { return v.source == source; });
    sources.erase(source);
}

void AudioMixer::ReleaseFinished() {
    std::lock_guard guard(lock);
    // Erasing may drop the last reference to a clip or its decoder, which is why Step leaves
    // finished voices in the list and the freeing happens here.
    std::erase_if(voices, [](const Voice& v) { return v.finished; });
}

bool AudioMixer::IsPlaying(const AudioSource* source) const {
    std::lock_guard guard(lock);
    return std::any_of(voices.begin(), voices.end(),
                       [source](const Voice& v) { return v.source == source && !v.finished && !v.paused; });
}

double AudioMixer::Time(const AudioSource* source) const {
    std::lock_guard guard(lock);
    const Voice* main = MainVoice(source);
    if (!main || main->finished) return 0;
    return main->position / AudioClip::kMixFrequency;
}

size_t AudioMixer::VoiceCount() const {
    std::lock_guard guard(lock);
    // Paused voices are counted; only finished ones awaiting release are left out.
    return static_cast<size_t>(std::count_if(voices.begin(), voices.end(), [](const Voice& v) { return !v.finished; }));
}

std::vector<PlayRecord> AudioMixer::Record() const {
    std::lock_guard guard(lock);
    return {record.begin(), record.end()};
}

void AudioMixer::ClearRecord() {
    std::lock_guard guard(lock);
    record.clear();
}

void AudioMixer::AddRecord(PlayRecord entry) {
    if (record.size() == kRecordLimit) record.pop_front();
    record.push_back(std::move(entry));
}

// ---------------------------------------------------------------- audio thread

void AudioMixer::Mix(float* out, size_t frames) {
    // Voices add to what is already in the buffer, so it must start at zero. This also gives
    // silence when no voice is running.
    std::fill(out, out + frames * AudioClip::kMixChannels, 0.0f);
    std::lock_guard guard(lock);
    Step(out, frames);
    // The limiter works on the finished sum; bending each voice on its own would not keep the
    // total within range.
    for (size_t i = 0; i < frames * AudioClip::kMixChannels; ++i) out[i] = Limit(out[i]);
}

void AudioMixer::Advance(size_t frames) {
    std::lock_guard guard(lock);
    Step(nullptr, frames);
}

float AudioMixer::Limit(float sample) {
    float magnitude = std::fabs(sample);
    if (magnitude <= kLimiterKnee) return sample;
    // tanh keeps the slope continuous at the knee and approaches full scale without passing it.
    float headroom = 1.0f - kLimiterKnee;
    // With the knee at 0.75 the headroom is 0.25, so a sum of 1.0 gives 0.75 + 0.25 * tanh(1),
    // about 0.94, and 1.25 gives about 0.99.
    float bent = kLimiterKnee + headroom * std::tanh((magnitude - kLimiterKnee) / headroom);
    return std::copysign(bent, sample);
}

void AudioMixer::Step(float* out, size_t frames) {
    // Stands in for a source without stored state: gain 1, no loop.
    static const SourceState unknownSource;
    for (Voice& voice : voices) {
        if (voice.finished || voice.paused) continue;
        auto found = sources.find(voice.source);
        const SourceState& state = found != sources.end() ? found->second : unknownSource;
        // Mixing reads from the position that AdvanceVoice then changes, so the order matters.
        // AdvanceVoice runs even when MixVoice returns early, which lets a muted voice keep time
        // and end when it should.
        if (out) MixVoice(voice, state, out, frames);
        AdvanceVoice(voice, state.loop && !voice.oneShot, frames);
    }
}

void AudioMixer::MixVoice(Voice& voice, const SourceState& state, float* out, size_t frames) const {
    float gain = state.gain * voice.volumeScale;
    if (gain == 0) return;
    bool loops = state.loop && !voice.oneShot;
    const AudioClip& clip = *voice.clip;
    // Opened once per voice, so two plays of one streamed clip decode independently. If opening
    // fails the voice stays silent but still advances to its end. This must precede the MixAtRate
    // call, which relies on the stream being there.
    if (clip.streamed() && !voice.stream && !(voice.stream = clip.OpenStream())) return;
    const float scale = gain / 32767.0f;
    if (voice.rate != 1) return MixAtRate(voice, scale, out, frames);
    const size_t length = clip.MixFrames();
    const int channels = clip.channels;
    const int right = channels - 1;  // a mono clip plays its one channel on both sides
    constexpr size_t kPiece = 1024;
    int16_t piece[kPiece * 2];
    size_t at = static_cast<size_t>(voice.position);
    // A piece ends at the buffer's end, the clip's end or the size of `piece`, whichever comes
    // first. For a looping clip of 1000 frames at position 900, a request for 1024 frames mixes
    // 100 from the end, wraps, then mixes 924 from the start; AdvanceVoice reaches the same place
    // with fmod(1924, 1000) = 924.
    for (size_t i = 0; i < frames;) {
        if (at == length) {
            if (!loops) break;
            at = 0;
        }
        const size_t count = std::min({frames - i, length - at, kPiece});
        if (voice.stream) voice.stream->Read(at, piece, count, channels);
        const int16_t* data = voice.stream ? piece : clip.MixData() + at * channels;
        for (size_t k = 0; k < count; ++k) {
            out[(i + k) * 2] += data[k * channels] * scale;
            out[(i + k) * 2 + 1] += data[k * channels + right] * scale;
        }
        i += count;
        at += count;
    }
}

// A one-shot at another rate: each output frame lies between two frames of the clip; past the
// clip's last frame comes silence. Reads in pieces, so a streamed clip decodes on as it plays.
void AudioMixer::MixAtRate(Voice& voice, float scale, float* out, size_t frames) {
    const AudioClip& clip = *voice.clip;
    const size_t length = clip.MixFrames();
    const int channels = clip.channels;
    const int right = channels - 1;
    constexpr size_t kPiece = 1024;
    int16_t piece[(kPiece + 2) * 2];
    const double rate = voice.rate;
    // Limits the clip frames used per piece to kPiece, so with the 2 extra frames the span fits in
    // the array. At rate 4 a piece yields 256 output frames; at 0.25 it yields 4096.
    const size_t outputPerPiece = std::max<size_t>(1, static_cast<size_t>(kPiece / rate));
    double at = voice.position;
    for (size_t i = 0; i < frames && at < static_cast<double>(length);) {
        const size_t count = std::min(frames - i, outputPerPiece);
        const size_t first = static_cast<size_t>(at);
        const size_t span = std::min(length - first, static_cast<size_t>(count * rate) + 2);
        if (voice.stream) voice.stream->Read(first, piece, span, channels);
        const int16_t* data = voice.stream ? piece : clip.MixData() + first * channels;
        for (size_t k = 0; k < count; ++k) {
            // Computed from k rather than by repeated adding, so rounding does not build up within
            // a piece. With at = 10.5, rate = 1.5 and first = 10, k = 0 gives offset 0.5, halfway
            // between frames 10 and 11, and k = 1 gives 2.0, exactly frame 12.
            const double offset = at + static_cast<double>(k) * rate - static_cast<double>(first);
            const size_t near = static_cast<size_t>(offset);
            if (near >= span) break;
            const float along = static_cast<float>(offset - static_cast<double>(near));
            for (int side = 0; side < 2; ++side) {
                const int channel = side == 0 ? 0 : right;
                const float a = data[near * channels + channel];
                const float b = near + 1 < span ? data[(near + 1) * channels + channel] : 0.0f;
                out[(i + k) * 2 + side] += (a + (b - a) * along) * scale;
            }
        }
        i += count;
        at += static_cast<double>(count) * rate;
    }
}

void AudioMixer::AdvanceVoice(Voice& voice, bool loop, size_t frames) {
    const double length = static_cast<double>(voice.clip->MixFrames());
    if (loop) {
        // The rate is left out because only main voices loop, and they keep the default rate of 1.
        voice.position = std::fmod(voice.position + static_cast<double>(frames), length);
        return;
    }
    voice.position += static_cast<double>(frames) * voice.rate;
    if (voice.position >= length) {
        voice.position = length;
        voice.finished = true;
    }
}

// ---------------------------------------------------------------- lookup

AudioMixer::Voice* AudioMixer::MainVoice(const AudioSource* source) {
    // Play keeps at most one voice per source without the one-shot flag, so the first match is the
    // only one. The pointer is valid only until `voices` next changes, and only under the lock.
    auto it = std::find_if(voices.begin(), voices.end(),
                           [source](const Voice& v) { return v.source == source && !v.oneShot; });
    return it != voices.end() ? &*it : nullptr;
}

const AudioMixer::Voice* AudioMixer::MainVoice(const AudioSource* source) const {
    return const_cast<AudioMixer*>(this)->MainVoice(source);
}
