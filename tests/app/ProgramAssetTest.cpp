// Art and sounds that are not what they should be, in a copy of the built assets: a picture or
// the picture measurements the game needs stop it with a message naming the file (status 1), a
// sound is named once and the game plays on without it. Nothing waits on a FIFO or reads a
// device until memory runs out.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/Assets.h"
#include "support/ScratchFolder.h"
#include "tests/app/ProgramProcess.h"
#include "tests/engine/OggPages.h"

namespace fs = std::filesystem;

namespace {
struct Trouble {
    const char* name;
    const char* file;  // in the assets
    std::function<void(const fs::path&)> make;
    int status;
    std::string says;  // after the file's full path
};

// Each puts its trouble in place of the built file.
// Shown by gtest when a case fails.
void PrintTo(const Trouble& trouble, std::ostream* out) { *out << trouble.name; }

void Fifo(const fs::path& file) {
    fs::remove(file);
    ::mkfifo(file.c_str(), 0644);
}
void LinkToZero(const fs::path& file) {
    fs::remove(file);
    fs::create_symlink("/dev/zero", file);
}
void Folder(const fs::path& file) {
    fs::remove(file);
    fs::create_directory(file);
}

std::vector<uint8_t> Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
}

// The comment count that overran the old decoder's buffer, checksums put right.
void HostileComments(const fs::path& file) {
    const std::vector<uint8_t> good = Bytes(file);
    OggPages pages(good);
    const size_t comment = pages.BodyStart(1);
    const size_t vendor = good[comment + 7] | good[comment + 8] << 8;
    Write(file, pages.SetU32(comment + 11 + vendor, 0x20000002).Sealed());
}

// Headers that load, and a length past the data: the damage shows when the sound first plays.
void ClaimsASecondMore(const fs::path& file) {
    OggPages pages(Bytes(file));
    const size_t last = pages.PageCount() - 1;
    Write(file, pages.SetGranule(last, pages.Granule(last) + 44100).Sealed());
}

void CutShort(const fs::path& file) {
    std::vector<uint8_t> bytes = Bytes(file);
    bytes.resize(300);
    Write(file, bytes);
}

// The picture's own copy in place of its link, changed by `change`.
void RewritePicture(const fs::path& file, const std::function<void(std::vector<uint8_t>&)>& change) {
    // A picture the game no longer ships would make up a damage it never meets.
    ASSERT_TRUE(fs::is_regular_file(file)) << file << " is not one of the game's pictures";
    std::vector<uint8_t> bytes = Bytes(file);
    fs::remove(file);
    change(bytes);
    Write(file, bytes);
}

// Forty bytes of the pixel data flipped, as a bad disk or a broken download leaves them.
void FlipPixelData(const fs::path& file) {
    RewritePicture(file, [](std::vector<uint8_t>& bytes) {
        const std::string text(bytes.begin(), bytes.end());
        const size_t data = text.find("IDAT") + 4;
        for (size_t i = 0; i < 40; ++i) bytes.at(data + 100 + i) ^= 0x55;
    });
}

void CutPictureShort(const fs::path& file) {
    RewritePicture(file, [](std::vector<uint8_t>& bytes) { bytes.resize(bytes.size() * 2 / 3); });
}

const std::string kPlaysOn = "; the game goes on without this sound";

const Trouble troubles[] = {
    {"PictureIsAFifo", "art/background.png", Fifo, 1, ": is not a regular file but a FIFO"},
    {"PictureFactsLinkToZero", "art/picture-facts.json", LinkToZero, 1,
     ": is not a regular file but a character device, through a link to /dev/zero"},
    {"PictureFactsIsAFolder", "art/picture-facts.json", Folder, 1, ": is a folder"},
    {"PictureFactsIsAFifo", "art/picture-facts.json", Fifo, 1, ": is not a regular file but a FIFO"},
    // The first screen draws the target; the shop's cell and the gift's box are first drawn
    // long after the start, and both stop it just the same.
    {"DrawnPictureWithDamagedPixels", "art/target.png", FlipPixelData, 1,
     ": damaged PNG (the IDAT chunk fails its checksum)"},
    {"ShopPictureWithDamagedPixels", "art/shop_cell-2x.png", FlipPixelData, 1,
     ": damaged PNG (the IDAT chunk fails its checksum)"},
    {"GiftPictureCutShort", "art/gift_box_lid.png", CutPictureShort, 1, ": damaged PNG (the file ends early)"},
    {"SoundIsAFifo", "sounds/button.ogg", Fifo, 0, ": is not a regular file but a FIFO" + kPlaysOn},
    {"SoundLinkToZero", "sounds/hit_target.ogg", LinkToZero, 0,
     ": is not a regular file but a character device, through a link to /dev/zero" + kPlaysOn},
    {"SoundIsAFolder", "sounds/throw_knife.ogg", Folder, 0, ": is a folder" + kPlaysOn},
    {"SoundWithHostileComments", "sounds/boss_explode.ogg", HostileComments, 0,
     ": damaged Ogg Vorbis file (a bad header)" + kPlaysOn},
    {"SoundDamagedPastItsHeaders", "sounds/finish_state.ogg", ClaimsASecondMore, 0,
     ": damaged Ogg Vorbis file (its sound data cannot be decoded)" + kPlaysOn},
    {"SoundCutShort", "sounds/hit_coin.ogg", CutShort, 0,
     ": damaged Ogg Vorbis file (no complete Vorbis stream in it)" + kPlaysOn},
};

class ProgramAssetTrouble : public ::testing::TestWithParam<Trouble> {
protected:
    void SetUp() override {
        folder = ScratchFolder("assets");
        fs::create_directories(folder / "assets");
        // The pictures as links (a case replaces a link, never writes through it), the sounds
        // as copies (a case rewrites one in place).
        fs::create_directories(folder / "assets" / "art");
        for (const auto& picture : fs::directory_iterator(fs::absolute(Assets::Root() / "art")))
            fs::create_symlink(picture.path(), folder / "assets" / "art" / picture.path().filename());
        fs::copy(Assets::Root() / "sounds", folder / "assets" / "sounds", fs::copy_options::recursive);
        program.emplace(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
    std::optional<ProgramProcess> program;
};

TEST_P(ProgramAssetTrouble, NamesTheFileAndStopsOrPlaysOn) {
    const Trouble& trouble = GetParam();
    const fs::path file = folder / "assets" / trouble.file;
    trouble.make(file);
    const ProgramProcess::Result result =
        program->Run({"--headless", "--autoplay", "--stages", "2", "--seed", "7", "--assets",
                      (folder / "assets").string(), "--data-dir", (folder / "data").string()});
    EXPECT_EQ(result.status, trouble.status) << result.err;
    EXPECT_NE(result.err.find(file.string() + trouble.says), std::string::npos) << result.err;
    if (trouble.status == 0) {
        EXPECT_NE(result.out.find("stages=2 "), std::string::npos) << result.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramAssetTrouble, ::testing::ValuesIn(troubles),
                         [](const auto& instance) { return std::string(instance.param.name); });

// The folder itself is named, before anything in it is looked for.
TEST(ProgramAssetFolder, OneThatIsNoFolderIsNamed) {
    const fs::path folder = ScratchFolder("assets-folder");
    const ProgramProcess program(folder);
    std::ofstream(folder / "file") << "not a folder\n";
    const std::pair<std::string, std::string> cases[] = {
        {(folder / "missing").string(), "there is no such folder"},
        {(folder / "file").string(), "not a folder"},
    };
    for (const auto& [assets, says] : cases) {
        const ProgramProcess::Result result = program.Run({"--headless", "--frames", "2", "--assets", assets});
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, "knifegame: --assets " + assets + ": " + says + "\n");
        EXPECT_EQ(result.out, "");
    }
    fs::remove_all(folder);
}
}  // namespace
