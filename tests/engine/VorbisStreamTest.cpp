// How an Ogg Vorbis stream is read: chained files, and reads that decode less than asked.
#include "engine/audio/VorbisStream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "AudioTestFiles.h"
#include "OggPages.h"
#include "engine/audio/AudioClip.h"
#include "engine/platform/AssetError.h"
#include "engine/platform/Assets.h"

namespace {
std::vector<uint8_t> BuiltSound(const std::string& name) {
    std::ifstream in(Assets::Path("sounds/" + name + ".ogg"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::unique_ptr<VorbisStream> OpenBytes(const std::vector<uint8_t>& bytes) {
    std::string problem;
    auto stream = VorbisStream::Open(std::make_shared<const std::string>(bytes.begin(), bytes.end()), problem);
    EXPECT_TRUE(stream) << problem;
    return stream;
}

// A second copy of `sound` as its own logical stream (another serial number on every page),
// announcing `rate` in its identification header.
std::vector<uint8_t> NextLink(const std::vector<uint8_t>& sound, uint32_t rate) {
    OggPages link(sound);
    for (size_t page = 0; page < link.PageCount(); ++page) link.SetU32(link.PageStart(page) + 14, 0x51DE0001u);
    link.SetU32(link.BodyStart(0) + 12, rate);  // after the packet type, "vorbis", version and channels
    return link.Sealed();
}
}  // namespace

// The mixer holds one layout per clip, so every part of a chain must play at the first one's rate.
TEST(VorbisStream, AChainedFileIsRefusedWhenItsPartsDifferInRate) {
    AudioTestFiles files;
    const std::vector<uint8_t> sound = BuiltSound("button");
    const size_t soundFrames = AudioClip::Load(Assets::Path("sounds/button.ogg"))->MixFrames();
    struct Case {
        const char* file;
        uint32_t secondRate;
        bool loads;
    } cases[] = {{"same_rate_chain.ogg", 44100, true}, {"half_rate_chain.ogg", 22050, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<uint8_t> chain = sound;
        const std::vector<uint8_t> second = NextLink(sound, c.secondRate);
        chain.insert(chain.end(), second.begin(), second.end());
        const std::string path = files.Bytes(c.file, chain);
        try {
            auto clip = AudioClip::Load(path);
            EXPECT_TRUE(c.loads);
            EXPECT_EQ(clip->MixFrames(), 2 * soundFrames) << "both parts play";
        } catch (const AssetError& e) {
            EXPECT_FALSE(c.loads) << e.what();
            EXPECT_EQ(e.file(), path);
            EXPECT_NE(std::string(e.what()).find("parts differ in channels or sample rate"), std::string::npos)
                << e.what();
        }
    }
}

// A read that decodes less than asked (here nothing: it asks for another layout) leaves the
// stream where its decoding stopped, so the next read seeks to its own frame instead of
// decoding on from a place the stream only believed it had reached.
TEST(VorbisStream, AfterAShortReadTheNextReadStartsAtItsOwnFrame) {
    const std::vector<uint8_t> sound = BuiltSound("hit_target");
    auto reference = OpenBytes(sound);
    ASSERT_TRUE(reference);
    ASSERT_EQ(reference->channels(), 1);
    constexpr size_t kPiece = 512;
    std::vector<int16_t> whole(3 * kPiece);
    reference->Read(0, whole.data(), whole.size(), 1);

    auto stream = OpenBytes(sound);
    ASSERT_TRUE(stream);
    std::vector<int16_t> stereo(2 * kPiece, 1);
    stream->Read(0, stereo.data(), kPiece, 2);
    EXPECT_EQ(stereo, std::vector<int16_t>(2 * kPiece, 0)) << "a layout it does not hold reads as silence";
    std::vector<int16_t> next(kPiece);
    stream->Read(kPiece, next.data(), kPiece, 1);
    EXPECT_EQ(next, std::vector<int16_t>(whole.begin() + kPiece, whole.begin() + 2 * kPiece));
    stream->Read(2 * kPiece, next.data(), kPiece, 1);
    EXPECT_EQ(next, std::vector<int16_t>(whole.begin() + 2 * kPiece, whole.end())) << "and decodes on from there";
}
