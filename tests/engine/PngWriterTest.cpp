/*
 * Checks PngWriter::Write against awkward targets: what it replaces, what it refuses, and what is
 * left on disk after a failure. Each test works in its own OwnedScratchFolder, and WriteProblem
 * turns the exception from Write into a string, so that success and refusal are compared the same
 * way.
 */
#include "engine/render/PngWriter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "FileTrouble.h"

namespace {
using namespace fileTrouble;

const CapturedFrame frame{4, 4, std::vector<uint8_t>(4 * 4 * 3, 90)};

// The message of the error PngWriter throws, or "" when it wrote the file.
std::string WriteProblem(const fs::path& path) {
    try {
        PngWriter::Write(path.string(), frame);
        return "";
    } catch (const std::runtime_error& e) {
        return e.what();
    }
}

TEST(PngWriterTest, OnlyARegularFileIsReplaced) {
    OwnedScratchFolder folder("png");
    ::mkfifo((folder / "fifo.png").c_str(), 0644);
    // The link's target does not exist, so a writer that followed it would create elsewhere.png,
    // which is checked after the loop.
    fs::create_symlink("elsewhere.png", folder / "link.png");
    fs::create_directory(folder / "folder.png");
    const std::pair<const char*, const char*> refused[] = {
        {"fifo.png", "it is a FIFO"}, {"link.png", "it is a symbolic link"}, {"folder.png", "it is a folder"}};
    for (const auto& [name, kind] : refused) {
        const fs::file_type before = TypeAt(folder / name);
        const std::string problem = WriteProblem(folder / name);
        // rfind with position 0 matches only at the start, so this is a prefix test and the
        // message may go on.
        EXPECT_EQ(problem.rfind("cannot write " + (folder / name).string() + ": " + kind, 0), 0u) << problem;
        EXPECT_EQ(TypeAt(folder / name), before) << name;
    }
    EXPECT_FALSE(fs::exists(folder / "elsewhere.png")) << "written through the link";

    EXPECT_EQ(WriteProblem(folder / "shot.png"), "");
    const std::string first = ReadBytes(folder / "shot.png");
    EXPECT_EQ(first.substr(1, 3), "PNG");
    EXPECT_EQ(WriteProblem(folder / "shot.png"), "") << "a regular file is replaced";
}

TEST(PngWriterTest, AFailedWriteSaysWhyAndLeavesTheOldPicture) {
    OwnedScratchFolder folder("png");
    const fs::path shot = folder / "shot.png";
    WriteBytes(shot, "old picture");
    std::string problem;
    {
        // Kept to this block, so that the limit is gone before the checks below read files and
        // print.
        ScopedFileSizeLimit fullDisk(8);
        problem = WriteProblem(shot);
    }
    EXPECT_EQ(problem.rfind("cannot write " + shot.string() + ": ", 0), 0u) << problem;
    EXPECT_NE(problem.find("File too large"), std::string::npos) << problem;
    EXPECT_EQ(ReadBytes(shot), "old picture");
    // No half-written temporary file may stay next to the old picture.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"shot.png"});
}
}  // namespace

// A picture goes where the player asked for it, readable as any file they make there; only the
// game's own progress is kept to its owner.
TEST(PngWriterTest, APictureFollowsTheUmask) {
    OwnedScratchFolder folder("png-umask");
    // The umask belongs to the whole process, so it is put back before the first assertion can
    // leave the test. With 022, a file asked for with 0666 ends as 0644, the four bits expected
    // below.
    const mode_t previous = ::umask(022);
    const std::string problem = WriteProblem(folder / "shot.png");
    ::umask(previous);
    ASSERT_EQ(problem, "");
    EXPECT_EQ(fs::status(folder / "shot.png").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}
