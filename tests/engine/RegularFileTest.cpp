/*
 * Checks RegularFile::Read on real files in a scratch folder: content within the byte limit comes
 * back unchanged, and anything else gives no value but fills `problem` with a phrase to put after
 * the file's name.
 */
#include "engine/platform/RegularFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "FileTrouble.h"

namespace {
using namespace fileTrouble;

TEST(RegularFileTest, ReadsARegularFileWholeUpToTheLimit) {
    OwnedScratchFolder folder("regular");
    // The literal is split after \0 because \056 would be read as one octal character; the
    // explicit length 10 (4 + 1 + 5) keeps the bytes behind the NUL.
    WriteBytes(folder / "ten", std::string("0123\0"
                                           "56789",
                                           10));
    WriteBytes(folder / "empty", "");
    std::string problem;
    EXPECT_EQ(RegularFile::Read(folder / "ten", problem, 10), std::string("0123\0"
                                                                          "56789",
                                                                          10))
        << problem;
    EXPECT_EQ(RegularFile::Read(folder / "empty", problem, 10), "") << problem;
    // A relative target resolves from the link's own folder, not the working directory.
    fs::create_symlink("ten", folder / "link");
    EXPECT_EQ(RegularFile::Read(folder / "link", problem, 10)->size(), 10u) << "a link to a regular file is read";
}

TEST(RegularFileTest, AnythingElseIsRefusedWithAPhraseThatFollowsItsName) {
    // A plain blocking open of a FIFO waits for a writer, and /dev/zero never reaches an end.
    const fileTrouble::HangGuard hangGuard(60);
    OwnedScratchFolder folder("regular");
    WriteBytes(folder / "eleven", "01234567890");
    ::mkfifo((folder / "fifo").c_str(), 0644);
    fs::create_symlink("/dev/zero", folder / "zero");
    struct Case {
        const char* name;
        fs::path file;
        const char* problem;
    };
    const Case cases[] = {
        {"folder", folder.Path(), "is a folder"},
        {"FIFO without a writer", folder / "fifo", "is not a regular file but a FIFO"},
        {"link to /dev/zero", folder / "zero",
         "is not a regular file but a character device, through a link to /dev/zero"},
        {"one byte over the limit", folder / "eleven", "is larger than 10 bytes"},
        {"missing", folder / "absent", "cannot be opened (No such file or directory)"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so no earlier phrase can match.
        std::string problem;
        EXPECT_FALSE(RegularFile::Read(c.file, problem, 10)) << c.name;
        EXPECT_EQ(problem, c.problem) << c.name;
    }
}
}  // namespace
