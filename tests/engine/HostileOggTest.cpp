// Damaged and hostile Ogg Vorbis files, made from a built sound by patching its headers and
// pages: each is refused at load with a message naming the file, or, when the damage lies past
// the headers, plays as silence of its announced length after one warning naming the file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "AudioTestFiles.h"
#include "OggPages.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/VorbisStream.h"
#include "engine/core/Log.h"
#include "engine/platform/AssetError.h"
#include "engine/platform/Assets.h"

namespace {
// PlaysWhatItHolds: the decoder does not believe the damaged field and plays the sound's
// packets as they are, within the length limit.
enum class Outcome { RefusedAtLoad, SilentAtFirstPlay, PlaysWhatItHolds };

struct HostileCase {
    const char* file;
    std::vector<uint8_t> bytes;
    Outcome outcome;
    const char* says;
};

std::vector<uint8_t> BuiltSound(const std::string& name) {
    std::ifstream in(Assets::Path("sounds/" + name + ".ogg"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

template <class Change>
std::vector<uint8_t> Patched(const std::vector<uint8_t>& good, Change change) {
    OggPages copy(good);
    change(copy);
    return copy.Sealed();
}

// The header cases patch a one-page sound, the cases of damaged audio a sound of several pages
// (a one-page sound's length is counted from its packets, whatever its page claims).
// Offsets inside the identification packet (page 0) and the comment packet (page 1):
// 7 bytes of packet type and "vorbis", then the fields.
std::vector<HostileCase> HostileCases() {
    const std::vector<uint8_t> good = BuiltSound("button");
    const OggPages pages(good);
    const size_t ident = pages.BodyStart(0), comment = pages.BodyStart(1);
    const size_t commentCount = comment + 11 + U32(good, comment + 7);
    const size_t last = pages.PageCount() - 1;
    auto patched = [&](auto change) { return Patched(good, change); };
    const std::vector<uint8_t> longer = BuiltSound("boss_explode");
    const OggPages longerPages(longer);
    const size_t longerLast = longerPages.PageCount() - 1;
    const uint64_t frames = longerPages.Granule(longerLast);
    std::vector<uint8_t> torn = longer;  // a page whose checksum no longer matches: dropped, a hole
    for (size_t at = longerPages.BodyStart(3) + 100; at < longerPages.BodyStart(3) + 140; ++at) torn[at] ^= 0x5A;
    std::vector<uint8_t> cut(good.begin(), good.begin() + 200);
    std::vector<uint8_t> cutInAudio(good.begin(), good.begin() + static_cast<long>(pages.PageStart(last) + 100));
    using enum Outcome;
    return {
        {"comment_count.ogg", patched([&](OggPages& p) { p.SetU32(commentCount, 0x20000002); }), RefusedAtLoad,
         "damaged Ogg Vorbis file (a bad header)"},
        {"vendor_length.ogg", patched([&](OggPages& p) { p.SetU32(comment + 7, 0xFFFFFFF0u); }), RefusedAtLoad,
         "damaged Ogg Vorbis file (a bad header)"},
        {"no_channels.ogg", patched([&](OggPages& p) { p.Set(ident + 11, {0}); }), RefusedAtLoad,
         "damaged Ogg Vorbis file (a bad header)"},
        {"many_channels.ogg", patched([&](OggPages& p) { p.Set(ident + 11, {255}); }), RefusedAtLoad, "Ogg Vorbis"},
        {"rate_zero.ogg", patched([&](OggPages& p) { p.SetU32(ident + 12, 0); }), RefusedAtLoad,
         "damaged Ogg Vorbis file (a bad header)"},
        {"rate_one.ogg", patched([&](OggPages& p) { p.SetU32(ident + 12, 1); }), RefusedAtLoad, "sample rate 1 Hz"},
        {"rate_huge.ogg", patched([&](OggPages& p) { p.SetU32(ident + 12, 0xFFFFFFFFu); }), RefusedAtLoad,
         "Ogg Vorbis"},
        {"block_sizes.ogg", patched([&](OggPages& p) { p.Set(ident + 28, {0xFF}); }), RefusedAtLoad,
         "damaged Ogg Vorbis file (a bad header)"},
        {"years_long.ogg", patched([&](OggPages& p) { p.SetGranule(last, 0x7FFFFFFFFFFFFFFFull); }), PlaysWhatItHolds,
         ""},
        {"cut_at_200_bytes.ogg", cut, RefusedAtLoad, "Ogg Vorbis"},
        {"cut_in_the_audio.ogg", cutInAudio, RefusedAtLoad, "Ogg Vorbis"},
        {"claims_a_second_more.ogg", Patched(longer, [&](OggPages& p) { p.SetGranule(longerLast, frames + 44100); }),
         SilentAtFirstPlay, "damaged Ogg Vorbis file"},
        {"torn_page.ogg", torn, SilentAtFirstPlay, "damaged Ogg Vorbis file"},
    };
}

TEST(HostileOgg, IsRefusedOrPlaysSilentlyWithOneMessageNamingTheFile) {
    AudioTestFiles files;
    std::vector<std::string> warnings;
    Log::SetSink([&](Log::Level, const std::string& line) { warnings.push_back(line); });
    for (const HostileCase& c : HostileCases()) {
        SCOPED_TRACE(c.file);
        warnings.clear();
        const std::string path = files.Bytes(c.file, c.bytes);
        std::shared_ptr<AudioClip> clip;
        try {
            clip = AudioClip::Load(path);
        } catch (const AssetError& e) {
            EXPECT_EQ(c.outcome, Outcome::RefusedAtLoad) << e.what();
            EXPECT_EQ(e.file(), path);
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            continue;
        }
        ASSERT_NE(c.outcome, Outcome::RefusedAtLoad) << "loaded, " << clip->samples << " frames";
        EXPECT_TRUE(warnings.empty()) << "nothing is decoded before the first play";
        const size_t announced = clip->MixFrames();
        EXPECT_LE(clip->length, AudioClip::kMaxSeconds);
        clip->Prepare();
        clip->Prepare();
        EXPECT_EQ(clip->MixFrames(), announced);
        if (c.outcome == Outcome::PlaysWhatItHolds) {
            EXPECT_TRUE(warnings.empty()) << warnings[0];
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].rfind(path + ": " + c.says, 0), 0u) << warnings[0];
        for (size_t frame = 0; frame < announced; frame += 97) ASSERT_EQ(clip->MixSample(frame, 0), 0.0f);
    }
    Log::SetSink({});
}

// The built sounds themselves are only looked at when loaded, decoded on their first play.
TEST(HostileOgg, AGoodSoundIsDecodedOnlyWhenFirstPlayed) {
    auto clip = AudioClip::Load(Assets::Path("sounds/button.ogg"));
    const size_t announced = clip->MixFrames();
    EXPECT_GT(announced, 0u);
    clip->Prepare();
    EXPECT_EQ(clip->MixFrames(), announced);
    float peak = 0;
    for (size_t frame = 0; frame < announced; ++frame) peak = std::max(peak, std::fabs(clip->MixSample(frame, 0)));
    EXPECT_GT(peak, 0.05f);
}
}  // namespace

namespace {
// The music streams as it plays, so damage in its middle shows only then: those frames play
// silent, the rest plays, and the file is named once when the music starts again.
TEST(HostileOgg, DamageInStreamedMusicIsNamedOnceAtItsNextStart) {
    AudioTestFiles files;
    std::vector<uint8_t> music = BuiltSound("background");
    const OggPages pages(music);
    const size_t middle = pages.BodyStart(pages.PageCount() / 2);
    for (size_t at = middle + 100; at < middle + 140; ++at) music[at] ^= 0x5A;  // a torn page: a hole
    const std::string path = files.Bytes("torn_music.ogg", music);
    std::vector<std::string> warnings;
    Log::SetSink([&](Log::Level, const std::string& line) { warnings.push_back(line); });
    auto clip = AudioClip::Load(path);
    ASSERT_TRUE(clip->streamed());
    clip->Prepare();
    EXPECT_TRUE(warnings.empty());
    auto stream = clip->OpenStream();
    std::vector<int16_t> piece(1024 * clip->channels);
    float loudest = 0;
    for (size_t at = 0; at < clip->MixFrames(); at += 1024) {
        stream->Read(at, piece.data(), 1024, clip->channels);
        for (int16_t sample : piece) loudest = std::max(loudest, std::fabs(sample / 32767.0f));
    }
    EXPECT_GT(loudest, 0.05f) << "the rest of the music plays";
    clip->Prepare();
    clip->Prepare();
    Log::SetSink({});
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], path + ": damaged Ogg Vorbis file (parts of it could not be decoded and played silent)");
}
}  // namespace
