/*
 * Checks that a file is replaced as a whole or not at all. The tests write through AtomicFile into
 * a scratch folder, then compare both the bytes at the path and the complete list of names beside
 * it, since a forgotten temporary file is a failure too. Failures are provoked with special files,
 * a size limit, a read-only folder, killed writers and a callback that runs in the middle of a
 * write. The last test lets several processes write the same path at once.
 */
#include "engine/platform/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "FileTrouble.h"

namespace {
using namespace fileTrouble;

// A plain prefix test: rfind from position 0 can match only at the start. It is wider than the
// writer's own names, as "prefs.json.tmpfile" passes for "prefs.json" too.
bool IsTemporaryName(const std::string& name, const std::string& target) { return name.rfind(target + ".tmp", 0) == 0; }

// The names in the folder that are temporary files of `target`.
std::vector<std::string> Temporaries(const OwnedScratchFolder& folder, const std::string& target) {
    std::vector<std::string> found;
    for (const std::string& name : folder.Names())
        if (IsTemporaryName(name, target)) found.push_back(name);
    return found;
}

TEST(AtomicFileTest, CreatesAndReplacesARegularFileAndLeavesNothingBeside) {
    OwnedScratchFolder folder("atomic");
    const fs::path target = folder / "picture.png";
    std::string problem;
    ASSERT_TRUE(AtomicFile::Write(target, "first", problem)) << problem;
    EXPECT_EQ(ReadBytes(target), "first");
    // The length 7 keeps the zero byte inside the content; without it the string would end after
    // "sec".
    ASSERT_TRUE(AtomicFile::Write(target, std::string("sec\0ond", 7), problem)) << problem;
    EXPECT_EQ(ReadBytes(target), std::string("sec\0ond", 7));
    // Empty content is an ordinary write: the old bytes go and a file of length zero stays.
    ASSERT_TRUE(AtomicFile::Write(target, "", problem)) << problem;
    EXPECT_EQ(ReadBytes(target), "");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"picture.png"});
}

TEST(AtomicFileTest, AnythingButARegularFileAtThePathIsRefusedAndLeftAsItWas) {
    for (const SpecialFile& special : specialFiles) {
        SCOPED_TRACE(special.name);
        if (special.needsRoot && ::geteuid() != 0) {
            std::cout << "[   INFO   ] skipped \"" << special.name << "\": only root makes device nodes\n";
            continue;
        }
        // A new folder for each kind keeps the names left by one case out of the next one's
        // comparison.
        OwnedScratchFolder folder("atomic");
        const fs::path target = folder / "shot.png";
        special.make(target);
        const fs::file_type before = TypeAt(target);
        ASSERT_NE(before, fs::file_type::not_found);
        // Taken after the special file is made, because making it may put a second file,
        // shot.png-linked, in the folder.
        const std::vector<std::string> namesBefore = folder.Names();

        std::string problem;
        EXPECT_FALSE(AtomicFile::Write(target, "picture", problem));
        EXPECT_NE(problem.find(std::string("it is ") + special.kindInMessages), std::string::npos) << problem;
        EXPECT_NE(problem.find("only a regular file is replaced"), std::string::npos) << problem;
        EXPECT_EQ(TypeAt(target), before) << "something was renamed over it";
        EXPECT_EQ(folder.Names(), namesBefore) << "a temporary file was left";
        // Holds just for the kinds that come with a linked file. Its bytes show whether the write
        // followed the link instead of refusing it.
        if (fs::exists(folder / "shot.png-linked")) {
            EXPECT_EQ(ReadBytes(folder / "shot.png-linked"), "linked file") << "the write went through the link";
        }
    }
}

// Ways a write fails part of the way. The old file must stay byte for byte, with nothing left
// beside it.
struct WriteFailure {
    const char* name;
    // Part of the system's own error text, which the problem must carry so that the user learns
    // the cause.
    const char* mentions;
    // Tries to write `bytes` over `target` the failing way; returns the problem, or "written".
    std::string (*attempt)(const fs::path& target, const std::string& bytes);
};

// Folds the outcome into one string, so that it can be handed back from RunUnprivileged as a
// single value. "written" contains none of the expected error texts, so a write that succeeds by
// mistake fails the test.
std::string Attempt(const fs::path& target, const std::string& bytes) {
    std::string problem;
    return AtomicFile::Write(target, bytes, problem) ? "written" : problem;
}

const WriteFailure writeFailures[] = {
    {"the disk fills up during the write", "File too large",
     [](const fs::path& target, const std::string& bytes) {
         // A file size limit stands in for a full disk, hence "File too large". With 65536 bytes
         // to write the limit is 32768, so the write starts well and fails half way.
         ScopedFileSizeLimit fullDisk(bytes.size() / 2);
         return Attempt(target, bytes);
     }},
    {"the folder is read-only", "Permission denied",
     [](const fs::path& target, const std::string& bytes) {
         // Everyone may read and enter the folder but nobody may write to it: the target can still
         // be looked at, and no new file can be made beside it.
         fs::permissions(target.parent_path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                                   fs::perms::group_exec | fs::perms::others_read |
                                                   fs::perms::others_exec);
         // Root isn't held back by permission bits, so as root the write would succeed without
         // this.
         std::string result = RunUnprivileged([&] { return Attempt(target, bytes); });
         // The owner gets the write permission back before the scratch folder has to be emptied
         // and removed.
         fs::permissions(target.parent_path(), fs::perms::owner_all, fs::perm_options::add);
         return result;
     }},
};

// A link put at the path while the temporary file was written is found by the check just
// before the rename: it is left as it was, and so is the file it points to.
TEST(AtomicFileTest, WhatAppearsAtThePathDuringTheWriteIsNotReplaced) {
    OwnedScratchFolder folder("atomic");
    const fs::path target = folder / "prefs.json";
    const fs::path elsewhere = folder / "elsewhere";
    {
        std::string problem;
        ASSERT_TRUE(AtomicFile::Write(elsewhere, "kept", problem)) << problem;
    }
    std::string problem;
    // Nothing is at `target` when the call begins, so a check made only at the start would pass.
    // The callback then puts the link there, and a rename without a second look would replace it.
    const bool wrote = AtomicFile::Write(target, "new", problem, [&] { fs::create_symlink(elsewhere, target); });
    EXPECT_FALSE(wrote);
    EXPECT_NE(problem.find("it is a symbolic link"), std::string::npos) << problem;
    EXPECT_EQ(TypeAt(target), fs::file_type::symlink);
    EXPECT_EQ(ReadBytes(elsewhere), "kept");
    // The whole list of names can't be compared with one file here, as the link and the file it
    // points to both stay.
    EXPECT_TRUE(Temporaries(folder, "prefs.json").empty());
}

TEST(AtomicFileTest, AFailedWriteLeavesTheOldFileByteForByteAndNoTemporaryFile) {
    const std::string oldBytes = "{\n  \"knife_COINS\": 412\n}\n";
    // Differs from the old bytes in length and in content, so even a partly replaced file would be
    // noticed.
    const std::string newBytes(64 * 1024, 'n');
    for (const WriteFailure& failure : writeFailures) {
        SCOPED_TRACE(failure.name);
        OwnedScratchFolder folder("atomic");
        const fs::path target = folder / "prefs.json";
        WriteBytes(target, oldBytes);

        const std::string problem = failure.attempt(target, newBytes);
        EXPECT_NE(problem.find(failure.mentions), std::string::npos) << problem;
        EXPECT_EQ(ReadBytes(target), oldBytes);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"prefs.json"});
    }
    // Missing parent folders are not created by a write; the failure is reported like the others.
    OwnedScratchFolder folder("atomic");
    std::string problem;
    EXPECT_FALSE(AtomicFile::Write(folder / "absent" / "shot.png", "x", problem));
    EXPECT_NE(problem.find("No such file or directory"), std::string::npos) << problem;
}

// True if the writer was killed before it finished. The result of Write is dropped, because the
// writer is not meant to live to see it.
bool KillAWriterMidWrite(const fs::path& target) {
    return KilledMidWrite([&] {
        std::string problem;
        AtomicFile::Write(target, std::string(64 * 1024, 'k'), problem);
    });
}

TEST(AtomicFileTest, LeftoversOfKilledWritersNeverBlockLaterWrites) {
    OwnedScratchFolder folder("atomic");
    const fs::path target = folder / "prefs.json";
    WriteBytes(target, "old");
    for (int killed = 0; killed < 3; ++killed) ASSERT_TRUE(KillAWriterMidWrite(target)) << "the writer was not killed";
    ASSERT_EQ(Temporaries(folder, "prefs.json").size(), 3u) << "each killed writer leaves its temporary file";
    EXPECT_EQ(ReadBytes(target), "old");
    // The names an earlier process with this process's id would have left (ids are reused).
    for (int call = 0; call < 1024; ++call)
        WriteBytes(folder / ("prefs.json.tmp-" + std::to_string(::getpid()) + "-" + std::to_string(call)), "stale");
    WriteBytes(folder / "prefs.json.tmp", "left by a version before unique names");

    std::string problem;
    // Several writes in a row, so that success doesn't rest on one lucky free name among the stale
    // ones.
    for (int write = 0; write < 3; ++write) {
        ASSERT_TRUE(AtomicFile::Write(target, "new " + std::to_string(write), problem)) << problem;
        EXPECT_EQ(ReadBytes(target), "new " + std::to_string(write));
    }
}

TEST(AtomicFileTest, RemovingLeftoversTakesOnlyTheTemporaryFilesOfThatFile) {
    OwnedScratchFolder folder("atomic");
    const fs::path target = folder / "prefs.json";
    WriteBytes(target, "kept");
    ASSERT_TRUE(KillAWriterMidWrite(target));
    WriteBytes(folder / "prefs.json.tmp", "left by a version before unique names");
    // What must be left afterwards, in sorted order because it is compared with Names() element by
    // element. The killed writer's file and "prefs.json.tmp" are absent from it, so they must be
    // gone. "prefs.json.tmpfile" shares the prefix and still has to stay.
    const std::vector<std::string> kept = {"other.json.tmp-1-0", "prefs.json", "prefs.json.damaged-20240101-120000",
                                           "prefs.json.tmp-9-9", "prefs.json.tmpfile"};
    // The target already holds "kept", and prefs.json.tmp-9-9 has to become a folder, so neither
    // is written here.
    for (const std::string& name : kept)
        if (name != "prefs.json" && name != "prefs.json.tmp-9-9") WriteBytes(folder / name, "someone else's");
    fs::create_directory(folder / "prefs.json.tmp-9-9");  // not a file this writer makes

    AtomicFile::RemoveLeftovers(target);
    EXPECT_EQ(folder.Names(), kept);
    EXPECT_EQ(ReadBytes(target), "kept");
}

// A second store of the folder opened while the first one's save runs on its thread: the write
// in progress is no leftover, though one an earlier process with this id left is.
TEST(AtomicFileTest, RemovingLeftoversSparesTheWritesThisProcessHasInProgress) {
    OwnedScratchFolder folder("atomic");
    const fs::path target = folder / "prefs.json";
    // The name has this process's id but a call number it doesn't reach, so the id alone can't
    // decide what is in progress.
    const std::string stale = "prefs.json.tmp-" + std::to_string(::getpid()) + "-999999999";
    WriteBytes(folder / stale, "left by an earlier process with this id");
    std::string problem;
    // The callback runs when the temporary file is written but not yet renamed. If it were removed
    // as a leftover, the rename would have nothing to move and the write would fail.
    EXPECT_TRUE(AtomicFile::Write(target, "new", problem, [&] { AtomicFile::RemoveLeftovers(target); })) << problem;
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"prefs.json"});
}

TEST(AtomicFileTest, WritersInSeveralProcessesAtOnceAllSucceedAndTheFileIsOneOfTheirs) {
    OwnedScratchFolder folder("atomic");
    const fs::path target = folder / "prefs.json";
    const int writers = 4;
    // Each writer has its own letter, and all contents are 20001 bytes long, so a mix shows in the
    // letters even when the length is right.
    auto contentOf = [](int writer) { return std::string(20000, static_cast<char>('a' + writer)) + "\n"; };
    std::vector<pid_t> children;
    for (int writer = 0; writer < writers; ++writer) {
        const pid_t child = ::fork();
        // The child must leave through _exit: going on from here would run the rest of the tests a
        // second time and clean up the scratch folder the other writers still use.
        if (child == 0) {
            std::string problem;
            for (int round = 0; round < 200; ++round)
                if (!AtomicFile::Write(target, contentOf(writer), problem)) ::_exit(1);
            ::_exit(0);
        }
        children.push_back(child);
    }
    // All writers are waited for before the file is read, so its content and the folder's names
    // are final.
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer's write failed";
    }
    const std::string final = ReadBytes(target);
    bool isOneOfTheirs = false;
    for (int writer = 0; writer < writers; ++writer) isOneOfTheirs = isOneOfTheirs || final == contentOf(writer);
    EXPECT_TRUE(isOneOfTheirs) << "a mix of writers' bytes";
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"prefs.json"});
}
}  // namespace
